/*
 * Works out the size and place of the photo shown large in the preview area, and what a zoom step
 * makes of that size. All proportions go through scaled(), which multiplies in 64 bits so large
 * sizes do not overflow and gives 0 for a zero or negative denominator.
 */
#include "templates/large_photo.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr int kLargestZoom = 5; // times the preview width

int scaled(int value, int numerator, int denominator) {
    return denominator <= 0 ? 0 : int(qint64(value) * numerator / denominator);
}

// A landscape photo across `area`: as wide as the area; fitted, no taller than it either.
QSize landscape_size(const PhotoEntry& photo, QSize area, bool fitted) {
    // A 4000 x 3000 photo in a 794 x 594 area is 794 x 595 full width; fitted, 595 > 594, so it
    // becomes 792 x 594.
    QSize size(area.width(), scaled(photo.height, area.width(), photo.width));
    if (fitted && size.height() > area.height())
        size = QSize(scaled(photo.width, area.height(), photo.height), area.height());
    return size;
}

// A portrait photo in `area`: as high as the area, no wider than it.
QSize portrait_size(const PhotoEntry& photo, QSize area) {
    QSize size(scaled(photo.width, area.height(), photo.height), area.height());
    if (size.width() > area.width())
        size = QSize(area.width(), scaled(photo.height, area.width(), photo.width));
    return size;
}

} // namespace

QRect large_photo_rect(const PhotoEntry& photo, QSize wanted, QSize preview, LandscapeDisplay landscape) {
    const bool fitted = !photo.is_landscape() || landscape == LandscapeDisplay::Fitted;
    // Fitted photos get the area less 6 each way; full-width ones use all of it.
    const QSize area = fitted ? wanted - QSize(6, 6) : wanted;
    QSize size = photo.is_landscape() ? landscape_size(photo, area, fitted) : portrait_size(photo, area);
    // At least 1 x 1, so a photo with a zero dimension still gives a non-empty rectangle.
    size = size.expandedTo(QSize(1, 1));
    // Centred on the preview, not on `wanted`; the corner goes negative when the photo is larger
    // than the preview.
    const QPoint corner(preview.width() / 2 - size.width() / 2, preview.height() / 2 - size.height() / 2);
    return {corner, size};
}

QSize default_large_size(QSize preview) {
    return preview - QSize(6, 6);
}

Zoom zoom_large_photo(ZoomStep step, QSize size, QSize preview) {
    // A preview of 800 x 600 and width 794 zoomed in give 874 x 655 (874 x 600 / 800).
    const int step_width = preview.width() / 10;
    const int width = size.width() + (step == ZoomStep::In ? step_width : -step_width);
    const int height = scaled(width, preview.height(), preview.width());
    // Shrinking past zero width resets to the default size rather than keeping the old one.
    if (width < 0 || height < 0)
        return {default_large_size(preview),
                QStringLiteral("不能再缩小了,点[确定]按钮，照片大小恢复到默认大小！")};
    // For an 800-wide preview, widths above 4000 are refused.
    if (width > kLargestZoom * preview.width())
        return {size, QStringLiteral("不能再放大了！")};
    return {QSize(width, height), {}};
}

} // namespace velmora
