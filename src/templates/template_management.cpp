/*
 * TemplateManagement turns actions on the template lists into calls on the album and catalogue
 * held in its services. Each action first checks the selected row and reports an empty list or a
 * bad selection with a message. Deletions ask for confirmation, change the album, and then notify
 * the optional effects object. prepare_combination gathers the photos for a combination job and
 * may clear the used templates. Previews extract the template's movie into the preview workspace,
 * fill in the request, hand it to the open callback, and then delete the workspace.
 */
#include "templates/template_management.h"

#include <algorithm>

#include "core/data_error.h"
#include "core/file_utils.h"
#include "templates/external_templates.h"
#include "templates/template_combination.h"
#include "templates/template_preview_movie.h"
#include "templates/used_templates.h"

namespace velmora {
namespace {

const QString kDeleteTitle = QStringLiteral("删除模板文件");
const QString kNoneAdded = QStringLiteral("没有添加模板文件！");
const QString kNoneSelected = QStringLiteral("没有选中模板文件！");

// A catalogue preview carries the list row as its position and has no slot rows.
TemplatePreviewRequest request_for(const TemplateListRow& row, int list_row) {
    return preview_request(used_template_from(row), TemplatePreviewMode::CatalogueTemplate, list_row);
}

// A used-template preview also lists the album slot rows its template covers: a range starting at
// 4 with count 3 gives rows 4, 5 and 6.
TemplatePreviewRequest request_for(const Album& album, int used_row) {
    TemplatePreviewRequest request = preview_request(album.used_templates[std::size_t(used_row)],
                                                  TemplatePreviewMode::UsedTemplate, used_row);
    const SlotRange range = slot_range(album, used_row);
    for (int s = range.first; s < range.first + range.count; ++s)
        request.slot_rows.push_back(s);
    return request;
}

// Counts the slots that have no photo_row; preview_used_template refuses while this is above zero.
int unmatched_slots(const Album& album, int used_row) {
    int n = 0;
    for (const SlotView& slot : slots_of(album, used_row))
        n += slot.photo_row ? 0 : 1;
    return n;
}

QString added_message(int added) {
    return QStringLiteral("已经添加 %1 个外部模板文件,列在\"全部模板\"的最后！").arg(added);
}

} // namespace

TemplateManagement::TemplateManagement(TemplateManagementServices services) : s_(std::move(services)) {}

// An empty catalogue returns nothing without a message, while an out-of-range or missing selection
// is reported.
std::optional<int> TemplateManagement::use_template(std::optional<int> list_row) {
    const int rows = int(s_.catalogue.moban.size());
    if (rows == 0)
        return std::nullopt;
    if (!list_row || *list_row < 0 || *list_row >= rows) {
        s_.ui.show_message(kNoneSelected);
        return std::nullopt;
    }
    return add_used_template(s_.album, s_.catalogue, *list_row, false, s_.pool, s_.random);
}

// Shared by deletion and preview. An empty used list is reported as nothing added before any
// selection check, so the two messages never both appear.
std::optional<int> TemplateManagement::selected_used(std::optional<int> used_row) const {
    const int rows = int(s_.album.used_templates.size());
    if (rows == 0) {
        s_.ui.show_message(kNoneAdded);
        return std::nullopt;
    }
    if (!used_row || *used_row < 0 || *used_row >= rows) {
        s_.ui.show_message(kNoneSelected);
        return std::nullopt;
    }
    return used_row;
}

bool TemplateManagement::can_pick_photo(std::optional<int> used_row) const {
    if (used_row && *used_row >= 0 && *used_row < int(s_.album.used_templates.size()))
        return true;
    s_.ui.show_message(QStringLiteral("没有选中已经添加模板文件！选中模板后,模板所需照片框会出现"));
    return false;
}

HandPlacement TemplateManagement::drop_photo(int used_row, int slot_index, int photo_row) {
    return place_photo_by_hand(s_.album, used_row, slot_index, photo_row, s_.settings, s_.ui);
}

// The album drops the row before effects hears of it, so the index passed on is the position it
// had before deletion.
bool TemplateManagement::delete_used(std::optional<int> used_row) {
    const std::optional<int> row = selected_used(used_row);
    if (!row || !s_.ui.confirm(kDeleteTitle, QStringLiteral("是否确定要删除当前选中已经使用的模板文件?")))
        return false;
    delete_used_template(s_.album, *row);
    if (s_.effects)
        s_.effects->after_template_deleted(*row);
    // The list loses its selection with the row.
    s_.ui.show_message(QStringLiteral("选中的模板文件已经删除！"));
    return true;
}

bool TemplateManagement::delete_all() {
    if (s_.album.used_templates.empty()) {
        s_.ui.show_message(kNoneAdded);
        return false;
    }
    if (!s_.ui.confirm(kDeleteTitle, QStringLiteral("是否确定要删除全部已经使用的模板文件?")))
        return false;
    delete_all_used_templates(s_.album);
    if (s_.effects)
        s_.effects->remove_all_automatic();
    s_.ui.show_message(QStringLiteral("已经使用的模板文件已经全部删除！"));
    return true;
}

// A cancelled dialog returns no rows and shows nothing; otherwise a single message joins the added
// count, the refusals and the warnings, separated by blank lines.
std::vector<int> TemplateManagement::add_external_templates() {
    const QStringList files = s_.ui.choose_files(QStringLiteral("添加外部模板文件"), {},
                                                 QStringLiteral("Lottie 模板动画 (*.json)"));
    if (files.isEmpty())
        return {};
    const ExternalAdding adding = velmora::add_external_templates(s_.catalogue, s_.root, files);
    QStringList parts;
    if (!adding.added.empty())
        parts << added_message(int(adding.added.size()));
    if (!adding.refusals.isEmpty())
        parts << external_refusal_message(adding);
    if (!adding.warnings.isEmpty())
        parts << QStringLiteral("以下模板文件已经添加,但有些设计不能按原样显示：\n") + adding.warnings.join(QLatin1Char('\n'));
    s_.ui.show_message(parts.join(QStringLiteral("\n\n")), QStringLiteral("添加外部模板文件"));
    std::vector<int> rows;
    // Returns the catalogue positions whose xuhao is among the added numbers, in catalogue order
    // rather than in the order the files were added.
    for (int r = 0; r < int(s_.catalogue.moban.size()); ++r)
        if (std::find(adding.added.begin(), adding.added.end(), s_.catalogue.moban[std::size_t(r)].xuhao) != adding.added.end())
            rows.push_back(r);
    return rows;
}

// True only when there is at least one photo and at least one of them is not yet fitted.
bool TemplateManagement::fitting_has_work() const {
    const std::vector<PhotoEntry>& photos = s_.album.photos;
    if (photos.empty()) {
        s_.ui.show_message(QStringLiteral("没有添加照片文件！"));
        return false;
    }
    if (std::all_of(photos.begin(), photos.end(), [](const PhotoEntry& p) { return p.fitted; })) {
        s_.ui.show_message(QStringLiteral("照片与模板自动匹配已完成！"));
        return false;
    }
    return true;
}

// Returns nothing when the mode is not Combination or the person declines or cancels; otherwise it
// returns the newly chosen files that were not already waiting, which may be an empty list.
std::optional<QStringList> TemplateManagement::prepare_combination(const AssignmentState& state) {
    if (state.mobanfashi != AssignmentMode::Combination)
        return std::nullopt;
    Album& album = s_.album;
    const bool all_placed = std::all_of(album.photos.begin(), album.photos.end(), [](const PhotoEntry& p) { return p.fitted; });
    // Placing again happens only when every photo is fitted and templates are in use; with every
    // photo fitted but no templates in use, no album photo is waiting.
    const bool place_again = all_placed && !album.used_templates.empty();
    if (place_again && !s_.ui.confirm(QStringLiteral("使用组合模板"),
                                      QStringLiteral("所有照片都已经放入模板。是否删除已经使用的模板文件,按选中的组合模板重新放置全部照片?")))
        return std::nullopt;
    // The photos the combination will place: all of them when they are placed again.
    QStringList heng_zhao, shu_zhao;
    for (const PhotoEntry& p : album.photos)
        if (place_again || !p.fitted)
            (p.is_landscape() ? heng_zhao : shu_zhao).append(p.location);
    QStringList added;
    // The file dialog opens only when a required kind is missing among the waiting photos.
    if (combination_lacks_photos(s_.ui, state.required_landscape, state.required_portrait, heng_zhao, shu_zhao)) {
        // The snapshot is taken before combination_check appends to the lists, so removeIf below
        // keeps only the files added by the dialogs.
        const QStringList waiting = heng_zhao + shu_zhao;
        const auto chosen = combination_check(s_.ui, state.required_landscape, state.required_portrait, heng_zhao, shu_zhao);
        // Cancelled: nothing has changed yet, the used templates included.
        if (!chosen)
            return std::nullopt;
        added = *chosen;
        added.removeIf([&](const QString& path) { return waiting.contains(path); });
    }
    // The used templates are cleared only after the photos are settled, so declining or cancelling
    // leaves them in place.
    if (place_again) {
        delete_all_used_templates(album);
        if (s_.effects)
            s_.effects->remove_all_automatic();
    }
    return added;
}

void TemplateManagement::preview_catalogue_template(std::optional<int> list_row, const OpenTemplatePreview& open) {
    const int rows = int(s_.catalogue.moban.size());
    if (rows == 0) {
        s_.ui.show_message(QStringLiteral("没有找到模板文件！"));
        return;
    }
    if (!list_row || *list_row < 0 || *list_row >= rows) {
        s_.ui.show_message(kNoneSelected);
        return;
    }
    const TemplateListRow& row = s_.catalogue.moban[std::size_t(*list_row)];
    run_preview(row.xuhao, request_for(row, *list_row), false, open);
}

void TemplateManagement::preview_used_template(std::optional<int> used_row, const OpenTemplatePreview& open) {
    const std::optional<int> row = selected_used(used_row);
    if (!row)
        return;
    if (const int n = unmatched_slots(s_.album, *row); n > 0) {
        s_.ui.show_message(QStringLiteral("选中的模板文件,照片与此模板还有 %1 处没有完成匹配！").arg(n));
        return;
    }
    run_preview(s_.album.used_templates[std::size_t(*row)].catalogue_number, request_for(s_.album, *row), true, open);
}

void TemplateManagement::run_preview(int catalogue_number, TemplatePreviewRequest request, bool used,
                                     const OpenTemplatePreview& open) {
    // An out-of-range catalogue number returns before anything is extracted, so there is no
    // workspace to delete.
    if (catalogue_number < 0 || catalogue_number >= int(s_.catalogue.mobancanshu.size()))
        return;
    const QString& extension = s_.state.kuozhanming_1;
    try {
        // Used and catalogue previews use different intermediate names, built from the same
        // extension.
        const PreviewMovie movie = extract_preview_movie(
            s_.root, s_.catalogue.mobancanshu[std::size_t(catalogue_number)].weizhi,
            used ? used_preview_intermediates(extension) : catalogue_preview_intermediates(extension), extension);
        request.mobandizhi = movie.movie;
        request.mobandizhi_2 = movie.copy;
        if (open)
            open(request);
    } catch (const DataError& e) {
        // A damaged or unreadable movie is reported; the album itself is untouched.
        s_.ui.show_message(e.message());
    }
    // Runs after a successful open and after a reported DataError alike.
    delete_tree(s_.root.preview_workspace());
}

} // namespace velmora
