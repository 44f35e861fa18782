#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "templates/album.h"

namespace velmora {

// How a landscape (or square) photo is shown large: as wide as the area, or fitted into it.
// Portrait photos are always fitted.
enum class LandscapeDisplay { FullWidth, Fitted };

// Where photo `photo` is shown large when asked for at `wanted` (the whole preview area for a
// click, `Width_01` x `Height_01` after zooming): its size by the display rule (fitted photos
// keep 3 pixels clear on each side) and its corner, centred on the preview area of `preview`
// size. A full-width landscape photo may be taller than the area.
QRect large_photo_rect(const PhotoEntry& photo, QSize wanted, QSize preview, LandscapeDisplay landscape);

// The "默认" size of the large photo: the preview area less 6 pixels each way.
QSize default_large_size(QSize preview);

enum class ZoomStep { In, Out };

// What a zoom command makes of the large photo's size.
struct Zoom {
    QSize size;       // the new `Width_01` x `Height_01`
    QString message;  // shown before the photo when the step was refused ("" otherwise)
};

// "放大" / "缩小": the width grows or shrinks by a tenth of the preview width and the height
// follows the preview's proportions. Shrinking below nothing gives "不能再缩小了,…" and the
// default size; growing past five times the preview width gives "不能再放大了！" and keeps the
// size, since a larger picture costs memory and shows nothing more of the photo.
Zoom zoom_large_photo(ZoomStep step, QSize size, QSize preview);

// Dragging the large photo keeps the point where it was grabbed (in the photo's own pixels)
// under the pointer: the photo's corner for a pointer at `pointer` (preview-area pixels).
inline QPoint dragged_photo_corner(QPoint pointer, QPoint grabbed) { return pointer - grabbed; }

} // namespace velmora
