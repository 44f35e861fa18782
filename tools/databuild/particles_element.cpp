/*
 * Builds a particles element as one shape layer holding one group per particle. A single generator
 * seeded from the description draws, per particle and in a fixed order, its size, start, speed,
 * phase, colour, tilt, turn and alpha; reordering these draws changes every particle a given seed
 * produces. Each group gets its own keyed path, rotation and opacity, and the layer hangs from
 * whatever `parent_of` picks.
 */
#include "particles_element.h"

#include <cmath>
#include <stdexcept>

#include "element_motion.h"
#include "lottie_shapes.h"
#include "outline_shapes.h"
#include "seeded_random.h"

namespace velmora::databuild {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Range {
    double low, high;
};

// An absent key gives `fallback`; an array with fewer than two values throws from `at`.
Range range_of(const json& e, const char* key, Range fallback) {
    if (!e.contains(key))
        return fallback;
    const std::vector<double> v = e.at(key).get<std::vector<double>>();
    return {v.at(0), v.at(1)};
}

// One particle's shape about its own middle, `size` across.
json particle_shape(const std::string& shape, double size, int seed) {
    if (shape == "dot" || shape == "snow" || shape == "ring")
        return ellipse_shape(size, size);
    if (shape == "confetti")
        return rect_shape(size, size * 0.45, 0);
    // Petals and leaves are drawn at 0.62 of `size` across and the full `size` down.
    if (shape == "heart" || shape == "star" || shape == "petal" || shape == "leaf" || shape == "drop")
        return path_shape(named_outline(shape, size * (shape == "petal" || shape == "leaf" ? 0.62 : 1), size, {0, 0}, seed));
    throw std::runtime_error("unknown particle shape " + shape);
}

json particle_paint(const std::string& shape, const Colour& colour, double size) {
    if (shape == "ring")
        return stroke(colour, std::max(1.5, size * 0.08));
    return fill(colour);
}

// The path: a straight drift with a gentle swing to the side, keyed five times.
std::vector<Keyframe> particle_path(Point start, Point drift, double sway, double phase, double frames) {
    std::vector<Keyframe> keys;
    constexpr int kKeys = 5;
    const double len = std::hypot(drift.x, drift.y);
    // The swing runs perpendicular to the drift: a drift of (0, 100) gives side (-1, 0). With no
    // drift it swings along x.
    const Point side = len > 0 ? Point{-drift.y / len, drift.x / len} : Point{1, 0};
    for (int k = 0; k < kKeys; ++k) {
        const double t = double(k) / (kKeys - 1);
        // One full sine period over the movie, so the first and last keys share the sideways
        // offset `sway * sin(phase)`.
        const double swing = sway * std::sin(phase + t * 2 * kPi);
        keys.push_back({frames * t, {start.x + drift.x * t + side.x * swing, start.y + drift.y * t + side.y * swing},
                        Ease::Smooth});
    }
    return keys;
}

std::vector<Keyframe> particle_opacity(double alpha, double enter, bool twinkle, double phase, double frames) {
    // The fade-in key is kept at frame 1 or later, so it never shares frame 0 with the first key.
    std::vector<Keyframe> keys = {{0, {0}, Ease::Smooth}, {std::max(enter, 1.0), {alpha}, Ease::Smooth}};
    if (!twinkle)
        return keys;
    // The first twinkle key is added when `keys` holds two, so it holds full alpha, the next dims
    // to 35%, and so on every 26 frames. `phase` (0 to 2π) delays the start by up to about 38
    // frames, so particles fall out of step.
    for (double f = enter + 20 + phase * 6; f < frames; f += 26)
        keys.push_back({f, {keys.size() % 2 == 0 ? alpha : alpha * 0.35}, Ease::Smooth});
    return keys;
}

} // namespace

int add_particles(ElementContext& c, const json& e) {
    const std::string shape = e.at("shape").get<std::string>();
    const int count = e.at("count").get<int>();
    const std::vector<double> area = e.at("area").get<std::vector<double>>();
    const std::vector<double> drift = e.value("drift", std::vector<double>{0, 0});
    const std::vector<std::string> colours = e.value("colours", std::vector<std::string>{"#ffffff"});
    const Range size = range_of(e, "size", {8, 16}), alpha = range_of(e, "alpha", {60, 95});
    const double sway = e.value("sway", 0.0), spin = e.value("spin", 0.0), enter = e.value("enter", 12.0);
    const bool twinkle = e.value("twinkle", false);
    const double frames = c.movie.frames();
    if (count < 1 || count > 200 || colours.empty())
        throw std::runtime_error("particles: 1 to 200 of them, at least one colour");
    SeededRandom random(std::uint64_t(e.value("seed", 1)));
    std::vector<json> groups;
    for (int i = 0; i < count; ++i) {
        const double s = random.between(size.low, size.high);
        const Point start{area.at(0) + random.next() * area.at(2), area.at(1) + random.next() * area.at(3)};
        const double speed = random.between(0.75, 1.25), phase = random.between(0, 2 * kPi);
        const Colour colour = Colour::from_hex(colours[std::size_t(random.next() * double(colours.size()))]);
        GroupTransform g;
        // `speed` scales drift and sway together: a faster particle also swings wider.
        g.position = particle_path(start, {drift.at(0) * speed, drift.at(1) * speed}, sway * speed, phase, frames);
        const double turn = spin * random.between(-1, 1), tilt = random.between(0, 360);
        // Each particle turns by up to `spin` degrees either way over the movie, from a random
        // starting tilt.
        g.rotation = {{0, {tilt}, Ease::Linear}, {frames, {tilt + turn}}};
        g.opacity = particle_opacity(random.between(alpha.low, alpha.high), enter, twinkle, phase, frames);
        groups.push_back(group({particle_shape(shape, s, i + 1), particle_paint(shape, colour, s)}, g));
    }
    LayerTransform t;
    // The layer stays at the origin; each particle's group position carries the motion, so `area`
    // is measured in the parent's space.
    t.position = {{0, {0, 0}, Ease::Hold}};
    t.opacity = opacity_of(e);
    return c.movie.add_layer(shape_layer(e.value("name", std::string("particles")), std::move(groups), t),
                             parent_of(c, e));
}

} // namespace velmora::databuild
