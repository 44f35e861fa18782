/*
 * Builds the ornament pieces placed around a caption's title and sub-line. ornament_pieces chooses
 * a builder by kind name. Each builder places unit-sized shapes relative to the frame's title and
 * sub-line ink boxes, scaled by `f.size`. It then wraps every path with ornament(), which sets the
 * gradient, pivot, idle motion, pop entrance and phase. Some builders afterwards switch the
 * entrance to Grow, move the pivot, or, in banner, change the role so the layout draws the ribbon
 * first and the timeline brings it in at frame 0.
 */
#include "caption_ornaments.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <QPainterPathStroker>
#include <QTransform>

#include "frame_rng.h"
#include "shape_paths.h"

namespace velmora::effectbuild {
namespace {

using Pieces = std::vector<CaptionPiece>;

// `shape` (about 1 unit across) scaled to `size`, turned by `angle` degrees, centred at `at`.
QPainterPath placed(const QPainterPath& shape, QPointF at, double size, double angle = 0) {
    // QTransform applies these calls to points in reverse order: the shape is scaled, then turned
    // about its origin, then moved to `at`. The shape must therefore be centred on its origin to
    // end up centred at `at`.
    return QTransform().translate(at.x(), at.y()).rotate(angle).scale(size, size).map(shape);
}

// A stroked line shape as an outline that can be filled.
QPainterPath as_outline(const QPainterPath& lines, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Round caps and joins, then simplified() merges the overlapping stroke segments into one
    // fillable outline.
    return stroker.createStroke(lines).simplified();
}

// The fill runs from 35% lighter at the box's top down to `colour` at its bottom. The phase is
// index × 1.3 radians, so pieces that share an index idle in step.
CaptionPiece ornament(const OrnamentFrame& f, int index, const QPainterPath& path, const QColor& colour, Idle idle) {
    CaptionPiece p;
    p.role = PieceRole::Ornament;
    p.index = index;
    p.path = path;
    p.look = f.look;
    const QRectF box = path.boundingRect();
    p.look.fill_top = colour.lighter(135);
    p.look.fill_bottom = colour;
    p.look.fill_from_y = box.top();
    p.look.fill_to_y = box.bottom();
    p.pivot = box.center();
    p.idle = idle;
    p.entrance = Entrance::Pop;
    p.phase = index * 1.3;
    return p;
}

// Cycles through the accents: with two accents, index 2 takes the first one again.
QColor accent(const OrnamentFrame& f, int i) { return f.accents[std::size_t(i) % f.accents.size()]; }

// Left and right of the title, level with its middle: the usual place for a pair.
std::pair<QPointF, QPointF> beside_title(const OrnamentFrame& f, double apart) {
    const double y = f.title.center().y();
    return {{f.title.left() - apart, y}, {f.title.right() + apart, y}};
}

// The two copies tilt in mirror, −tilt on the left and +tilt on the right, and take accents 0 and
// 1.
Pieces pair_of(const OrnamentFrame& f, const QPainterPath& shape, double size, double apart, double tilt, Idle idle) {
    const auto [left, right] = beside_title(f, apart);
    return {ornament(f, 0, placed(shape, left, size, -tilt), accent(f, 0), idle),
            ornament(f, 1, placed(shape, right, size, tilt), accent(f, 1), idle)};
}

// With a 96 px title each heart is 48 px across and centred 44.16 px outside the title ink.
Pieces hearts(const OrnamentFrame& f) { return pair_of(f, shapes::heart(), f.size * 0.5, f.size * 0.46, 12, Idle::Pulse); }

// Three stars of falling size: one at the upper left, one at the lower right, and a small untilted
// one just above the right end.
Pieces stars(const OrnamentFrame& f) {
    const QRectF t = f.title;
    return {ornament(f, 0, placed(shapes::star(5, 0.45), {t.left() - f.size * 0.4, t.top() + f.size * 0.12}, f.size * 0.46, -10),
                     accent(f, 0), Idle::Twinkle),
            ornament(f, 1, placed(shapes::star(5, 0.45), {t.right() + f.size * 0.38, t.bottom() - f.size * 0.18}, f.size * 0.36, 12),
                     accent(f, 1), Idle::Twinkle),
            ornament(f, 2, placed(shapes::star(5, 0.45), {t.right() + f.size * 0.12, t.top() - f.size * 0.08}, f.size * 0.22),
                     accent(f, 2), Idle::Twinkle)};
}

// The third glint, above and right of the title's middle, reuses the first accent.
Pieces sparkles(const OrnamentFrame& f) {
    const QRectF t = f.title;
    return {ornament(f, 0, placed(shapes::glint(), {t.left() - f.size * 0.1, t.top() + f.size * 0.02}, f.size * 0.62), accent(f, 0),
                     Idle::Twinkle),
            ornament(f, 1, placed(shapes::glint(), {t.right() + f.size * 0.12, t.bottom() - f.size * 0.12}, f.size * 0.48),
                     accent(f, 1), Idle::Twinkle),
            ornament(f, 2, placed(shapes::glint(), {t.center().x() + f.size * 0.9, t.top() - f.size * 0.06}, f.size * 0.3),
                     accent(f, 0), Idle::Twinkle)};
}

// Two leaves on each side: the upper one at full size, turned 55°; the lower one at 0.8 size,
// pushed outwards and turned 120°. Angles are mirrored left to right.
Pieces leaves(const OrnamentFrame& f, const QPainterPath& shape, double size) {
    const auto [left, right] = beside_title(f, f.size * 0.42);
    const double d = f.size * 0.16;
    return {ornament(f, 0, placed(shape, left + QPointF(0, -d), size, -55), accent(f, 0), Idle::Sway),
            ornament(f, 1, placed(shape, left + QPointF(-d, d), size * 0.8, -120), accent(f, 1), Idle::Sway),
            ornament(f, 2, placed(shape, right + QPointF(0, -d), size, 55), accent(f, 1), Idle::Sway),
            ornament(f, 3, placed(shape, right + QPointF(d, d), size * 0.8, 120), accent(f, 0), Idle::Sway)};
}

Pieces snow(const OrnamentFrame& f) {
    // The crystal is stroked in unit space before scaling, so its line width grows with the
    // ornament: 0.07 × 0.56 × 96 ≈ 3.8 px for a 96 px title.
    const QPainterPath crystal = as_outline(placed(shapes::snow_crystal(), {0, 0}, 1), 0.07);
    return pair_of(f, crystal, f.size * 0.56, f.size * 0.46, 0, Idle::Spin);
}

// The same layout as leaves, with offsets set as fractions of the petal size `s` instead of
// `f.size`.
Pieces petals(const OrnamentFrame& f) {
    const auto [left, right] = beside_title(f, f.size * 0.4);
    const double s = f.size * 0.34;
    return {ornament(f, 0, placed(shapes::petal(), left + QPointF(0, -s * 0.5), s, -30), accent(f, 0), Idle::Sway),
            ornament(f, 1, placed(shapes::petal(), left + QPointF(-s * 0.3, s * 0.6), s * 0.8, -140), accent(f, 1), Idle::Sway),
            ornament(f, 2, placed(shapes::petal(), right + QPointF(0, -s * 0.4), s, 35), accent(f, 1), Idle::Sway),
            ornament(f, 3, placed(shapes::petal(), right + QPointF(s * 0.3, s * 0.6), s * 0.8, 150), accent(f, 0), Idle::Sway)};
}

// Fine rules ending in small diamonds, drawn out from the words.
Pieces rule(const OrnamentFrame& f) {
    // Either side of the sub-line, or of the title's middle when there is none.
    const QRectF along = f.sub.isEmpty() ? QRectF(f.title.left(), f.title.center().y(), f.title.width(), 0) : f.sub;
    // At size 96 each rule is 76.8 px long, starts 21.12 px from the words and is 3.36 px thick.
    // The thickness never drops below 2 px.
    const double y = along.center().y(), length = f.size * 0.8, gap = f.size * 0.22, thick = std::max(2.0, f.size * 0.035);
    Pieces out;
    for (const int side : {-1, 1}) {
        const double inner = side < 0 ? along.left() - gap : along.right() + gap;
        const double outer = inner + side * length;
        QPainterPath p;
        // min() keeps the rectangle's origin at its left edge on the left-hand side, where `outer`
        // lies left of `inner`.
        p.addRect(QRectF(QPointF(std::min(inner, outer), y - thick / 2), QSizeF(length, thick)));
        p.addPath(placed(shapes::diamond(), {outer, y}, f.size * 0.2));
        CaptionPiece piece = ornament(f, side < 0 ? 0 : 1, p.simplified(), accent(f, 0), Idle::None);
        // Grow scales across about the pivot, so pinning the pivot at the inner end draws each
        // rule outwards from the words.
        piece.entrance = Entrance::Grow;
        piece.pivot = {inner, y};
        out.push_back(piece);
    }
    return out;
}

// A ribbon behind the title, grown from its middle.
Pieces banner(const OrnamentFrame& f) {
    // The ribbon is 1.5 × the title ink's height, and its length adds one `f.size` to the title
    // ink's width. The shape gets the aspect ratio and is scaled by the height, so a 200 × 80 px
    // title ink at size 96 gives a ribbon 120 px high and 296 px long, centred on the title.
    const double height = f.title.height() * 1.5, width = f.title.width() + f.size * 1.0;
    QPainterPath p = QTransform()
                         .translate(f.title.center().x(), f.title.center().y())
                         .scale(height, height)
                         .map(shapes::banner(width / height));
    CaptionPiece piece = ornament(f, 0, p, accent(f, 0), Idle::None);
    // The Banner role puts the ribbon behind everything in the layout and starts its entry at
    // frame 0.
    piece.role = PieceRole::Banner;
    piece.entrance = Entrance::Grow;
    piece.look.fill_top = accent(f, 0).lighter(120);
    piece.look.fill_bottom = accent(f, 0).darker(115);
    // The outline uses the second accent when there is one, and otherwise keeps the look's own
    // outline colour.
    piece.look.outline = f.accents.size() > 1 ? accent(f, 1) : f.look.outline;
    piece.look.outline_width = std::max(2.0, f.size * 0.03);
    return {piece};
}

Pieces dots(const OrnamentFrame& f) {
    Pieces out;
    // The ring widens the title box by 0.45 of the size on each side and by 0.2 above and below.
    const QRectF around = f.title.adjusted(-f.size * 0.45, -f.size * 0.2, f.size * 0.45, f.size * 0.2);
    for (int i = 0; i < 8; ++i) {
        // Each dot draws from its own generator, made from the caption's seed and the dot's index.
        FrameRng rng = FrameRng::for_item(f.seed, std::uint64_t(i));
        // On the ring round the title, alternating left and right so both ends are dressed.
        const bool left = i % 2 == 0;
        const QPointF at(left ? around.left() + rng.range(0, f.size * 0.3) : around.right() - rng.range(0, f.size * 0.3),
                         around.top() + rng.range(0, around.height()));
        QPainterPath p;
        const double s = f.size * rng.range(0.07, 0.13);
        // Dots 0, 3 and 6 are circles of radius `s`. The rest are diamonds 2.4 × s across, turned
        // up to 40° either way.
        if (i % 3 == 0)
            p.addEllipse(at, s, s);
        else
            p = placed(shapes::diamond(), at, s * 2.4, rng.range(-40, 40));
        out.push_back(ornament(f, i, p, accent(f, i), Idle::Twinkle));
    }
    return out;
}

// Red paper lanterns hanging either side, with golden caps, cord and tassel.
Pieces lanterns(const OrnamentFrame& f) {
    Pieces out;
    const auto [left, right] = beside_title(f, f.size * 0.5);
    // Caps, cord and tassel use the second accent, falling back to the look's top fill when there
    // is only one accent.
    const QColor gold = f.accents.size() > 1 ? f.accents[1] : f.look.fill_top;
    for (const auto& [i, at] : {std::pair{0, left}, std::pair{1, right}}) {
        const double s = f.size * 0.7;
        QPainterPath body;
        body.addEllipse(at, s * 0.5, s * 0.4);
        QPainterPath trim;
        // Two bands cover the body's top and bottom. The cord rises above the top band and hangs
        // below the bottom one as the tassel.
        trim.addRect(QRectF(at + QPointF(-s * 0.2, -s * 0.47), QSizeF(s * 0.4, s * 0.1)));
        trim.addRect(QRectF(at + QPointF(-s * 0.2, s * 0.37), QSizeF(s * 0.4, s * 0.1)));
        QPainterPath cord(at + QPointF(0, -s * 0.72));
        cord.lineTo(at + QPointF(0, -s * 0.45));
        cord.moveTo(at + QPointF(0, s * 0.45));
        cord.lineTo(at + QPointF(0, s * 0.82));
        trim.addPath(as_outline(cord, std::max(2.0, s * 0.05)));
        // Body and trim sway together about the cord's top.
        for (const auto& [path, colour] : {std::pair{body, accent(f, 0)}, std::pair{trim.simplified(), gold}}) {
            CaptionPiece piece = ornament(f, i, path, colour, Idle::Sway);
            piece.pivot = at + QPointF(0, -s * 0.72);
            out.push_back(piece);
        }
    }
    return out;
}

Pieces cap(const OrnamentFrame& f) {
    const QPointF at(f.title.left() - f.size * 0.3, f.title.top() + f.size * 0.05);
    const double s = f.size * 1.0;
    // The mortarboard sits past the title's upper left corner, tilted −14°, with a curved tassel
    // stroked and merged into the same path.
    QPainterPath p = placed(shapes::mortarboard(), at, s, -14);
    QPainterPath tassel(at + QPointF(s * 0.02, -s * 0.2));
    tassel.quadTo(at + QPointF(s * 0.42, -s * 0.12), at + QPointF(s * 0.4, s * 0.25));
    p.addPath(as_outline(tassel, std::max(2.0, s * 0.035)));
    return {ornament(f, 0, p.simplified(), accent(f, 0), Idle::Sway)};
}

Pieces balloons(const OrnamentFrame& f) {
    Pieces out;
    const double s = f.size * 0.75;
    const QPointF base(f.title.left() - f.size * 0.55, f.title.center().y());
    // Two balloons at different heights left of the title. Both strings curve down to one knot 0.9
    // s below `base`, which becomes each piece's pivot so the balloons sway from the held end.
    const QPointF tops[] = {base + QPointF(-s * 0.25, -s * 0.35), base + QPointF(s * 0.28, -s * 0.15)};
    for (int i = 0; i < 2; ++i) {
        QPainterPath p = placed(shapes::balloon(), tops[i], s, i ? 10 : -8);
        QPainterPath string(tops[i] + QPointF(0, s * 0.44));
        string.quadTo(tops[i] + QPointF(s * 0.12, s * 0.75), base + QPointF(0, s * 0.9));
        p.addPath(as_outline(string, std::max(1.5, s * 0.025)));
        CaptionPiece piece = ornament(f, i, p.simplified(), accent(f, i), Idle::Sway);
        piece.pivot = base + QPointF(0, s * 0.9);
        out.push_back(piece);
    }
    return out;
}

Pieces sun(const OrnamentFrame& f) {
    const QPointF at(f.title.left() - f.size * 0.55, f.title.top() + f.size * 0.12);
    const double s = f.size * 0.9;
    QPainterPath p = placed(shapes::burst(12), at, s);
    QPainterPath core;
    core.addEllipse(at, s * 0.3, s * 0.3);
    // Subtracting the disc and then uniting it back leaves one path that covers the whole burst
    // and the whole disc.
    return {ornament(f, 0, p.subtracted(core).united(core), accent(f, 0), Idle::Spin)};
}

// Pennants on a string above the title.
Pieces flags(const OrnamentFrame& f) {
    Pieces out;
    const int n = 7;
    const double left = f.title.left() - f.size * 0.2, right = f.title.right() + f.size * 0.2;
    // Seven pennants share the width, which runs from 0.2 of the size beyond each end of the
    // title.
    const double top = f.title.top() - f.size * 0.42, sag = f.size * 0.12, w = (right - left) / n;
    QPainterPath string(QPointF(left, top));
    // The control point sits midway across and 2 × sag down, so the curve's lowest point hangs
    // `sag` below `top`.
    string.quadTo(QPointF((left + right) / 2, top + 2 * sag), QPointF(right, top));
    // The string takes index 0 and grows out from its left end. The pennants follow with indexes 1
    // to 7, entering after it at 2-frame steps.
    CaptionPiece line = ornament(f, 0, as_outline(string, std::max(2.0, f.size * 0.025)), f.look.outline, Idle::None);
    line.entrance = Entrance::Grow;
    line.pivot = {left, top};
    out.push_back(line);
    for (int i = 0; i < n; ++i) {
        // Because the control point is midway across, x runs linearly with t, so each pennant's t
        // matches its x and 4 × sag × t × (1 − t) puts it on the curve. The middle pennant, at t =
        // 0.5, hangs exactly `sag` below `top`.
        const double t = (i + 0.5) / n, x = left + (i + 0.5) * w;
        // On the string's curve (a quadratic whose middle sags by `sag`).
        const double y = top + 2 * sag * 2 * t * (1 - t);
        QPainterPath p;
        p.moveTo(x - w * 0.38, y);
        p.lineTo(x + w * 0.38, y);
        p.lineTo(x, y + w * 0.75);
        p.closeSubpath();
        // The colour uses i rather than the piece index, so the first pennant takes the first
        // accent.
        CaptionPiece flag = ornament(f, i + 1, p, accent(f, i), Idle::Sway);
        flag.pivot = {x, y};
        out.push_back(flag);
    }
    return out;
}

} // namespace

std::vector<CaptionPiece> ornament_pieces(const std::string& kind, const OrnamentFrame& f) {
    // leaves and maple share one builder and differ only in shape and size.
    static const std::map<std::string, std::function<Pieces(const OrnamentFrame&)>> kinds{
        {"hearts", hearts},
        {"stars", stars},
        {"sparkles", sparkles},
        {"leaves", [](const OrnamentFrame& o) { return leaves(o, shapes::leaf(), o.size * 0.42); }},
        {"maple", [](const OrnamentFrame& o) { return leaves(o, shapes::maple_leaf(), o.size * 0.46); }},
        {"snow", snow},
        {"petals", petals},
        {"rule", rule},
        {"banner", banner},
        {"dots", dots},
        {"lanterns", lanterns},
        {"cap", cap},
        {"balloons", balloons},
        {"sun", sun},
        {"flags", flags},
    };
    // An empty kind means no ornaments and skips the accent check. Otherwise an unknown name
    // throws, and so does an empty accent list, before accent() could take an index modulo zero.
    if (kind.empty())
        return {};
    const auto found = kinds.find(kind);
    if (found == kinds.end())
        throw std::runtime_error("\"ornament\" " + kind + " is not a known ornament");
    if (f.accents.empty())
        throw std::runtime_error("ornament " + kind + " needs at least one \"accent\" colour");
    return found->second(f);
}

} // namespace velmora::effectbuild
