#include "card_turn.h"

#include <cmath>
#include <stdexcept>

namespace velmora::databuild {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 2; // frames between samples: finer than the eye follows a turn

struct Linear {
    double a, b, c, d; // x' = a x + b y, y' = c x + d y
};

// What a turn by `degrees` does to the card's own coordinates.
Linear turn_map(double degrees, TurnAxis axis, double perspective) {
    const double r = degrees * kPi / 180;
    const double slant = perspective * std::sin(r);
    if (axis == TurnAxis::Vertical)
        return {std::cos(r), 0, slant, 1};
    return {1, slant, 0, std::cos(r)};
}

// The nearest angle to `previous` that names the same direction as `angle` (radians).
double unwrapped(double angle, double previous) {
    while (angle - previous > kPi)
        angle -= 2 * kPi;
    while (angle - previous < -kPi)
        angle += 2 * kPi;
    return angle;
}

} // namespace

TurnTransforms turn_transforms(const std::vector<Keyframe>& degrees, TurnAxis axis, double perspective) {
    if (degrees.empty())
        throw std::runtime_error("a turn needs at least one keyframe");
    for (const Keyframe& k : degrees)
        if (std::abs(k.value.at(0)) >= 90)
            throw std::runtime_error("a turn stays below 90 degrees, where the card is edge-on");
    TurnTransforms t;
    const double first = degrees.front().frame, last = degrees.back().frame;
    double a1_previous = 0, a2_previous = 0;
    for (double f = first;; f = std::min(f + kStep, last)) {
        // M = R(outer) * diag(sx, sy) * R(inner): the singular value decomposition of M.
        const Linear m = turn_map(value_at(degrees, f).at(0), axis, perspective);
        const double e = (m.a + m.d) / 2, fh = (m.a - m.d) / 2, g = (m.c + m.b) / 2, h = (m.c - m.b) / 2;
        const double q = std::hypot(e, h), r = std::hypot(fh, g);
        // Where the stretch is uniform, the split between the rotations is free and only their
        // sum counts; keeping the angles continuous keeps the sum right between samples.
        const double a1 = unwrapped(r < 1e-9 ? a1_previous : std::atan2(g, fh), a1_previous);
        const double a2 = unwrapped(std::atan2(h, e), a2_previous);
        a1_previous = a1;
        a2_previous = a2;
        t.outer_rotation.push_back({f, {(a2 + a1) / 2 * 180 / kPi}, Ease::Linear});
        t.scale.push_back({f, {(q + r) * 100, (q - r) * 100}, Ease::Linear});
        t.inner_rotation.push_back({f, {(a2 - a1) / 2 * 180 / kPi}, Ease::Linear});
        if (f >= last)
            break;
    }
    return t;
}

} // namespace velmora::databuild
