#pragma once

#include <vector>
#include <QColor>

#include "particle_sprites.h"
#include "picture_painter.h"

namespace velmora::effectbuild {

// Petals, snow, glints, hearts, bokeh, bubbles, confetti: a steady population of particles,
// each born at its own frame, moving as its motion says and fading in and out over its life.
// Every particle's course is a function of its age, so any frame can be drawn on its own and
// the frames do not depend on the order they are drawn in.
//
// Settings ("params"): sprite; count (particles alive at a time, on average); size [px];
// life [frames]; motion "fall" | "rise" | "drift" | "still"; speed [px per frame]; direction
// [degrees, drift only, 0 = right, 90 = down]; tilt [degrees, how a particle is turned at
// birth]; start_y [fraction of the height, where fall
// and rise begin]; sway [px] and sway_period [frames]; spin [degrees per frame];
// flutter_period [frames for a flat particle to turn over]; opacity; colours; centre_gap
// (0 .. 1, how much particles keep away from the middle of the picture); twinkle (true:
// each particle swells and shrinks once over its life).
class ParticlePainter : public PicturePainter {
public:
    explicit ParticlePainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;

    struct Particle {
        double birth, life;
        QPointF start, velocity;
        double size, sway, sway_period, phase, spin, angle, flutter_period, opacity;
        QColor colour;
        int variant;
        bool twinkle;
    };

private:
    Sprite sprite_;
    std::vector<Particle> particles_;
};

} // namespace velmora::effectbuild
