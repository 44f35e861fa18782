/*
 * Turns a size mode and usable screen area into a window rectangle, puts the summary lists against
 * its right edge, and stretches the preview frame over the space left of them with the preview
 * area centred inside.
 */
#include "core/main_window_layout.h"

#include <algorithm>

namespace velmora {
namespace {

QSize window_size(WindowMode mode, QSize screen) {
    switch (mode) {
    case WindowMode::FullScreen: return screen;
    case WindowMode::Enlarged:
        // On a 1920 x 1080 area this gives 1824 x 972.
        return {screen.width() - screen.width() / 20, screen.height() - screen.height() / 10};
    case WindowMode::Default: break;
    }
    return MainWindowLayout::kDefaultWindow;
}

QRect centred(QSize size, QRect screen) {
    return {screen.center().x() - size.width() / 2, screen.center().y() - size.height() / 2, size.width(),
            size.height()};
}

} // namespace

MainWindowLayout main_window_layout(WindowMode mode, QRect screen) {
    using L = MainWindowLayout;
    MainWindowLayout layout;
    const QSize size = window_size(mode, screen.size());
    layout.window = mode == WindowMode::FullScreen ? QRect(screen.topLeft(), size) : centred(size, screen);
    // Default: 1189 - 9 - 182 = 998, so the frame is 998 - 12 - 186 = 800 wide and the preview
    // area sits at left 0.
    layout.lists_left = size.width() - L::kListsMargin - L::kListsWidth;
    // Never narrower than the preview area, however small the screen.
    const int frame_width = std::max(L::kPreviewArea.width(), layout.lists_left - L::kListsGap - L::kPreviewLeft);
    layout.preview_frame = QRect(L::kPreviewLeft, L::kPreviewTop, frame_width, L::kPreviewArea.height());
    layout.preview_area = QRect(QPoint((frame_width - L::kPreviewArea.width()) / 2, 0), L::kPreviewArea);
    layout.photo_strip = mode == WindowMode::Default;
    // A very short screen gets a list of height zero, not a negative one.
    if (!layout.photo_strip)
        layout.thumbnail_list = QRect(12, 558, size.width() - 20, std::max(0, size.height() - 558 - 24));
    return layout;
}

} // namespace velmora
