#pragma once

#include "movie_elements.h"

namespace velmora::databuild {

// A picture on a card, from its description:
//   picture, width               the asset shown and its width on the frame (its aspect is kept)
//   border, border_colour, radius  a mat around it (border [left, top, right, bottom] for a mat
//                                wider on some sides); shadow, shadow_spread  a soft shadow under it
//   reveal {style, from, to}     opens the card: "wipe", "iris", "rise" or "split"
//   window {shape, size, grow, seed}  shows the picture through a named outline (a heart, a
//                                hexagon, torn paper, ...; outline_shapes.h) of `size` asset
//                                pixels (the whole asset by default), the mat and the shadow
//                                following it; `grow` [from, to] opens it from the middle;
//                                `strips` n, `gap`, `stagger`: n upright rects side by side
//                                instead, each opening `stagger` frames after its left neighbour
//   pan {from, to, frames}       moves the picture inside its fixed window (a Ken Burns pan):
//                                [scale percent, x, y], x and y in fractions of the picture's size
//   turn [[frame, degrees], ...], turn_axis, perspective   turns the card in depth (card_turn.h)
//   develop [from, to]           the picture fades in on its mat, as an instant print develops
// and the motion every element has (position, scale, rotation, opacity). Returns the layer
// that carries the card's motion and turn, for what follows it. Throws std::runtime_error on a
// bad description.
int add_photo(ElementContext& context, const json& element);

} // namespace velmora::databuild
