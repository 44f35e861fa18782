#pragma once

#include <optional>
#include <QSize>
#include <QString>

#include "templates/album.h"

namespace velmora {

// The main window's photo pages: page p shows photo rows 9p to 9p + 8 in places 1 to 9.
inline constexpr int kPhotosPerPage = 9;

// The page of the last photo, (count - 1) div 9; 0 for an empty list.
int last_page(int photo_count);

// The photo row shown in place `place` (1..9) of `page`; nothing for an empty place.
std::optional<int> place_row(int page, int place, int photo_count);

// The page commands of the thumbnail menu and the arrows.
enum class PageStep { First, Previous, Next, Last };

// Where a page command leads: the new page, or the message that refuses it.
struct PageMove {
    std::optional<int> page;
    QString refusal;
};

// "没有添加照片文件！" with no photos; "已经是第一页了！" going back from page 0;
// "已经是最后一页了！" going on from the last page; otherwise the page to load.
PageMove move_page(PageStep step, int page, int photo_count);

// Size of a photo's picture in a page place: fitted into the place less 6 pixels.
QSize place_picture_size(const PhotoEntry& photo, QSize place);

// Tool tip of the place that shows photo `row`.
QString place_tool_tip(int row, const PhotoEntry& photo);

// The photo shown large and the page, as `hangshu` and `fangye_hao` hold them.
struct PhotoSelection {
    std::optional<int> hangshu;
    int page = 0;
};

// The selection once photo row `deleted` is gone and `photo_count` photos remain: the large
// photo follows its photo to its new row and is dropped when it was the one deleted; the page
// is kept unless it no longer exists, then the last page is shown. Nothing left: no photo,
// page 0.
PhotoSelection selection_after_deletion(PhotoSelection selection, int deleted, int photo_count);

} // namespace velmora
