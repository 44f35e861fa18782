#pragma once

#include <array>
#include <optional>
#include <QChar>
#include <QRect>

// The bands of docs/text-effect-marks.md: where a template keeps room for a caption, named by
// one-letter marks, on the 800 x 450 effect canvas. Shared by the effect builder, the effect
// contact sheets and the tests of the shipped effects, so the numbers stand in one place.
namespace velmora::text_bands {

enum class BandShape { Wide, Corner };

struct TextBand {
    char mark;
    QRect canvas;   // left, top, width, height on the effect canvas
    BandShape shape;
};

inline const std::array<TextBand, 6>& all() {
    static const std::array<TextBand, 6> bands{{
        {'A', QRect(40, 14, 720, 104), BandShape::Wide},
        {'B', QRect(24, 20, 360, 140), BandShape::Corner},
        {'C', QRect(416, 20, 360, 140), BandShape::Corner},
        {'D', QRect(24, 226, 360, 136), BandShape::Corner},
        {'E', QRect(416, 226, 360, 136), BandShape::Corner},
        {'F', QRect(120, 250, 560, 112), BandShape::Wide},
    }};
    return bands;
}

inline std::optional<TextBand> band_of(QChar mark) {
    for (const TextBand& b : all())
        if (mark == QLatin1Char(b.mark))
            return b;
    return std::nullopt;
}

// The lyric line's band: the bottom 18 % of the picture, canvas rows 369 .. 449.
inline constexpr int kLyricBandTop = 369;

} // namespace velmora::text_bands
