/*
 * Adds a null "stage" layer centred on the 1920 by 1080 frame. Whatever is parented to it follows
 * this layer off screen in the movie's last frames. The style picks which transform channel moves
 * and its ease, and the returned index is the parent for later layers.
 */
#include "stage_exit.h"

#include <stdexcept>

namespace velmora::databuild {

int add_stage(Movie& movie, const json& exit) {
    constexpr double kW = 1920, kH = 1080;
    const std::string style = exit.at("style").get<std::string>();
    // The exit ends on the last frame. For example, a 250-frame movie with 30 exit frames animates
    // from frame 219 to 249 and holds still before that.
    const double end = movie.frames() - 1, start = end - exit.at("frames").get<double>();
    LayerTransform t;
    t.anchor = {kW / 2, kH / 2};
    t.position = {{0, {kW / 2, kH / 2}, Ease::Hold}};
    // Replaces the channel with just two keys, from start to end.
    auto leave = [&](std::vector<Keyframe>& keys, std::vector<double> from, std::vector<double> to, Ease ease) {
        keys = {{start, std::move(from), ease}, {end, std::move(to)}};
    };
    if (style == "zoom")
        leave(t.scale, {100, 100}, {240, 240}, Ease::In);
    else if (style == "recede")
        leave(t.scale, {100, 100}, {62, 62}, Ease::Smooth);
    else if (style == "drop") {
        leave(t.position, {kW / 2, kH / 2}, {kW / 2, kH / 2 + 1250}, Ease::In);
        leave(t.rotation, {0}, {7}, Ease::In);
    } else if (style == "rise")
        leave(t.position, {kW / 2, kH / 2}, {kW / 2, kH / 2 - 1250}, Ease::In);
    else if (style == "slide")
        leave(t.position, {kW / 2, kH / 2}, {kW / 2 - 2100, kH / 2}, Ease::Smooth);
    else
        throw std::runtime_error("unknown exit style " + style);
    return movie.add_layer(null_layer("stage", t));
}

} // namespace velmora::databuild
