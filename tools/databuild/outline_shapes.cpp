#include "outline_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "seeded_random.h"

namespace velmora::databuild {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArc = 0.5523; // cubic approximation of a quarter circle

// Outlines are drawn about (0, 0), then moved to their centre.
BezierContour rounded(double w, double h) {
    const double r = std::min(w, h) * 0.08, k = r * kArc, x = w / 2, y = h / 2;
    BezierContour c;
    c.add({-x + r, -y}, {-k, 0}, {0, 0});
    c.add({x - r, -y}, {0, 0}, {k, 0});
    c.add({x, -y + r}, {0, -k}, {0, 0});
    c.add({x, y - r}, {0, 0}, {0, k});
    c.add({x - r, y}, {k, 0}, {0, 0});
    c.add({-x + r, y}, {0, 0}, {-k, 0});
    c.add({-x, y - r}, {0, k}, {0, 0});
    c.add({-x, -y + r}, {0, 0}, {0, -k});
    return c;
}

// A heart whose lobes and tip touch the box's edges.
BezierContour heart(double w, double h) {
    auto p = [&](double x, double y) { return Point{x * w, y * h}; };
    BezierContour c;
    c.add(p(0, -0.376), p(0.1, -0.241), p(-0.1, -0.241));
    c.add(p(-0.5, -0.157), p(0, -0.329), p(0, 0.274));
    c.add(p(0, 0.5), p(-0.2, -0.219), p(0.2, -0.219));
    c.add(p(0.5, -0.157), p(0, 0.274), p(0, -0.329));
    return c;
}

BezierContour hexagon(double w, double h) {
    BezierContour c;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {-0.5, 0}, {-0.25, -0.5}, {0.25, -0.5}, {0.5, 0}, {0.25, 0.5}, {-0.25, 0.5}})
        c.add_corner({x * w, y * h});
    return c;
}

// A window with a round top: a half ellipse as wide as the box over straight sides.
BezierContour arch(double w, double h) {
    const double x = w / 2, y = h / 2, rise = std::min(x, h * 0.45);
    BezierContour c;
    c.add({-x, y}, {0, 0}, {0, 0});
    c.add({x, y}, {0, 0}, {0, 0});
    c.add({x, -y + rise}, {0, 0}, {0, -rise * kArc});
    c.add({0, -y}, {x * kArc, 0}, {-x * kArc, 0});
    c.add({-x, -y + rise}, {0, -rise * kArc}, {0, 0});
    return c;
}

// Semicircular bites along every edge, as a postage stamp's perforation leaves them.
BezierContour stamp(double w, double h) {
    const double r = std::min(w, h) * 0.025, gap = r * 0.9;
    BezierContour c;
    // Each edge runs from corner to corner; bites point into the stamp.
    auto edge = [&](Point from, Point to, Point inward) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int bites = std::max(1, int(std::floor((length - gap) / (2 * r + gap))));
        const double spare = (length - bites * 2 * r) / (bites + 1);
        const Point along{(to.x - from.x) / length, (to.y - from.y) / length};
        c.add_corner(from);
        for (int i = 0; i < bites; ++i) {
            const double s = spare * (i + 1) + 2 * r * i;
            const Point a{from.x + along.x * s, from.y + along.y * s};
            const Point b{a.x + along.x * 2 * r, a.y + along.y * 2 * r};
            const Point dip{inward.x * r * 1.33, inward.y * r * 1.33};
            c.add(a, {0, 0}, dip);
            c.add(b, dip, {0, 0});
        }
    };
    const double x = w / 2, y = h / 2;
    edge({-x, -y}, {x, -y}, {0, 1});
    edge({x, -y}, {x, y}, {-1, 0});
    edge({x, y}, {-x, y}, {0, -1});
    edge({-x, y}, {-x, -y}, {1, 0});
    return c;
}

