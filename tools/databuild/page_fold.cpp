#include "page_fold.h"

#include <cmath>

namespace velmora::databuild {
namespace {

using Polygon = std::vector<Point>;

constexpr int kCorners = 7; // a rectangle cut by one line has at most five; padded alike

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The part of `poly` where (p - m) . u >= offset (Sutherland-Hodgman against one line).
Polygon clipped(const Polygon& poly, Point m, Point u, double offset) {
    Polygon out;
    auto side = [&](Point p) { return dot({p.x - m.x, p.y - m.y}, u) - offset; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0)
            out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            const double t = sa / (sa - sb);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

Polygon reflected(const Polygon& poly, Point m, Point u) {
    Polygon out;
    for (const Point& p : poly) {
        const double d = dot({p.x - m.x, p.y - m.y}, u);
        out.push_back({p.x - 2 * d * u.x, p.y - 2 * d * u.y});
    }
    return out;
}

// An empty polygon becomes a point at `where`, so every frame has an outline.
BezierContour contour_of(Polygon poly, Point where) {
    if (poly.empty())
        poly.push_back(where);
    while (poly.size() < kCorners)
        poly.push_back(poly.back());
    BezierContour c;
    for (const Point& p : poly)
        c.add_corner(p);
    return c;
}

} // namespace

PageFold page_fold(double frames, double w, double h) {
    const Point corner{w, h};
    const double len = std::hypot(1.0, 0.45);
    const Point u{-1 / len, -0.45 / len}; // the way the corner travels
    const double full = 2 * -dot(corner, u) + 40; // far enough for the fold to pass the far corner
    const Polygon rect = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const double shadow_widths[] = {90, 50, 22};
    PageFold fold;
    fold.shadow.resize(std::size(shadow_widths));
    for (int f = 0; f <= int(std::ceil(frames)); ++f) {
        const double t = std::min(1.0, f / frames);
        const double eased = t * t * (3 - 2 * t);
        const double d = full * eased;
        const Point m{corner.x + u.x * d / 2, corner.y + u.y * d / 2};
        fold.page.emplace_back(f, contour_of(clipped(rect, m, u, 0), m));
        const Point back_u{-u.x, -u.y};
        fold.back.emplace_back(f, contour_of(reflected(clipped(rect, m, back_u, 0), m, u), m));
        for (size_t b = 0; b < std::size(shadow_widths); ++b) {
            // Between the fold and a line `width` towards the corner, where the page has lifted.
            const Polygon strip = clipped(clipped(rect, m, back_u, 0), m, u, -shadow_widths[b]);
            fold.shadow[b].emplace_back(f, contour_of(d > 0 ? strip : Polygon{}, m));
        }
    }
    return fold;
}

} // namespace velmora::databuild
