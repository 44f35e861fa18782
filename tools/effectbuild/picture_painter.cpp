/*
 * Keeps a table of picture painters by the name a source gives and renders single frames with
 * them. paint_picture_frame starts from a transparent 1920 x 1080 picture and paints the painter's
 * frame at the opacity of the fade envelope. It then scales alpha down towards the lyric band as
 * the painter asks.
 */
#include "picture_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <QPainter>

#include "film_dust_painter.h"
#include "light_painters.h"
#include "ornament_frame_painter.h"
#include "particle_painter.h"

namespace velmora::effectbuild {
namespace {

using Maker = std::function<std::unique_ptr<PicturePainter>(const PictureEffectSource&)>;

template <typename P>
Maker maker() {
    return [](const PictureEffectSource& s) { return std::make_unique<P>(s); };
}

const std::map<std::string, Maker>& painters() {
    static const std::map<std::string, Maker> table{
        {"particles", maker<ParticlePainter>()},       {"light_leak", maker<LightLeakPainter>()},
        {"lens_flare", maker<LensFlarePainter>()},     {"vignette", maker<VignettePainter>()},
        {"ornament_frame", maker<OrnamentFramePainter>()}, {"film_dust", maker<FilmDustPainter>()},
    };
    return table;
}

double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

std::unique_ptr<PicturePainter> make_picture_painter(const PictureEffectSource& source) {
    const auto found = painters().find(source.painter);
    if (found == painters().end())
        throw std::runtime_error(source.file + ": \"painter\" " + source.painter + " is not a known painter");
    // Errors from a painter's constructor come back prefixed with the source file's name.
    try {
        return found->second(source);
    } catch (const std::exception& e) {
        throw std::runtime_error(source.file + ": " + e.what());
    }
}

double fade_envelope(int frame, int frames, int fade_in, int fade_out) {
    const int last_seen = std::max(0, frames - 2);
    double e = 1;
    if (fade_in > 0)
        e = std::min(e, smooth((frame + 1.0) / (fade_in + 1.0)));
    if (fade_out > 0)
        e = std::min(e, smooth((last_seen - frame + 1.0) / (fade_out + 1.0)));
    return e;
}

QImage paint_picture_frame(const PicturePainter& painter, const PictureEffectSource& source, int frame) {
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double envelope = fade_envelope(frame, source.frames, source.fade_in, source.fade_out);
    if (envelope <= 0)
        return image;
    {
        // The painter lives in its own block, so it has finished with the image before the pixels
        // are edited directly.
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setOpacity(envelope);
        painter.paint(p, frame);
    }
    fade_towards_lyric_band(image, painter.lyric_band_fade());
    return image;
}

void fade_towards_lyric_band(QImage& image, const LyricBandFade& fade) {
    const int height = image.height();
    const int band_top = kLyricBandTop * height / kFrameHeight;
    const int from_y = fade.from_y * height / kFrameHeight;
    const double floor = fade.floor;
    for (int y = std::max(0, from_y); y < height; ++y) {
        // t runs from 0 at from_y to 1 at the band top; when the band top is not below from_y,
        // every row from from_y on sits at the floor.
        const double t = band_top > from_y ? double(y - from_y) / (band_top - from_y) : 1.0;
        const double keep = floor + (1 - floor) * (1 - smooth(t));
        // This is 8.8 fixed point: keep 1 gives 256, which leaves a channel unchanged after the
        // shift; with the default {820, 0.25}, row 853 gets keep 0.625 and scale 160.
        const int scale = int(std::lround(keep * 256));
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Premultiplied: every channel scales with the alpha.
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            if (c == 0)
                continue;
            row[x] = qRgba(qRed(c) * scale >> 8, qGreen(c) * scale >> 8, qBlue(c) * scale >> 8, qAlpha(c) * scale >> 8);
        }
    }
}

} // namespace velmora::effectbuild