// An edge from `from` to `to` whose points wander up to `depth` pixels along `inward` (a unit
// vector): a slow swell with a fine tremble on it, as paper tears. The corners stay.
void torn_edge(BezierContour& c, Point from, Point to, Point inward, int points, double depth, SeededRandom& random) {
    const double phase1 = random.between(0, 6.283), phase2 = random.between(0, 6.283);
    c.add_corner(from);
    for (int i = 1; i < points; ++i) {
        const double t = double(i) / points;
        const double swell = 0.5 + 0.3 * std::sin(phase1 + t * 9.4) + 0.2 * std::sin(phase2 + t * 23.0);
        const double d = depth * std::clamp(swell * 0.75 + random.next() * 0.25, 0.0, 1.0);
        c.add_corner({from.x + (to.x - from.x) * t + inward.x * d, from.y + (to.y - from.y) * t + inward.y * d});
    }
}

// The end of a brush stroke from `top` down to `bottom`: bristle streaks of uneven length, each
// reaching up to `depth` pixels along `inward` less than the end itself.
void bristle_end(BezierContour& c, Point top, Point bottom, Point inward, double depth, SeededRandom& random) {
    constexpr int kStreaks = 8;
    for (int i = 0; i < kStreaks; ++i) {
        const double t0 = double(i) / kStreaks, t1 = double(i + 1) / kStreaks;
        const double reach = depth * random.between(0.0, 1.0), notch = depth * random.between(0.25, 0.6);
        auto at = [&](double t, double d) {
            return Point{top.x + (bottom.x - top.x) * t + inward.x * d, top.y + (bottom.y - top.y) * t + inward.y * d};
        };
        c.add_corner(at(t0 + 0.015, reach));
        c.add_corner(at(t1 - 0.02, reach + depth * 0.08));
        if (i + 1 < kStreaks)
            c.add_corner(at(t1, reach + notch));
    }
}

// A brush stroke: streaked ends and gently uneven long sides.
BezierContour brush(double w, double h, SeededRandom& random) {
    const double x = w / 2, y = h / 2;
    BezierContour c;
    torn_edge(c, {-x + w * 0.04, -y}, {x - w * 0.04, -y}, {0, 1}, 14, h * 0.04, random);
    bristle_end(c, {x, -y}, {x, y}, {-1, 0}, w * 0.08, random);
    torn_edge(c, {x - w * 0.04, y}, {-x + w * 0.04, y}, {0, -1}, 14, h * 0.04, random);
    bristle_end(c, {-x, y}, {-x, -y}, {1, 0}, w * 0.08, random);
    return c;
}

// Paper torn across its top and bottom, cut straight at the sides.
BezierContour torn(double w, double h, SeededRandom& random) {
    const double x = w / 2, y = h / 2;
    BezierContour c;
    torn_edge(c, {-x, -y}, {x, -y}, {0, 1}, 40, h * 0.045, random);
    c.add_corner({x, -y});
    torn_edge(c, {x, y}, {-x, y}, {0, -1}, 40, h * 0.045, random);
    c.add_corner({-x, y});
    return c;
}

BezierContour diamond(double w, double h) {
    BezierContour c;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}})
        c.add_corner({x * w, y * h});
    return c;
}

// A cloud: round bumps all around an oval.
BezierContour cloud(double w, double h) {
    constexpr int kBumps = 11;
    const double bulge = std::min(w, h) * 0.09;
    const double rx = w / 2 - bulge * 0.75, ry = h / 2 - bulge * 0.75;
    std::vector<Point> at;
    for (int i = 0; i < kBumps; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / kBumps;
        at.push_back({std::cos(a) * rx, std::sin(a) * ry});
    }
    BezierContour c;
    for (int i = 0; i < kBumps; ++i) {
        const Point prev = at[(i + kBumps - 1) % kBumps], here = at[i], next = at[(i + 1) % kBumps];
        // Each bump leaves a point and arrives at the next bulging outwards, so the outline dips
        // between bumps.
        const double out_a = -kPi / 2 + 2 * kPi * (i + 0.5) / kBumps, in_a = -kPi / 2 + 2 * kPi * (i - 0.5) / kBumps;
        const Point out{(next.x - here.x) * 0.15 + std::cos(out_a) * bulge * 1.3, (next.y - here.y) * 0.15 + std::sin(out_a) * bulge * 1.3};
        const Point in{(prev.x - here.x) * 0.15 + std::cos(in_a) * bulge * 1.3, (prev.y - here.y) * 0.15 + std::sin(in_a) * bulge * 1.3};
        c.add(here, in, out);
    }
    return c;
}

