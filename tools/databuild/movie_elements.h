#pragma once

#include <map>
#include <optional>
#include <string>

#include "glyph_outline.h"
#include "lottie_layers.h"

namespace velmora::databuild {

// The canvas the elements are placed on, in pixels.
inline constexpr double kCanvasW = 1920, kCanvasH = 1080;

// What an element builder needs besides its own description.
struct ElementContext {
    Movie& movie;
    const TitleFonts& fonts;
    std::map<std::string, std::pair<int, int>> picture_sizes; // asset id -> w x h
    std::map<std::string, int> anchors; // element "id" -> the layer that carries its motion
    std::optional<int> stage;           // the layer elements move with when they follow nothing
    bool embeds_pictures = true;        // elements may carry pictures of their own (glow, vignette)
};

// The layer an element's own motion hangs from: the element its "follow" names, else the
// stage (unless it "stays" put when the stage leaves). Throws when "follow" names no earlier
// element.
std::optional<int> parent_of(const ElementContext& context, const json& element);

// Element kinds of the motion designs, each read from its JSON description and added to the
// movie from the bottom up. Every builder throws std::runtime_error on a bad description.
//   photo    a picture on a card: mat, shadow, reveal, a shaped window, a pan inside it, a turn
//            in depth (photo_element.h)
//   mirror   a picture flipped under another one, fading out downwards (a reflection)
//   shape    a decorative vector shape: circle, ring, rect, line, polygon or a named outline,
//            with optional draw-on trim
//   glow     a soft radial light (glow_element.h)
//   light    a band of light sweeping once across an area (light_element.h)
//   particles petals, snow, confetti, hearts, ... drifting (particles_element.h)
//   title    text as glyph outlines, letters rising in one after another
//   vignette a darkening towards the frame's edges (vignette_element.h)
// Every element may carry an "id" that later elements "follow" (they then move with it), and
// "frames" [in, out] to show only then.
void add_element(ElementContext& context, const json& element);

// The movie's base colour wash under the background picture.
void add_base_wash(Movie& movie, const json& colours);

} // namespace velmora::databuild
