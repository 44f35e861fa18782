/*
 * Builds the rows of the photo-template window and the preview request for the row a person picks.
 * templates_of_photo scans the album's slot rows for the photo, and unfilled_slots tells the
 * window whether that row's template still lacks photos. photo_template_request then extracts the
 * template's movie and fills a request with the template's whole slot range plus the photo's own
 * slot.
 */
#include "preview/photo_templates.h"

#include <QFileInfo>

#include "core/data_error.h"
#include "core/packed_file.h"
#include "templates/template_preview_movie.h"
#include "templates/used_templates.h"

namespace velmora {

const QStringList& PhotoTemplateRow::captions() {
    static const QStringList captions{QStringLiteral("序号"), QStringLiteral("照片名称"), QStringLiteral("使用模板"),
                                      QStringLiteral("照片位置"), QStringLiteral("标注")};
    return captions;
}

std::vector<PhotoTemplateRow> templates_of_photo(const Album& album, int photo_row) {
    std::vector<PhotoTemplateRow> rows;
    for (int s = 0; s < int(album.slot_rows.size()); ++s) {
        const SlotRow& slot = album.slot_rows[std::size_t(s)];
        // A slot whose used_row falls outside used_templates is skipped, so every listed row has a
        // used_row that is valid for photo_template_request.
        if (slot.photo_row != photo_row || slot.used_row < 0 || slot.used_row >= int(album.used_templates.size()))
            continue;
        // The number counts only kept slots, so slots 2 and 5 holding the photo become numbers 1
        // and 2, with slot_row 2 and 5.
        rows.push_back({int(rows.size()) + 1, QFileInfo(slot.photo_location).completeBaseName(),
                        album.used_templates[std::size_t(slot.used_row)].template_name, slot.photo_location, s,
                        slot.used_row});
    }
    return rows;
}

QString photo_templates_caption(int count) {
    return QStringLiteral("此张照片用在 %1 个模板文件中,选择下面一项后,点确定按钮,开始预览效果").arg(count);
}

int unfilled_slots(const Album& album, int used_row) {
    // Zero means every slot of the template is matched, and the window may preview it straight
    // away.
    return int(std::count_if(album.slot_rows.begin(), album.slot_rows.end(),
                             [used_row](const SlotRow& s) { return s.used_row == used_row && !s.matched; }));
}

QString fill_photos_question() {
    return QStringLiteral("此模板中的照片文件没有补全,是否确定现在去补全照片文件?");
}

TemplatePreviewRequest photo_template_request(const DataRoot& root, const Album& album,
                                              const TemplateCatalogue& catalogue, const PhotoTemplateRow& row,
                                              const QString& extension) {
    const UsedTemplate& used = album.used_templates.at(std::size_t(row.used_row));
    // A catalogue number outside mobancanshu throws DataError before anything is extracted.
    if (used.catalogue_number < 0 || used.catalogue_number >= int(catalogue.mobancanshu.size()))
        throw DataError(QStringLiteral("The template %1 is not installed").arg(used.template_name));
    const PreviewMovie movie = extract_preview_movie(
        root, catalogue.mobancanshu[std::size_t(used.catalogue_number)].weizhi,
        [extension](int, int round) {
            return QStringLiteral("wj_y_l_d_g_1wj_y_l_d_g_1wj_y_l_d_g_1_") + QString::number(round) +
                   time_of_day_stamp() + extension;
        },
        extension);
    TemplatePreviewRequest request = preview_request(used, TemplatePreviewMode::PhotoTemplate, row.used_row);
    request.mobandizhi = movie.movie;
    request.mobandizhi_2 = movie.copy;
    // The request lists every slot row of the template, for example 4, 5 and 6 for first 4 and
    // count 3. It also marks the photo's own slot separately.
    const SlotRange range = slot_range(album, row.used_row);
    for (int s = range.first; s < range.first + range.count; ++s)
        request.slot_rows.push_back(s);
    request.photo_slot_row = row.slot_row;
    return request;
}

} // namespace velmora
