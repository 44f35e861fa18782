#pragma once

#include <QPainterPath>

// Small shapes drawn by picture effects (particles) and captions (ornaments), each centred on
// 0,0 and about 1 unit across (y downwards), to be scaled and turned where they are drawn.
namespace velmora::effectbuild::shapes {

QPainterPath heart();
// A blossom petal: round at the tip, narrow at the base, with a small notch in the tip.
QPainterPath petal();
// A star of `points` points whose inner radius is `inner` of the outer one.
QPainterPath star(int points, double inner);
// A four-pointed glint: long horizontal and vertical rays, thin in the middle.
QPainterPath glint();
// The outline of a six-armed snow crystal, to be stroked.
QPainterPath snow_crystal();
QPainterPath leaf();
QPainterPath maple_leaf();
// A graduation cap seen from the front: the board and the crown below it.
QPainterPath mortarboard();
QPainterPath balloon();
// A badge with `points` zigzag points around a round middle.
QPainterPath burst(int points);
QPainterPath diamond();
// A ribbon banner behind a line of text, `aspect` times as wide as high, with folded tails.
QPainterPath banner(double aspect);

} // namespace velmora::effectbuild::shapes
