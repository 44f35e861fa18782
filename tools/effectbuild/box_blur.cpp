#include "box_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::effectbuild {
namespace {

// One box pass of half-width `r` over `n` pixels spaced `stride` apart, channel by channel.
void box_pass(QRgb* line, int n, int stride, int r, std::vector<QRgb>& scratch) {
    scratch.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        scratch[std::size_t(i)] = line[i * stride];
    const int width = 2 * r + 1;
    int sum[4] = {0, 0, 0, 0};
    const auto add = [&](int i, int sign) {
        if (i < 0 || i >= n)
            return;
        const QRgb c = scratch[std::size_t(i)];
        sum[0] += sign * qAlpha(c);
        sum[1] += sign * qRed(c);
        sum[2] += sign * qGreen(c);
        sum[3] += sign * qBlue(c);
    };
    for (int i = -r; i < r; ++i)
        add(i, 1);
    for (int i = 0; i < n; ++i) {
        add(i + r, 1);
        line[i * stride] = qRgba(sum[1] / width, sum[2] / width, sum[3] / width, sum[0] / width);
        add(i - r, -1);
    }
}

} // namespace

void box_blur(QImage& image, double radius) {
    if (radius < 0.5 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three passes of a box of this half-width spread about as far as a Gaussian of `radius`.
    const int r = std::max(1, int(std::lround(radius * 0.58)));
    std::vector<QRgb> scratch;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int w = image.width(), h = image.height(), stride = int(image.bytesPerLine() / 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            box_pass(pixels + y * stride, w, 1, r, scratch);
        for (int x = 0; x < w; ++x)
            box_pass(pixels + x, h, stride, r, scratch);
    }
}

} // namespace velmora::effectbuild
