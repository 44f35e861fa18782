/*
 * Builds a picture in one colour whose transparency comes from a callback. Each pixel takes its
 * alpha from the callback sampled at the pixel's centre, clamped to 0..1.
 */
#include "shaded_picture.h"

#include <algorithm>
#include <cmath>

namespace velmora::databuild {

QImage shaded_picture(QSize size, const Colour& colour, const std::function<double(double x, double y)>& alpha_at) {
    QImage image(size, QImage::Format_ARGB32);
    const QRgb rgb = qRgb(int(std::lround(colour.r * 255)), int(std::lround(colour.g * 255)),
                          int(std::lround(colour.b * 255)));
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double alpha = std::clamp(alpha_at(x + 0.5, y + 0.5), 0.0, 1.0);
            // The colour keeps its low 24 bits, and the alpha is rounded into the top byte, so 0.5
            // becomes 128.
            row[x] = (rgb & 0xffffff) | (QRgb(std::lround(255 * alpha)) << 24);
        }
    }
    return image;
}

} // namespace velmora::databuild
