#include "vignette_element.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "colour.h"
#include "element_motion.h"
#include "embedded_png.h"
#include "lottie_shapes.h"
#include "shaded_picture.h"

namespace velmora::databuild {
namespace {

const Colour kDark{0.01, 0.01, 0.03};
// The gradient is round, squeezed to the frame's shape, clear out to this fraction of its radius.
constexpr double kClearStop = 0.55;
constexpr double kRadius = kCanvasW * 0.85;
constexpr double kSqueeze = 56.25;   // percent, height against width

double darkness_at(double t, double alpha) {
    return alpha * std::clamp((t - kClearStop) / (1 - kClearStop), 0.0, 1.0);
}

int add_vignette_shape(ElementContext& c, const json& e, double alpha) {
    LayerTransform t;
    t.position = {{0, {kCanvasW / 2.0, kCanvasH / 2.0}, Ease::Hold}};
    t.scale = {{0, {100, kSqueeze}, Ease::Hold}};
    t.opacity = opacity_of(e);
    // The middle of the gradient is clear: a hole there (filled even-odd) spares the renderer
    // two thirds of the frame's pixels.
    const double hole = 2 * kRadius * (kClearStop - 0.01);
    json shape = group({rect_shape(kCanvasW * 1.2, kCanvasW * 1.2, 0), ellipse_shape(hole, hole, 0, 0),
                        gradient_fill({{0, kDark, 0}, {kClearStop, kDark, 0}, {1, kDark, alpha}}, {0, 0},
                                      {kRadius, 0}, true, true)});
    return c.movie.add_layer(shape_layer("vignette", {shape}, t));
}

int add_vignette_picture(ElementContext& c, const json& e, double alpha) {
    // A pixel's distance from the middle is taken as on the circle before it was squeezed.
    const QImage picture = shaded_picture(QSize(int(kCanvasW), int(kCanvasH)), kDark, [&](double x, double y) {
        return darkness_at(std::hypot(x - kCanvasW / 2.0, (y - kCanvasH / 2.0) / (kSqueeze / 100)) / kRadius, alpha);
    });
    const std::string id = add_embedded_png(c.movie, "vignette", picture);
    LayerTransform t;
    t.opacity = opacity_of(e);
    return c.movie.add_layer(image_layer("vignette", id, t));
}

} // namespace

int add_vignette(ElementContext& c, const json& e) {
    const double alpha = std::clamp(e.value("alpha", 0.45), 0.0, 1.0);
    return c.embeds_pictures ? add_vignette_picture(c, e, alpha) : add_vignette_shape(c, e, alpha);
}

} // namespace velmora::databuild
