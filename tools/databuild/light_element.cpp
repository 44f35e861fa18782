/*
 * Builds a light band that crosses an area once, as one shape layer: a rectangle whose horizontal
 * gradient is clear at both edges and peaks at `alpha` in the middle. Its group's position keys
 * slide it from left to right, and a held rotation tilts it. A mask in the named outline at the
 * element's size clips it, and the layer shows only during the sweep frames.
 */
#include "light_element.h"

#include <cmath>

#include "element_motion.h"
#include "lottie_shapes.h"
#include "outline_shapes.h"

namespace velmora::databuild {

int add_light(ElementContext& c, const json& e) {
    const std::vector<double> size = e.at("size").get<std::vector<double>>();
    const std::vector<double> sweep = e.at("sweep").get<std::vector<double>>();
    const double w = size.at(0), h = size.at(1);
    const double band = e.value("band", 160.0), angle = e.value("angle", 20.0), alpha = e.value("alpha", 0.45);
    const Colour colour = Colour::from_hex(e.value("colour", std::string("#ffffff")));
    // The band is tall enough to cross the whole area at its slant, and travels from wholly
    // left of it to wholly right of it.
    const double reach = std::hypot(w, h);
    // For size [400, 300], band 160 and angle 20: 200 + 160 + 300 × tan 20° / 2 ≈ 414.6, so the
    // band's centre runs from −414.6 to 414.6 about the layer's origin.
    const double travel = w / 2 + band + h * std::tan(std::abs(angle) * 3.14159265358979 / 180) / 2;
    GroupTransform g;
    g.position = {{sweep.at(0), {-travel, 0}, Ease::Smooth}, {sweep.at(1), {travel, 0}}};
    g.rotation = {{0, {angle}, Ease::Hold}};
    const json shine = group({rect_shape(band, reach, 0),
                              gradient_fill({{0, colour, 0}, {0.5, colour, alpha}, {1, colour, 0}}, {-band / 2, 0}, {band / 2, 0})},
                             g);
    LayerTransform t = motion_of(e);
    t.opacity = opacity_of(e);
    json layer = shape_layer("light", {shine}, t);
    add_mask(layer, mask(static_mask_path(named_outline(e.value("outline", std::string("rect")), w, h, {0, 0}))));
    layer["ip"] = sweep.at(0);
    layer["op"] = sweep.at(1);
    return c.movie.add_layer(std::move(layer), parent_of(c, e));
}

} // namespace velmora::databuild
