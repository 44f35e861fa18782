#pragma once

#include <QRect>
#include <QSize>

#include "core/app_state.h"

namespace velmora {

// Where the main window and its photo parts go in each size mode (`chuangkou_moshi`).
struct MainWindowLayout {
    static constexpr QSize kDefaultWindow{1189, 695};
    static constexpr QSize kPreviewArea{800, 450};     // the photo and the preview play here
    static constexpr QSize kThumbnailPlace{118, 80};   // one of the nine page places
    static constexpr int kPreviewLeft = 186;
    static constexpr int kPreviewTop = 62;
    static constexpr int kListsWidth = 182;            // the three summary lists at the right edge
    static constexpr int kListsMargin = 9;
    static constexpr int kListsGap = 12;               // between the preview frame and the lists

    QRect window;          // on the screen
    QRect preview_frame;   // in the window; 450 high, from left 186 to the summary lists
    QRect preview_area;    // in the frame: 800 x 450, centred
    bool photo_strip = true;  // the nine places and the page arrows (default mode only)
    QRect thumbnail_list;  // in the window; empty in the default mode
    int lists_left = 0;    // left edge of the summary lists

    // Left edge of thumbnail box k (0..8) in the default mode; the boxes sit at top 560.
    static int box_left(int k) { return 14 + 128 * k; }
};

// The layout of `mode` on a screen whose usable area is `screen`:
// - default: 1189 x 695, centred;
// - full screen: the whole area;
// - enlarged: the area less a twentieth of its width and a tenth of its height, centred.
// In the two large modes the thumbnail list takes the bottom (left 12, top 558, 20 pixels
// narrower than the window, 24 pixels above its bottom) in place of the nine places.
MainWindowLayout main_window_layout(WindowMode mode, QRect screen);

} // namespace velmora
