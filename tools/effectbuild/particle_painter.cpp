/*
 * Builds a fixed set of particles in the constructor and draws the ones alive at each frame. Each
 * particle takes its values from its own FrameRng stream, keyed by the seed and its index. Births
 * are spread evenly from one longest life before frame 0 to the last frame, so the first frame is
 * already populated. paint works out position, angle, flip and alpha from a particle's age alone.
 * The motion setting chooses the heading: straight down for fall, straight up for rise, from
 * `direction` for drift, and no velocity for still.
 */
#include "particle_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <QPainter>

#include "frame_rng.h"

namespace velmora::effectbuild {
namespace {

constexpr double kPi = std::numbers::pi;

enum class Motion { Fall, Rise, Drift, Still };

Motion motion_named(const std::string& name) {
    if (name == "fall")
        return Motion::Fall;
    if (name == "rise")
        return Motion::Rise;
    if (name == "drift")
        return Motion::Drift;
    if (name == "still")
        return Motion::Still;
    throw std::runtime_error("\"motion\" " + name + " is not fall, rise, drift or still");
}

double pick(FrameRng& rng, std::pair<double, double> r) { return rng.range(r.first, r.second); }

// A point of the frame, less likely near the middle the larger `gap` is (0 .. 1).
QPointF spread_point(FrameRng& rng, double gap, std::pair<double, double> y_range, bool gap_by_x_only) {
    // Rejection sampling: a point is refused with chance gap * exp(-(dx² + dy²)), a bump centred
    // at (0.5, 0.45) of the frame. With gap 1, x = 0.74 (dx = 1) is refused about 37% of the time.
    // After 40 tries any point is taken, so the loop always ends.
    for (int tries = 0;; ++tries) {
        const double x = rng.uniform(), y = pick(rng, y_range);
        const double dx = (x - 0.5) / 0.24, dy = gap_by_x_only ? 0 : (y - 0.45) / 0.26;
        if (tries > 40 || rng.uniform() >= gap * std::exp(-(dx * dx + dy * dy)))
            return {x * kFrameWidth, y * kFrameHeight};
    }
}

double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

ParticlePainter::ParticlePainter(const PictureEffectSource& source) {
    const SourceValues v(source.params, "params");
    sprite_ = sprite_named(v.text("sprite"));
    const Motion motion = motion_named(v.text("motion"));
    // count is the mean number of particles alive at once, between 1 and 400.
    const int count = v.integer("count", 1, 400);
    const auto size = v.range("size"), life = v.range("life"), speed = v.range("speed", {0, 0});
    const auto direction = v.range("direction", {90, 90}), start_y = v.range("start_y", {0, 1});
    const auto sway = v.range("sway", {0, 0}), sway_period = v.range("sway_period", {60, 60});
    const auto spin = v.range("spin", {0, 0}), flutter = v.range("flutter_period", {0, 0});
    const auto opacity = v.range("opacity", {1, 1});
    const auto tilt = v.range("tilt", {0, 360});
    const std::vector<QColor> colours = v.colours("colours");
    const double gap = v.number("centre_gap", 0);
    const bool twinkle = v.has("twinkle") && v.object().at("twinkle").get<bool>();
    if (life.first < 2)
        throw std::runtime_error("\"params.life\" must be at least 2 frames");

    // Births spread over the effect and the life before it, so it starts already populated.
    const double mean_life = (life.first + life.second) / 2;
    // With count 50, 300 frames and life 40 .. 60, n = 50 * 360 / 50 = 360 particles.
    const int n = int(std::lround(count * (source.frames + life.second) / mean_life));
    for (int i = 0; i < n; ++i) {
        FrameRng rng = FrameRng::for_item(source.seed, std::uint64_t(i));
        Particle p{};
        p.life = pick(rng, life);
        // Particle i is born in the i-th of n equal slots between -life.second and the last frame,
        // at a random place within its slot.
        p.birth = -life.second + (source.frames + life.second) * (i + rng.uniform()) / n;
        p.size = pick(rng, size);
        const double s = pick(rng, speed);
        const bool vertical = motion == Motion::Fall || motion == Motion::Rise;
        p.start = spread_point(rng, gap, start_y, vertical);
        const double heading = motion == Motion::Fall ? 90 : motion == Motion::Rise ? -90 : pick(rng, direction);
        p.velocity = motion == Motion::Still ? QPointF() : QPointF(s * std::cos(heading * kPi / 180), s * std::sin(heading * kPi / 180));
        // Larger particles are nearer and so move a little faster.
        if (size.second > size.first)
            p.velocity *= 0.75 + 0.5 * (p.size - size.first) / (size.second - size.first);
        p.sway = pick(rng, sway);
        // The sway period is kept to at least 4 frames.
        p.sway_period = std::max(4.0, pick(rng, sway_period));
        p.phase = rng.uniform() * 2 * kPi;
        // The sign of the spin is chosen at random, so particles turn both ways.
        p.spin = pick(rng, spin) * (rng.below(2) ? 1 : -1);
        p.angle = pick(rng, tilt);
        p.flutter_period = pick(rng, flutter);
        p.opacity = pick(rng, opacity);
        p.colour = colours[std::size_t(rng.below(int(colours.size())))];
        // variant is one of 12 values, 0 to 11.
        p.variant = rng.below(12);
        p.twinkle = twinkle;
        particles_.push_back(p);
    }
}

void ParticlePainter::paint(QPainter& painter, int frame) const {
    for (const Particle& p : particles_) {
        const double age = frame - p.birth;
        // Particles not yet born, or already past their life, are skipped.
        if (age < 0 || age >= p.life)
            continue;
        const double t = age / p.life;
        SpritePose pose;
        // Sway is horizontal only, a cosine of amplitude `sway` around the straight path.
        const QPointF across(std::cos(p.phase + 2 * kPi * age / p.sway_period) * p.sway, 0);
        pose.centre = p.start + p.velocity * age + across;
        pose.angle = p.angle + p.spin * age;
        // Without a flutter period the flip stays at 1.
        pose.flip = p.flutter_period > 0 ? std::cos(p.phase + 2 * kPi * age / p.flutter_period) : 1;
        // The particle fades in over the first 15% of its life and out over the last 30%; at t =
        // 0.5 the envelope is 1.
        double envelope = smooth(t / 0.15) * smooth((1 - t) / 0.3);
        pose.size = p.size;
        if (p.twinkle) {
            // Twinkling replaces the fades with sin^1.5, which peaks at mid-life, and grows the
            // particle from 35% to full size and back.
            envelope = std::pow(std::sin(kPi * t), 1.5);
            pose.size = p.size * (0.35 + 0.65 * envelope);
        }
        pose.alpha = p.opacity * envelope;
        pose.colour = p.colour;
        pose.variant = p.variant;
        draw_sprite(painter, sprite_, pose);
    }
}

} // namespace velmora::effectbuild
