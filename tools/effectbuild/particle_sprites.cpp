/*
 * Draws one particle of a particle effect at one frame. draw_sprite picks a drawing function by
 * Sprite and brackets it in a painter save and restore, so each function may translate, rotate,
 * scale and set pens and brushes freely. Most shapes are drawn in the particle's own unit space:
 * moved to the pose's centre, turned by its angle and scaled by its size, with flip mirroring or
 * narrowing flat pieces. Every colour passes through with_alpha, so the pose's alpha scales
 * whatever alpha the colour already has.
 */
#include "particle_sprites.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

#include "shape_paths.h"

namespace velmora::effectbuild {
namespace {

// Multiplies the colour's own alpha rather than replacing it, after clamping the factor to 0 .. 1:
// a colour at alpha 0.5 asked for 0.6 comes out at 0.3.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)) * c.alphaF());
    return c;
}

// A soft round glow of `radius` whose middle has `alpha`.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour, double alpha) {
    // Below a pixel across, or with no alpha, the glow would not show, so nothing is drawn.
    if (radius <= 0.5 || alpha <= 0)
        return;
    QRadialGradient g(centre, radius);
    g.setColorAt(0, with_alpha(colour, alpha));
    g.setColorAt(0.35, with_alpha(colour, alpha * 0.45));
    g.setColorAt(1, with_alpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void petal(QPainter& p, const SpritePose& s) {
    p.translate(s.centre);
    p.rotate(s.angle);
    // Scales the unit path to `size` pixels; a negative flip mirrors it, and a flip near 0 leaves
    // an edge-on sliver.
    p.scale(s.size * s.flip, s.size);
    QRadialGradient g(QPointF(0, -0.2), 0.75);
    g.setColorAt(0, with_alpha(s.colour.lighter(118), s.alpha));
    g.setColorAt(0.7, with_alpha(s.colour, s.alpha));
    g.setColorAt(1, with_alpha(s.colour.darker(112), s.alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shapes::petal());
    // The turned-over side of a petal is a shade darker.
    if (s.flip < 0)
        p.fillPath(shapes::petal(), with_alpha(QColor(120, 40, 70), s.alpha * 0.12));
}

void snow(QPainter& p, const SpritePose& s) {
    // Only every fourth variant at 18 px or more is a crystal; the rest are soft dots of radius
    // size / 2.
    if (s.variant % 4 != 0 || s.size < 18) {
        glow(p, s.centre, s.size / 2, s.colour, s.alpha);
        return;
    }
    glow(p, s.centre, s.size * 0.45, s.colour, s.alpha * 0.35);
    p.translate(s.centre);
    p.rotate(s.angle);
    p.scale(s.size, s.size);
    // The pen width is in unit space, so it grows with the crystal: 0.055 at 24 px is about 1.3
    // px.
    QPen pen(with_alpha(s.colour, s.alpha * 0.95), 0.055, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shapes::snow_crystal());
}

// A soft ray of light: an ellipse `length` long and `width` wide, bright in the middle.
void ray(QPainter& p, QPointF centre, double length, double width, double angle, const QColor& colour, double alpha) {
    // Save and restore keep each ray's transform from adding to the next one, since glint draws
    // four in a row.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.scale(length / 2, width / 2);
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, with_alpha(Qt::white, alpha));
    g.setColorAt(0.25, with_alpha(colour, alpha * 0.7));
    g.setColorAt(1, with_alpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

// A twinkle: a soft glow, two long rays across and two short ones between them.
void glint(QPainter& p, const SpritePose& s) {
    glow(p, s.centre, s.size * 0.3, s.colour, s.alpha * 0.7);
    // Rays stay at least 2 px thick: at size 40 this is 2, and at size 100 it is 4.5.
    const double thin = std::max(2.0, s.size * 0.045);
    ray(p, s.centre, s.size, thin, s.angle, s.colour, s.alpha);
    ray(p, s.centre, s.size, thin, s.angle + 90, s.colour, s.alpha);
    ray(p, s.centre, s.size * 0.45, thin * 0.8, s.angle + 45, s.colour, s.alpha * 0.75);
    ray(p, s.centre, s.size * 0.45, thin * 0.8, s.angle - 45, s.colour, s.alpha * 0.75);
    glow(p, s.centre, s.size * 0.07, Qt::white, s.alpha);
}

void heart(QPainter& p, const SpritePose& s) {
    glow(p, s.centre, s.size * 0.75, s.colour, s.alpha * 0.18);
    p.translate(s.centre);
    p.rotate(s.angle);
    p.scale(s.size * s.flip, s.size);
    QRadialGradient g(QPointF(-0.16, -0.2), 0.75);
    g.setColorAt(0, with_alpha(s.colour.lighter(150), s.alpha));
    g.setColorAt(0.45, with_alpha(s.colour, s.alpha));
    g.setColorAt(1, with_alpha(s.colour.darker(125), s.alpha));
    p.setPen(QPen(with_alpha(Qt::white, s.alpha * 0.55), 0.035));
    p.setBrush(g);
    p.drawPath(shapes::heart());
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(Qt::white, s.alpha * 0.55));
    p.drawEllipse(QPointF(-0.24, -0.22), 0.09, 0.06);
}

void bokeh(QPainter& p, const SpritePose& s) {
    const double r = s.size / 2;
    QRadialGradient g(s.centre, r);
    // The disc is dimmer inside and brightest in a lighter ring near 0.92 of the radius, then
    // fades to nothing at the edge.
    g.setColorAt(0, with_alpha(s.colour, s.alpha * 0.55));
    g.setColorAt(0.78, with_alpha(s.colour, s.alpha * 0.68));
    g.setColorAt(0.92, with_alpha(s.colour.lighter(115), s.alpha * 0.95));
    g.setColorAt(1, with_alpha(s.colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(s.centre, r, r);
}

void bubble(QPainter& p, const SpritePose& s) {
    const double r = s.size / 2;
    QRadialGradient body(s.centre, r);
    body.setColorAt(0, with_alpha(Qt::white, s.alpha * 0.04));
    body.setColorAt(0.82, with_alpha(s.colour, s.alpha * 0.12));
    body.setColorAt(0.96, with_alpha(Qt::white, s.alpha * 0.5));
    body.setColorAt(1, with_alpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(s.centre, r, r);
    // A thin film shows every colour round its rim.
    QConicalGradient rim(s.centre, s.angle);
    // The first hue is repeated at the end so the conical gradient meets itself without a seam at
    // its start angle.
    const QColor hues[] = {QColor(120, 230, 255), QColor(255, 140, 230), QColor(255, 235, 130), QColor(140, 255, 190),
                           QColor(120, 230, 255)};
    for (int i = 0; i < 5; ++i)
        rim.setColorAt(i / 4.0, with_alpha(hues[i], s.alpha * 0.5));
    p.setPen(QPen(QBrush(rim), std::max(1.2, r * 0.06)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(s.centre, r * 0.95, r * 0.95);
    // The shine sits up and left of the centre, turned so its long axis runs along that diagonal;
    // draw_sprite's restore undoes this transform.
    p.translate(s.centre + QPointF(-0.38 * r, -0.38 * r));
    p.rotate(-45);
    QRadialGradient shine(QPointF(0, 0), r * 0.22);
    shine.setColorAt(0, with_alpha(Qt::white, s.alpha * 0.9));
    shine.setColorAt(1, with_alpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(0, 0), r * 0.24, r * 0.13);
}

void confetti(QPainter& p, const SpritePose& s) {
    p.translate(s.centre);
    p.rotate(s.angle);
    const QColor face = s.flip < 0 ? s.colour.darker(135) : s.colour;
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(face, s.alpha));
    // The piece narrows as it turns over but never below 0.12 of its size: at size 20 and flip
    // 0.05 it is still 2.4 px high.
    const double w = s.size, h = s.size * std::max(0.12, std::abs(s.flip));
    // A variant divisible by 3 is a round dot; the others are strips.
    if (s.variant % 3 == 0)
        p.drawEllipse(QPointF(0, 0), w * 0.32, h * 0.32);
    else
        p.drawRect(QRectF(-w / 2, -h * 0.22, w, h * 0.44));
}

} // namespace

Sprite sprite_named(const std::string& name) {
    static const std::pair<const char*, Sprite> names[] = {
        {"petal", Sprite::Petal}, {"snow", Sprite::Snow},     {"glint", Sprite::Glint},       {"heart", Sprite::Heart},
        {"bokeh", Sprite::Bokeh}, {"bubble", Sprite::Bubble}, {"confetti", Sprite::Confetti},
    };
    for (const auto& [n, sprite] : names)
        if (name == n)
            return sprite;
    throw std::runtime_error("\"sprite\" " + name + " is not a known sprite");
}

void draw_sprite(QPainter& painter, Sprite sprite, const SpritePose& pose) {
    // Invisible or sub-pixel particles are skipped before the painter state is saved.
    if (pose.alpha <= 0.002 || pose.size <= 0.5)
        return;
    // The sprite functions change transform, pen and brush without undoing them; the restore hands
    // the caller back its own state.
    painter.save();
    switch (sprite) {
    case Sprite::Petal: petal(painter, pose); break;
    case Sprite::Snow: snow(painter, pose); break;
    case Sprite::Glint: glint(painter, pose); break;
    case Sprite::Heart: heart(painter, pose); break;
    case Sprite::Bokeh: bokeh(painter, pose); break;
    case Sprite::Bubble: bubble(painter, pose); break;
    case Sprite::Confetti: confetti(painter, pose); break;
    }
    painter.restore();
}

} // namespace velmora::effectbuild