BezierContour star(double w, double h) {
    BezierContour c;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 0.5 : 0.21;
        c.add_corner({std::cos(a) * r * w, std::sin(a) * r * h * 1.05 + h * 0.03});
    }
    return c;
}

// A petal: round at the bottom, drawn to a soft point at the top.
BezierContour petal(double w, double h) {
    BezierContour c;
    c.add({0, -h / 2}, {-w * 0.05, 0}, {w * 0.05, 0});
    c.add({w / 2, h * 0.1}, {0, -h * 0.3}, {0, h * 0.22});
    c.add({0, h / 2}, {w * 0.28, 0}, {-w * 0.28, 0});
    c.add({-w / 2, h * 0.1}, {0, h * 0.22}, {0, -h * 0.3});
    return c;
}

// A leaf: pointed at both ends.
BezierContour leaf(double w, double h) {
    const double k = w * 0.667; // a cubic's bulge reaches three quarters of its control points
    BezierContour c;
    c.add({0, -h / 2}, {-k, h * 0.2}, {k, h * 0.2});
    c.add({0, h / 2}, {k, -h * 0.2}, {-k, -h * 0.2});
    return c;
}

BezierContour drop(double w, double h) {
    BezierContour c;
    c.add({0, -h / 2}, {0, 0}, {w * 0.12, h * 0.25});
    c.add({w / 2, h * 0.18}, {0, -h * 0.18}, {0, h * 0.18});
    c.add({0, h / 2}, {w * 0.28, 0}, {-w * 0.28, 0});
    c.add({-w / 2, h * 0.18}, {0, h * 0.18}, {0, -h * 0.18});
    return c;
}

} // namespace

BezierContour moved(const BezierContour& c, double dx, double dy) {
    BezierContour out = c;
    for (Point& v : out.vertices) {
        v.x += dx;
        v.y += dy;
    }
    return out;
}

BezierContour stretched(const BezierContour& c, double kx, double ky, Point centre) {
    BezierContour out = c;
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        out.vertices[i] = {centre.x + (c.vertices[i].x - centre.x) * kx, centre.y + (c.vertices[i].y - centre.y) * ky};
        out.in_tangents[i] = {c.in_tangents[i].x * kx, c.in_tangents[i].y * ky};
        out.out_tangents[i] = {c.out_tangents[i].x * kx, c.out_tangents[i].y * ky};
    }
    return out;
}

BezierContour grown(const BezierContour& c, double w, double h, double margin, Point centre) {
    return stretched(c, (w + 2 * margin) / w, (h + 2 * margin) / h, centre);
}

BezierContour named_outline(const std::string& name, double w, double h, Point centre, int seed) {
    SeededRandom random(std::uint64_t(seed) + 1);
    BezierContour c;
    if (name == "rect") c = rect_contour(-w / 2, -h / 2, w, h);
    else if (name == "rounded") c = rounded(w, h);
    else if (name == "circle") c = ellipse_contour(0, 0, w / 2, h / 2);
    else if (name == "heart") c = heart(w, h);
    else if (name == "hexagon") c = hexagon(w, h);
    else if (name == "arch") c = arch(w, h);
    else if (name == "stamp") c = stamp(w, h);
    else if (name == "brush") c = brush(w, h, random);
    else if (name == "torn") c = torn(w, h, random);
    else if (name == "star") c = star(w, h);
    else if (name == "diamond") c = diamond(w, h);
    else if (name == "cloud") c = cloud(w, h);
    else if (name == "petal") c = petal(w, h);
    else if (name == "leaf") c = leaf(w, h);
    else if (name == "drop") c = drop(w, h);
    else throw std::runtime_error("unknown outline " + name);
    return moved(c, centre.x, centre.y);
}

} // namespace velmora::databuild
