#pragma once

#include <vector>
#include <QString>

#include "core/data_root.h"
#include "templates/album.h"
#include "templates/template_catalogue.h"
#include "templates/template_preview_request.h"

namespace velmora {

// One row of the photo-template window: a slot that holds the photo.
struct PhotoTemplateRow {
    int number = 0;          // "序号", from 1
    QString photo_name;      // "照片名称": the slot's photo file name without extension
    QString template_name;   // "使用模板"
    QString photo_location;  // "照片位置"
    int slot_row = 0;        // "标注": the slot row
    int used_row = 0;        // the used template the slot belongs to

    static const QStringList& captions();
};

// The slots that hold photo `photo_row`, in slot-row order.
std::vector<PhotoTemplateRow> templates_of_photo(const Album& album, int photo_row);
// "此张照片用在 N 个模板文件中,选择下面一项后,点确定按钮,开始预览效果".
QString photo_templates_caption(int count);
// The slots of used template `used_row` that still lack a photo.
int unfilled_slots(const Album& album, int used_row);

// The question asked when the chosen template still lacks photos, titled "补全照片文件".
QString fill_photos_question();

// Extracts the movie of the used template that `row` belongs to into the preview folder and
// describes it for the template preview, as the photo's template. Throws DataError when the
// movie cannot be read or written.
TemplatePreviewRequest photo_template_request(const DataRoot& root, const Album& album,
                                              const TemplateCatalogue& catalogue, const PhotoTemplateRow& row,
                                              const QString& extension);

} // namespace velmora
