#pragma once

#include <string>

#include "bezier_path.h"

namespace velmora::databuild {

// Named outlines for photo windows and decorations, each filling a w x h box centred on
// `centre`: "rect", "rounded", "circle", "heart", "hexagon", "arch", "stamp" (a postage
// stamp's scalloped edge), "brush" (a brush stroke's streaked ends), "torn" (paper torn along
// its top and bottom), "star", "petal", "leaf", "drop", "diamond", "cloud". Ragged outlines
// are drawn from `seed`, so every build draws the same. Throws std::runtime_error on an
// unknown name.
BezierContour named_outline(const std::string& name, double w, double h, Point centre, int seed = 1);

// `c` stretched about `centre` by kx across and ky down (tangents with it).
BezierContour stretched(const BezierContour& c, double kx, double ky, Point centre);

// `c` (drawn in a w x h box about `centre`) grown by `margin` pixels on every side of the box.
BezierContour grown(const BezierContour& c, double w, double h, double margin, Point centre);

// `c` moved by (dx, dy).
BezierContour moved(const BezierContour& c, double dx, double dy);

} // namespace velmora::databuild
