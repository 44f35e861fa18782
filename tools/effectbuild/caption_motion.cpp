/*
 * Turns a motion and a caption's pieces into a pose for each frame. The constructor fixes each
 * piece's entrance window from its role and index, along with the end of the intro, the still
 * frame and any sheen start frames. It throws when the frame count leaves too short a hold before
 * the fade. pose() builds one PiecePose per piece, in the pieces' order, through piece_pose. It
 * then has add_whole_caption_motion apply the caption-wide entrance, sheens and fade on top. Every
 * easing helper clamps its input to 0..1, so frames outside a window hold that window's start or
 * end value.
 */
#include "caption_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace velmora::effectbuild {
namespace {

constexpr double kPi = std::numbers::pi;
// The fade out at the end, ending on the last frame that is seen (the very last never is).
constexpr int kOutroFrames = 14;
// A sheen lasts this many frames, and the constructor only schedules one that ends before the fade
// starts.
constexpr int kSheenFrames = 20;

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
// Smoothstep: 0 at 0, 1 at 1, and flat at both ends. Callers multiply the input to finish sooner;
// for example, smooth(p * 3) reaches full opacity a third of the way through the entry.
double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
double out_cubic(double t) { return 1 - std::pow(1 - clamp01(t), 3); }
// Cubic ease in and out; both branches give 0.5 at t = 0.5, so the curve is continuous.
double in_out(double t) {
    t = clamp01(t);
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}
// Past 1 and back, like a spring.
double out_back(double t) {
    t = clamp01(t);
    constexpr double s = 1.9;
    // The curve is 0 at t = 0 and 1 at t = 1. With s = 1.9 it rises above 1 before settling, which
    // gives Pop and the ornaments their overshoot.
    return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
}
// The first arc climbs from 0 to 1 at t = 1/2.75. Each later arc dips to its floor (0.75, then
// 0.9375, then 0.984375) and rises back. The last arc gives 7.5625 × 0.0455² + 0.984375 ≈ 1 at t =
// 1.
double out_bounce(double t) {
    t = clamp01(t);
    constexpr double n = 7.5625, d = 2.75;
    const auto arc = [&](double middle, double floor) { return n * (t - middle / d) * (t - middle / d) + floor; };
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d)
        return arc(1.5, 0.75);
    if (t < 2.5 / d)
        return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}
double out_elastic(double t) {
    t = clamp01(t);
    // Starts at 0, swings past 1 as a damped cosine, and is set to exactly 1 at the end so the
    // letter comes to rest.
    return t >= 1 ? 1 : 1 - std::cos(t * kPi * 3.2) * std::exp(-5.5 * t);
}

// Only these motions animate each letter in piece_pose. The others leave letters at rest and move
// the whole caption instead.
bool letter_by_letter(CaptionMotion m) {
    return m == CaptionMotion::Pop || m == CaptionMotion::Rise || m == CaptionMotion::Drop || m == CaptionMotion::Stamp ||
           m == CaptionMotion::Swing;
}

// Frames between two letters' entrances and how long one takes.
std::pair<int, int> letter_timing(CaptionMotion m) {
    switch (m) {
    case CaptionMotion::Pop: return {4, 14};
    case CaptionMotion::Rise: return {4, 16};
    case CaptionMotion::Drop: return {5, 20};
    case CaptionMotion::Stamp: return {5, 10};
    case CaptionMotion::Swing: return {4, 22};
    // Whole-caption motions have no stagger, so all letters share one 20-frame entry.
    default: return {0, 20};
    }
}

} // namespace

CaptionMotion caption_motion_named(const std::string& name) {
    static const std::pair<const char*, CaptionMotion> names[] = {
        {"pop", CaptionMotion::Pop},     {"rise", CaptionMotion::Rise},   {"drop", CaptionMotion::Drop},
        {"stamp", CaptionMotion::Stamp}, {"swing", CaptionMotion::Swing}, {"write", CaptionMotion::Write},
        {"glow", CaptionMotion::Glow},   {"zoom", CaptionMotion::Zoom},   {"shimmer", CaptionMotion::Shimmer},
    };
    // Linear scan over the nine names. Matching is exact, so case matters.
    for (const auto& [n, m] : names)
        if (name == n)
            return m;
    throw std::runtime_error("\"motion\" " + name + " is not a known motion");
}

