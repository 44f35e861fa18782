/*
 * Page arithmetic for the main window's nine-place photo pages: row and page numbers, page
 * commands and their refusals, the place picture size and tool tip, and how the selection moves
 * after a deletion. Each function works only on its arguments.
 */
#include "templates/photo_page.h"

#include <algorithm>

#include "templates/photo_fit.h"

namespace velmora {

int last_page(int photo_count) {
    // Example: 9 photos give (9 - 1) / 9 = page 0; 10 photos give page 1.
    return photo_count <= 0 ? 0 : (photo_count - 1) / kPhotosPerPage;
}

std::optional<int> place_row(int page, int place, int photo_count) {
    if (page < 0 || place < 1 || place > kPhotosPerPage)
        return std::nullopt;
    const int row = page * kPhotosPerPage + place - 1;
    return row < photo_count ? std::optional<int>(row) : std::nullopt;
}

PageMove move_page(PageStep step, int page, int photo_count) {
    if (photo_count <= 0)
        return {std::nullopt, QStringLiteral("没有添加照片文件！")};
    const int last = last_page(photo_count);
    const bool backwards = step == PageStep::First || step == PageStep::Previous;
    if (backwards && page <= 0)
        return {std::nullopt, QStringLiteral("已经是第一页了！")};
    if (!backwards && page >= last)
        return {std::nullopt, QStringLiteral("已经是最后一页了！")};
    switch (step) {
    case PageStep::First: return {0, {}};
    // The min also brings a page beyond the end back: page 5 with last page 2 goes to min(5, 3) -
    // 1 = 2.
    case PageStep::Previous: return {std::min(page, last + 1) - 1, {}};
    case PageStep::Next: return {std::max(page, -1) + 1, {}};
    case PageStep::Last: break;
    }
    return {last, {}};
}

QSize place_picture_size(const PhotoEntry& photo, QSize place) {
    return fit_photo(photo.width, photo.height, place, 6);
}

QString place_tool_tip(int row, const PhotoEntry& photo) {
    return QStringLiteral("鼠标双击预览模板效果。    第%1张, 照片名称: %2").arg(row + 1).arg(photo.name);
}

PhotoSelection selection_after_deletion(PhotoSelection selection, int deleted, int photo_count) {
    if (photo_count <= 0)
        return {};
    // Example: with row 10 shown large and row 4 deleted, the large photo becomes row 9.
    if (selection.hangshu && *selection.hangshu == deleted)
        selection.hangshu.reset();
    else if (selection.hangshu && *selection.hangshu > deleted)
        selection.hangshu = *selection.hangshu - 1;
    if (selection.hangshu && *selection.hangshu >= photo_count)
        selection.hangshu.reset();
    // With 12 photos left, page 2 becomes page 1.
    selection.page = std::clamp(selection.page, 0, last_page(photo_count));
    return selection;
}

} // namespace velmora
