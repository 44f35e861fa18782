#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace velmora::effectbuild {

// The look of one particle of a particle effect.
enum class Sprite { Petal, Snow, Glint, Heart, Bokeh, Bubble, Confetti };

// Reads a sprite's name from a source ("petal", "snow", ...); throws std::runtime_error.
Sprite sprite_named(const std::string& name);

// One particle as it is drawn at one frame.
struct SpritePose {
    QPointF centre;
    double size = 0;       // across, in pixels
    double angle = 0;      // degrees
    double flip = 1;       // -1 .. 1: a flat particle turning over (its width times this)
    double alpha = 1;
    QColor colour;
    int variant = 0;       // a particle's own choice among a sprite's shapes
};

void draw_sprite(QPainter& painter, Sprite sprite, const SpritePose& pose);

} // namespace velmora::effectbuild