CaptionTimeline::CaptionTimeline(CaptionMotion motion, int frames, const std::vector<CaptionPiece>& pieces,
                                 double title_pixels)
    : motion_(motion), frames_(frames), pieces_(pieces), travel_(title_pixels) {
    const bool banner = std::any_of(pieces.begin(), pieces.end(), [](const CaptionPiece& p) { return p.role == PieceRole::Banner; });
    // A banner enters over frames 0 to 13, so when one is present the letters wait until frame 8
    // instead of starting at frame 2.
    const int title_start = banner ? 8 : 2;
    const auto [stagger, length] = letter_timing(motion);
    int letters = 0;
    for (const CaptionPiece& p : pieces)
        letters += p.role == PieceRole::Glyph;
    // Write takes 12 frames plus 6 per letter: 42 frames for five letters.
    write_frames_ = 12 + 6 * letters;
    // Worked example, Pop with five letters and no banner: title_end = 2 + 4 × 4 + 14 = 32.
    int title_end = title_start + (letter_by_letter(motion) ? stagger * std::max(0, letters - 1) + length
                                   : motion == CaptionMotion::Write ? write_frames_ : length);
    for (const CaptionPiece& p : pieces) {
        switch (p.role) {
        case PieceRole::Banner: entries_.push_back({0, 14}); break;
        case PieceRole::Glyph: entries_.push_back({title_start + stagger * p.index, length}); break;
        // The sub-line starts 6 frames before the title ends. Ornaments start 2 frames before it
        // ends and follow 2 frames apart by index, so pieces that share an index start together.
        case PieceRole::Sub: entries_.push_back({title_end - 6, 14}); break;
        case PieceRole::Ornament: entries_.push_back({title_end - 2 + 2 * p.index, 12}); break;
        }
    }
    // The intro ends when the last entry finishes. In the Pop example the sub-line ends at 40 and
    // ornament 1 ends at 32 + 12 = 44.
    intro_end_ = title_end;
    for (const Entry& e : entries_)
        intro_end_ = std::max(intro_end_, e.start + e.length);
    const int outro_start = frames - 1 - kOutroFrames;
    // At least 8 frames must separate the intro from the fade. The example therefore needs 44 + 8
    // ≤ frames − 15, which is 67 frames, the figure the message reports.
    if (intro_end_ + 8 > outro_start)
        throw std::runtime_error("the caption needs " + std::to_string(intro_end_ + 9 + kOutroFrames) +
                                 " frames to come in, show and fade; it has " + std::to_string(frames));
    still_ = intro_end_ + 2;
    // Sheens start 6 frames after the intro and repeat every 34 frames while one still fits wholly
    // before the fade. Zoom stops after the first sheen and Shimmer after the second.
    if (motion == CaptionMotion::Zoom || motion == CaptionMotion::Shimmer)
        for (int at = intro_end_ + 6; at + kSheenFrames < outro_start; at += 34) {
            sheens_.push_back(at);
            if (motion == CaptionMotion::Zoom || sheens_.size() == 2)
                break;
        }
}

