/*
 * Builds the small outlines that particles and ornaments are drawn from, each a fresh QPainterPath
 * in unit coordinates round 0,0. Curved shapes are traced with Bézier segments, and star-like ones
 * by stepping round a circle with polar. Shapes made of parts are joined with united so they fill
 * as one outline.
 */
#include "shape_paths.h"

#include <cmath>
#include <numbers>

namespace velmora::effectbuild::shapes {
namespace {

constexpr double kPi = std::numbers::pi;

// Angles are in radians from the right, turning downwards, since y grows down.
QPointF polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

} // namespace

QPainterPath heart() {
    QPainterPath p;
    p.moveTo(0, 0.42);
    p.cubicTo(-0.18, 0.27, -0.5, 0.08, -0.5, -0.16);
    p.cubicTo(-0.5, -0.36, -0.36, -0.46, -0.24, -0.46);
    // The two lobes meet in a dip at 0, -0.28; the right half mirrors the left.
    p.cubicTo(-0.11, -0.46, -0.03, -0.38, 0, -0.28);
    p.cubicTo(0.03, -0.38, 0.11, -0.46, 0.24, -0.46);
    p.cubicTo(0.36, -0.46, 0.5, -0.36, 0.5, -0.16);
    p.cubicTo(0.5, 0.08, 0.18, 0.27, 0, 0.42);
    p.closeSubpath();
    return p;
}

QPainterPath petal() {
    QPainterPath p;
    p.moveTo(0, 0.5);
    p.cubicTo(-0.28, 0.3, -0.42, -0.08, -0.32, -0.36);
    p.cubicTo(-0.26, -0.5, -0.1, -0.52, -0.04, -0.42);
    // These two lines cut the notch at the top of the petal.
    p.lineTo(0, -0.34);
    p.lineTo(0.04, -0.42);
    p.cubicTo(0.1, -0.52, 0.26, -0.5, 0.32, -0.36);
    p.cubicTo(0.42, -0.08, 0.28, 0.3, 0, 0.5);
    p.closeSubpath();
    return p;
}

QPainterPath star(int points, double inner) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        // Points alternate between the outer radius 0.5 and the inner one, starting straight up:
        // five points give ten corners 36 degrees apart.
        const QPointF at = polar(i % 2 ? 0.5 * inner : 0.5, -kPi / 2 + i * kPi / points);
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.closeSubpath();
    return p;
}

QPainterPath glint() {
    // Each ray's sides bow in towards the middle, so the rays are long and thin.
    QPainterPath p;
    const QPointF tips[] = {{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}};
    p.moveTo(tips[0]);
    for (int i = 0; i < 4; ++i) {
        const QPointF from = tips[i], to = tips[(i + 1) % 4];
        // Both control points lie close to the centre, at 10 % and 2 % of the two tips, which
        // pulls each side in.
        p.cubicTo(from * 0.1 + to * 0.02, from * 0.02 + to * 0.1, to);
    }
    p.closeSubpath();
    return p;
}

QPainterPath snow_crystal() {
    QPainterPath p;
    for (int arm = 0; arm < 6; ++arm) {
        const double a = arm * kPi / 3;
        p.moveTo(0, 0);
        p.lineTo(polar(0.5, a));
        // Each arm has two pairs of twigs at 45 degrees: 0.14 long at 0.22 out and 0.09 long at
        // 0.36. The subpaths are open, so they can only be stroked.
        for (const double along : {0.22, 0.36}) {
            const QPointF base = polar(along, a);
            const double twig = along < 0.3 ? 0.14 : 0.09;
            p.moveTo(base);
            p.lineTo(base + polar(twig, a + kPi / 4));
            p.moveTo(base);
            p.lineTo(base + polar(twig, a - kPi / 4));
        }
    }
    return p;
}

QPainterPath leaf() {
    QPainterPath p;
    p.moveTo(0, 0.5);
    p.cubicTo(-0.36, 0.22, -0.3, -0.28, 0, -0.5);
    p.cubicTo(0.3, -0.28, 0.36, 0.22, 0, 0.5);
    p.closeSubpath();
    return p;
}

QPainterPath maple_leaf() {
    // Five lobes, each a small star point, round a centre, with a stem.
    QPainterPath p;
    // Twelve corners 30 degrees apart, starting at the top. The list mirrors about the vertical,
    // so the leaf is symmetric, with a shorter 0.3 corner at the bottom where the stem runs.
    const double radii[] = {0.5, 0.22, 0.42, 0.2, 0.46, 0.24, 0.3, 0.24, 0.46, 0.2, 0.42, 0.22};
    for (int i = 0; i < 12; ++i) {
        const QPointF at = polar(radii[i], -kPi / 2 + i * kPi / 6);
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.closeSubpath();
    QPainterPath stem;
    stem.addRect(-0.02, 0.1, 0.04, 0.4);
    // The union makes stem and leaf one outline, so their overlap is filled once.
    return p.united(stem);
}

QPainterPath mortarboard() {
    QPainterPath board;
    board.moveTo(0, -0.42);
    board.lineTo(0.5, -0.2);
    board.lineTo(0, 0.02);
    board.lineTo(-0.5, -0.2);
    board.closeSubpath();
    QPainterPath crown;
    crown.moveTo(-0.28, -0.06);
    crown.lineTo(-0.28, 0.2);
    crown.quadTo(0, 0.36, 0.28, 0.2);
    crown.lineTo(0.28, -0.06);
    crown.lineTo(0, 0.06);
    crown.closeSubpath();
    return board.united(crown);
}

QPainterPath balloon() {
    QPainterPath p;
    p.moveTo(0, 0.36);
    p.cubicTo(-0.26, 0.28, -0.4, 0.02, -0.4, -0.14);
    p.cubicTo(-0.4, -0.38, -0.22, -0.5, 0, -0.5);
    p.cubicTo(0.22, -0.5, 0.4, -0.38, 0.4, -0.14);
    p.cubicTo(0.4, 0.02, 0.26, 0.28, 0, 0.36);
    p.closeSubpath();
    QPainterPath knot;
    knot.moveTo(0, 0.34);
    knot.lineTo(0.06, 0.44);
    knot.lineTo(-0.06, 0.44);
    knot.closeSubpath();
    return p.united(knot);
}

QPainterPath burst(int points) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        // Unlike star, the first corner points right, and the notches are shallow, at 0.43.
        const QPointF at = polar(i % 2 ? 0.43 : 0.5, i * kPi / points);
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.closeSubpath();
    return p;
}

QPainterPath diamond() {
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.lineTo(0.32, 0);
    p.lineTo(0, 0.5);
    p.lineTo(-0.32, 0);
    p.closeSubpath();
    return p;
}

QPainterPath banner(double aspect) {
    // Units: the banner's height is 1, its width `aspect`; tails fold behind each end.
    const double w = aspect / 2;
    QPainterPath p;
    p.moveTo(-w, -0.5);
    // Both long edges bow upwards: the top's middle is at -0.56 and the bottom's at 0.44.
    p.quadTo(0, -0.62, w, -0.5);
    p.lineTo(w, 0.5);
    p.quadTo(0, 0.38, -w, 0.5);
    p.closeSubpath();
    return p;
}

} // namespace velmora::effectbuild::shapes
