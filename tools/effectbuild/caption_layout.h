#pragma once

#include <map>
#include <string>
#include <vector>
#include <QRawFont>
#include <QRectF>

#include "../databuild/glyph_outline.h"
#include "caption_pieces.h"
#include "effect_sources.h"

namespace velmora::effectbuild {

// The caption fonts, each collection read once however many captions use it. Main thread only.
class CaptionFonts {
public:
    explicit CaptionFonts(const databuild::TitleFonts& fonts) : fonts_(fonts) {}
    // `family` "serif" or "sans", `weight` "regular" or "bold".
    QRawFont font(const std::string& family, const std::string& weight, double pixel_size) const;

private:
    const databuild::TitleFonts& fonts_;
    mutable std::map<std::string, QRawFont> loaded_;
};

// A caption laid out at one title size: its pieces (banner first, then letters, the sub-line
// and ornaments) and the ink of its title, in production pixels.
struct CaptionLayout {
    std::vector<CaptionPiece> pieces;
    QRectF title_ink;
    double title_pixels = 0;  // the title's font size in production pixels
    int letters = 0;          // letters of the title that are drawn (spaces are not)
};

// Lays out `caption` with its title at `title_canvas_size` effect-canvas pixels. Throws
// std::runtime_error when the look is incomplete or a font lacks a character.
CaptionLayout lay_out_caption(const CaptionSource& caption, double title_canvas_size, const CaptionFonts& fonts);

// Production pixels per effect-canvas pixel.
inline constexpr double kProductionScale = 2.4;

} // namespace velmora::effectbuild