PiecePose CaptionTimeline::piece_pose(std::size_t i, int frame, double a) const {
    const CaptionPiece& piece = pieces_[i];
    const Entry& e = entries_[i];
    // Progress is 0 before the piece's start and 1 after its window, so opacity stays 0 until
    // entry and the end pose holds afterwards.
    const double p = clamp01(double(frame - e.start) / e.length);
    PiecePose pose;
    if (piece.role == PieceRole::Glyph) {
        switch (motion_) {
        case CaptionMotion::Pop:
            // At p = 0 and full amplitude the letter is at 0.2 of its size. Amplitude 0 keeps the
            // scale at 1 while the fade-in still runs.
            pose.scale = 1 - a * (1 - (0.2 + 0.8 * out_back(p)));
            pose.opacity = smooth(p * 3);
            break;
        case CaptionMotion::Rise:
            pose.offset.setY(a * (1 - out_cubic(p)) * 0.5 * travel_);
            pose.opacity = smooth(p * 1.6);
            break;
        case CaptionMotion::Drop:
            // Negative y is upwards, so the letter starts 0.55 of the title size above its place
            // and bounces down into it.
            pose.offset.setY(-a * (1 - out_bounce(p)) * 0.55 * travel_);
            pose.opacity = smooth(p * 4);
            break;
        case CaptionMotion::Stamp:
            pose.scale = 1 + a * (1 - out_cubic(p)) * 0.9;
            pose.opacity = smooth(p * 2.5);
            break;
        case CaptionMotion::Swing:
            // The letter starts turned −32° at full amplitude and wobbles about 0 as the elastic
            // curve settles.
            pose.angle = -a * 32 * (1 - out_elastic(p));
            pose.opacity = smooth(p * 3);
            break;
        default: break;
        }
        return pose;
    }
    if (piece.role == PieceRole::Sub) {
        pose.offset.setY(a * (1 - out_cubic(p)) * 0.16 * travel_);
        pose.opacity = smooth(p);
        return pose;
    }
    // What remains here are banners and ornaments. Grow pieces widen from nothing about their
    // pivot; the others pop in scale with an overshoot.
    pose.opacity = smooth(p * 3);
    if (piece.entrance == Entrance::Grow)
        pose.scale_x = out_cubic(p);
    else
        pose.scale = 1 - a * (1 - out_back(p));
    // Once in, ornaments keep moving a little while the caption holds.
    const double t = frame, ph = piece.phase;
    switch (piece.idle) {
    case Idle::None: break;
    case Idle::Pulse: pose.scale *= 1 + a * 0.07 * std::sin(2 * kPi * t / 28 + ph); break;
    case Idle::Twinkle:
        pose.scale *= 1 - a * 0.16 * (0.5 + 0.5 * std::sin(2 * kPi * t / 22 + ph));
        pose.angle += a * 12 * std::sin(2 * kPi * t / 40 + ph);
        break;
    case Idle::Sway: pose.angle += a * 7 * std::sin(2 * kPi * t / 48 + ph); break;
    case Idle::Spin: pose.angle += a * 1.2 * t; break;
    }
    return pose;
}

void CaptionTimeline::add_whole_caption_motion(CaptionPose& pose, int frame, double a) const {
    // Caption-wide entrances start at frame 2, the earliest letter start when there is no banner.
    const double p = clamp01((frame - 2) / 20.0);
    switch (motion_) {
    case CaptionMotion::Glow: {
        pose.opacity = smooth((frame - 2) / 22.0);
        pose.scale = 1 - a * 0.06 * (1 - out_cubic(p));
        const double bloom = 1.6 * (1 - smooth((frame - 2) / 30.0));
        // At frame 2 the bloom alone gives a glow of 2.6. After the intro the glow breathes with a
        // 36-frame period, adding up to 0.35.
        const double breath = frame > intro_end_ ? 0.35 * (0.5 - 0.5 * std::cos(2 * kPi * (frame - intro_end_) / 36)) : 0;
        pose.glow = 1 + bloom + breath;
        break;
    }
    case CaptionMotion::Zoom:
        pose.scale = 1 + a * 0.6 * (1 - out_cubic(p));
        pose.opacity = smooth(p * 2);
        break;
    case CaptionMotion::Shimmer:
        pose.offset.setY(a * (1 - out_cubic((frame - 2) / 18.0)) * 0.2 * travel_);
        pose.opacity = smooth((frame - 2) / 18.0);
        break;
    case CaptionMotion::Write:
        // Once the write has finished, `reveal` is left unset rather than set to 1.
        if (frame < 2 + write_frames_)
            pose.reveal = in_out((frame - 2.0) / write_frames_);
        break;
    default: break;
    }
    // If sheen windows overlapped, the later one would overwrite the earlier. Outside every window
    // `sheen` stays unset.
    for (const int start : sheens_)
        if (frame >= start && frame < start + kSheenFrames)
            pose.sheen = in_out(double(frame - start) / kSheenFrames);
    // A clean fade at the end, drifting a touch upwards.
    const double out = smooth(double(frames_ - 2 - frame) / kOutroFrames);
    pose.opacity *= out;
    pose.offset.ry() -= (1 - out) * 0.1 * travel_ * a;
    pose.scale *= 1 + (1 - out) * 0.03 * a;
}

CaptionPose CaptionTimeline::pose(int frame, double amplitude) const {
    CaptionPose pose;
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        pose.pieces.push_back(piece_pose(i, frame, amplitude));
    add_whole_caption_motion(pose, frame, amplitude);
    return pose;
}

} // namespace velmora::effectbuild
