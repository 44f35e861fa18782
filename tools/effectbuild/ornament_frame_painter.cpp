/*
 * Draws a gold ornamental frame that appears stroke by stroke and then sparkles. The constructor
 * builds every stroke once: the corner scroll pieces and their mirror images, six straight rules
 * and a medallion, each with its path length and a start time given as a fraction of draw_frames.
 * paint shows each stroke up to a growing length by means of a dash pattern, fades in dots near
 * the end of the drawing, and afterwards runs glints along chosen strokes. The glints pick their
 * strokes by position in strokes_, so the order in which the constructor appends paths must be
 * kept.
 */
#include "ornament_frame_painter.h"

#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include "particle_sprites.h"
#include "shape_paths.h"

namespace velmora::effectbuild {
namespace {

// The gap, in pixels, between the frame's edges and the outer rule.
constexpr double kMargin = 54;

// The scroll of the top-left corner; the right one is its mirror image.
std::vector<QPainterPath> corner_scroll() {
    // The coordinates are pixels from the top-left corner. The two curls, and the two leaves, are
    // each other's images across the corner's diagonal (x and y swapped). Each leaf begins on a
    // point of a curl: (180, 175) on the first, (175, 180) on the second.
    std::vector<QPainterPath> out;
    QPainterPath outer;
    outer.moveTo(kMargin, 330);
    outer.lineTo(kMargin, 130);
    outer.cubicTo(kMargin, 80, 80, kMargin, 130, kMargin);
    outer.lineTo(330, kMargin);
    out.push_back(outer);
    QPainterPath curl;
    curl.moveTo(kMargin + 16, 250);
    curl.cubicTo(kMargin + 16, 150, 100, 110, 150, 110);
    curl.cubicTo(200, 110, 215, 160, 180, 175);
    curl.cubicTo(150, 188, 130, 160, 145, 145);
    curl.cubicTo(155, 135, 170, 140, 168, 152);
    out.push_back(curl);
    QPainterPath curl2;
    curl2.moveTo(250, kMargin + 16);
    curl2.cubicTo(150, kMargin + 16, 110, 100, 110, 150);
    curl2.cubicTo(110, 200, 160, 215, 175, 180);
    curl2.cubicTo(188, 150, 160, 130, 145, 145);
    out.push_back(curl2);
    QPainterPath leaf_a;
    leaf_a.moveTo(180, 175);
    leaf_a.cubicTo(230, 190, 260, 170, 290, 130);
    leaf_a.cubicTo(250, 140, 215, 150, 180, 175);
    out.push_back(leaf_a);
    QPainterPath leaf_b;
    leaf_b.moveTo(175, 180);
    leaf_b.cubicTo(190, 230, 170, 260, 130, 290);
    leaf_b.cubicTo(140, 250, 150, 215, 175, 180);
    out.push_back(leaf_b);
    return out;
}

QPainterPath mirrored(const QPainterPath& path) {
    // Maps x to kFrameWidth - x and leaves y alone, so a point at x = 54 lands 54 px from the
    // right edge.
    return QTransform(-1, 0, 0, 1, kFrameWidth, 0).map(path);
}

QPainterPath line(QPointF a, QPointF b) {
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

// Smoothstep: 0.25 gives 0.15625 and 0.5 gives 0.5, with flat ends at 0 and 1.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

OrnamentFramePainter::OrnamentFramePainter(const PictureEffectSource& source) : frames_(source.frames) {
    const SourceValues v(source.params, "params");
    colour_ = v.colour("colour");
    light_ = v.colour("light");
    width_ = v.number("width", 3);
    // Between 5 frames and the whole effect; 45 by default.
    draw_frames_ = v.integer("draw_frames", 5, source.frames, 45);
    std::vector<std::pair<QPainterPath, double>> paths;
    for (const QPainterPath& p : corner_scroll()) {
        // Scroll pieces start at 0, so they begin on the first frame.
        paths.emplace_back(p, 0.0);
        paths.emplace_back(mirrored(p), 0.0);
    }
    // The rules follow the corners out to the middle of the top and down the sides.
    const double top = kMargin, inner = kMargin + 12;
    // The rules start later, at 0.35 and 0.45 of the drawing time. The inner rule lies 12 px below
    // the top rule and stops 60 px from the middle instead of 70.
    paths.emplace_back(line({330, top}, {kFrameWidth / 2.0 - 70, top}), 0.35);
    paths.emplace_back(line({kFrameWidth - 330.0, top}, {kFrameWidth / 2.0 + 70, top}), 0.35);
    paths.emplace_back(line({360, inner}, {kFrameWidth / 2.0 - 60, inner}), 0.45);
    paths.emplace_back(line({kFrameWidth - 360.0, inner}, {kFrameWidth / 2.0 + 60, inner}), 0.45);
    paths.emplace_back(line({kMargin, 330}, {kMargin, 900}), 0.35);
    paths.emplace_back(line({kFrameWidth - kMargin, 330}, {kFrameWidth - kMargin, 900}), 0.35);
    QPainterPath medallion = shapes::diamond();
    // The diamond is scaled 70 by 56 and then moved to the middle of the top rule, 4 px down.
    medallion = QTransform::fromTranslate(kFrameWidth / 2.0, top + 4).scale(70, 56).map(medallion);
    paths.emplace_back(medallion, 0.7);
    for (const auto& [path, start] : paths)
        strokes_.push_back({path, path.length(), start});
    for (const double x : {kFrameWidth / 2.0 - 96, kFrameWidth / 2.0 + 96, 168.0, kFrameWidth - 168.0})
        dots_.push_back({x, x > 400 && x < kFrameWidth - 400 ? top : 152.0});
}

void OrnamentFramePainter::paint(QPainter& painter, int frame) const {
    // drawn is the fraction of the drawing time that has passed; it goes above 1 once the frame is
    // fully drawn.
    const double drawn = double(frame) / draw_frames_;
    // The gradient alternates between colour and light across seven stops, running diagonally over
    // the frame.
    QLinearGradient gold(0, 0, kFrameWidth, kFrameHeight * 0.6);
    for (int i = 0; i <= 6; ++i)
        gold.setColorAt(i / 6.0, i % 2 ? light_ : colour_);
    for (const Stroke& s : strokes_) {
        // Each stroke is drawn on from its start to its end over the rest of the drawing time.
        const double part = smooth((drawn - s.start) / (1 - s.start));
        if (part <= 0)
            continue;
        const double shown = part * s.length;
        // The shadow is drawn first, 2 px wider and offset by (2, 2), so the gold lies on top of
        // it.
        for (const bool shadow : {true, false}) {
            QPen pen(shadow ? QBrush(QColor(40, 24, 8, 110)) : QBrush(gold), shadow ? width_ + 2 : width_);
            pen.setCapStyle(Qt::RoundCap);
            if (part < 1)
                pen.setDashPattern({shown / pen.widthF(), (s.length + 10) / pen.widthF()});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shadow ? s.path.translated(2, 2) : s.path);
        }
    }
    // The dots fade in over the last fifth of the drawing; at drawn 0.9 their alpha is 115.
    const double dots = smooth((drawn - 0.8) / 0.2);
    for (const QPointF& d : dots_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(light_.red(), light_.green(), light_.blue(), int(230 * dots)));
        painter.drawEllipse(d, 5.0, 5.0);
    }
    // Once drawn, a glint runs along the top rule and down the sides.
    if (drawn > 1) {
        // After drawing, run goes from 0 to 1 every 40 frames, and sin(run * pi) fades each pass
        // in and out; 20 frames into a pass, alpha is 1.
        const double run = std::fmod((frame - draw_frames_) / 40.0, 1.0);
        // Given the order of appending, size - 3 and size - 2 are the left and right side rules.
        for (const Stroke* s : {&strokes_[std::size_t(strokes_.size() - 3)], &strokes_[std::size_t(strokes_.size() - 2)]}) {
            SpritePose pose;
            pose.centre = s->path.pointAtPercent(run);
            pose.size = 46;
            pose.alpha = std::sin(run * 3.14159);
            pose.colour = light_;
            draw_sprite(painter, Sprite::Glint, pose);
        }
        SpritePose top;
        // strokes_[0] is the unmirrored outer corner path. Following it from 1 back to 0 carries
        // the glint along the top, round the corner and down.
        top.centre = strokes_[0].path.pointAtPercent(1.0 - run);
        top.size = 40;
        top.alpha = std::sin(run * 3.14159);
        top.colour = light_;
        draw_sprite(painter, Sprite::Glint, top);
    }
}

} // namespace velmora::effectbuild
