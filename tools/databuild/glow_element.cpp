/*
 * Adds a radial light in one of two forms: a vector ellipse with a radial gradient, or, where the
 * context lets elements embed pictures, a PNG shaded pixel by pixel. Both follow one strength
 * curve, full at the middle, kMiddleStrength at kMiddleStop of the radius and nothing at the rim.
 * Both take the element's motion, opacity and parent.
 */
#include "glow_element.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "colour.h"
#include "element_motion.h"
#include "embedded_png.h"
#include "lottie_shapes.h"
#include "shaded_picture.h"

namespace velmora::databuild {
namespace {

// The light's strength from its middle (0) to its rim (1), as fractions of its alpha.
constexpr double kMiddleStop = 0.45;
constexpr double kMiddleStrength = 0.35;
// Larger than the frame's diagonal, which no design needs.
constexpr int kMaxSize = 2400;

double strength_at(double t) {
    if (t >= 1)
        return 0;
    if (t <= kMiddleStop)
        return 1 + (kMiddleStrength - 1) * t / kMiddleStop;
    return kMiddleStrength * (1 - t) / (1 - kMiddleStop);
}

int add_glow_shape(ElementContext& c, const json& e, double size, const Colour& colour, double alpha) {
    LayerTransform t = motion_of(e);
    t.opacity = opacity_of(e);
    json shape = group({ellipse_shape(size, size),
                        gradient_fill({{0, colour, alpha}, {kMiddleStop, colour, alpha * kMiddleStrength}, {1, colour, 0}},
                                      {0, 0}, {size / 2, 0}, true)});
    return c.movie.add_layer(shape_layer("glow", {shape}, t), parent_of(c, e));
}

int add_glow_picture(ElementContext& c, const json& e, double size, const Colour& colour, double alpha) {
    // The size is rounded to whole pixels and bounded, since it sets the picture's width and
    // height.
    const int pixels = int(std::lround(size));
    if (pixels < 1 || pixels > kMaxSize)
        throw std::runtime_error("a glow's size runs from 1 to " + std::to_string(kMaxSize));
    const double radius = pixels / 2.0;
    const QImage picture = shaded_picture({pixels, pixels}, colour, [&](double x, double y) {
        // Distance from the picture's centre, in radii; the corners lie beyond 1 and stay fully
        // transparent.
        return alpha * strength_at(std::hypot(x - radius, y - radius) / radius);
    });
    const std::string id = add_embedded_png(c.movie, "glow", picture);
    LayerTransform t = motion_of(e);
    t.opacity = opacity_of(e);
    // The picture's middle is what "position" places.
    t.anchor = {t.anchor.at(0) + pixels / 2.0, t.anchor.at(1) + pixels / 2.0};
    return c.movie.add_layer(image_layer("glow", id, t), parent_of(c, e));
}

} // namespace

int add_glow(ElementContext& c, const json& e) {
    const double size = e.at("size").get<double>();
    const Colour colour = Colour::from_hex(e.value("colour", std::string("#ffffff")));
    // Alpha is clamped to 0 to 1 rather than rejected; it defaults to 0.5, and the colour defaults
    // to white.
    const double alpha = std::clamp(e.value("alpha", 0.5), 0.0, 1.0);
    return c.embeds_pictures ? add_glow_picture(c, e, size, colour, alpha) : add_glow_shape(c, e, size, colour, alpha);
}

} // namespace velmora::databuild
