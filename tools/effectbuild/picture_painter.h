#pragma once

#include <memory>
#include <QImage>

#include "effect_sources.h"

class QPainter;

namespace velmora::effectbuild {

// Picture effects are drawn for a 1920 x 1080 frame.
inline constexpr int kFrameWidth = 1920;
inline constexpr int kFrameHeight = 1080;
// The lyric line's band starts here on a 1920 x 1080 frame (the bottom 18 %): picture effects
// draw at most faint particles below it.
inline constexpr int kLyricBandTop = 886;

// How a painter keeps the lyric band nearly clear: the picture's alpha is kept above
// `from_y` (1920 x 1080 rows) and falls smoothly to `floor` at kLyricBandTop and below.
struct LyricBandFade {
    int from_y = 800;
    double floor = 0;
};

// Draws the frames of one kind of picture effect. Made from the effect's source (which it
// checks, throwing std::runtime_error naming the setting at fault), then only read: paint()
// may run on several threads at once.
class PicturePainter {
public:
    virtual ~PicturePainter() = default;
    // Frame `frame` (0 .. frames - 1) onto a transparent 1920 x 1080 picture.
    virtual void paint(QPainter& painter, int frame) const = 0;
    // How the painter's frames fade towards the lyric band: particles keep a faint trace
    // there; painters of broad light and shade fade out sooner.
    virtual LyricBandFade lyric_band_fade() const { return {820, 0.25}; }
};

// The painter named by the source's "painter".
std::unique_ptr<PicturePainter> make_picture_painter(const PictureEffectSource& source);

// Frame `frame` of the effect, premultiplied ARGB at 1920 x 1080, with the effect's fade in
// and out applied.
QImage paint_picture_frame(const PicturePainter& painter, const PictureEffectSource& source, int frame);

// How strongly the whole effect shows at `frame`: rising over `fade_in` frames from the
// first, falling over `fade_out` frames to the last seen frame (frames - 2; the last is never
// shown).
double fade_envelope(int frame, int frames, int fade_in, int fade_out);

// Multiplies the picture's alpha as `fade` says.
void fade_towards_lyric_band(QImage& image, const LyricBandFade& fade);

} // namespace velmora::effectbuild
