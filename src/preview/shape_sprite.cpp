#include "preview/shape_sprite.h"

#include "preview/rlottie_frames.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <rlottie.h>
#include <rlottiecommon.h>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// How far a stroke's corners may reach past the outline beyond what reach_of allows (half the
// stroke): a mitred corner reaches out to half the width times the miter limit.
double corner_reach(const LOTLayerNode& layer) {
    double reach = 0;
    for (std::size_t i = 0; i < layer.mNodeList.size; ++i) {
        const LOTNode& node = *layer.mNodeList.ptr[i];
        if (node.mStroke.enable)
            reach = std::max(reach, node.mStroke.width / 2.0 * (std::max(node.mStroke.miterLimit, 1.0f) - 1));
    }
    for (std::size_t i = 0; i < layer.mLayerList.size; ++i)
        reach = std::max(reach, corner_reach(*layer.mLayerList.ptr[i]));
    return reach;
}

Json still(Json value) {
    return Json{{"a", 0}, {"k", std::move(value)}};
}

// Drawing a layer apart pays when rlottie would fill its pixels this many times over on average.
constexpr double kOverdrawWorthDrawingApart = 3;

double area(const QRectF& rect) {
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

// The pixels rlottie fills for the layer's shapes, each shape by the bounds of its outline.
double filled_area(const LOTLayerNode& layer) {
    double filled = 0;
    for (std::size_t i = 0; i < layer.mNodeList.size; ++i)
        filled += area(reach_of(*layer.mNodeList.ptr[i]));
    for (std::size_t i = 0; i < layer.mLayerList.size; ++i)
        if (layer.mLayerList.ptr[i]->mVisible)
            filled += filled_area(*layer.mLayerList.ptr[i]);
    return filled;
}

// The layer at rest as rlottie lays it out, read from an instance that is never drawn (see
// reach_of) at the movie's own size, where frame pixels are the layer's own units.
struct AtRest {
    std::unique_ptr<rlottie::Animation> animation;
    const LOTLayerNode* tree = nullptr;   // null when rlottie refuses the movie
};

AtRest laid_out(const std::string& layer_at_rest) {
    AtRest at_rest{animation_from_json(layer_at_rest)};
    if (at_rest.animation) {
        std::size_t width = 0, height = 0;
        at_rest.animation->size(width, height);
        at_rest.tree = at_rest.animation->renderTree(0, width, height);
    }
    return at_rest;
}

// The movie's frame 0 over an opaque backing of `colour`; null when rlottie refuses the movie.
// rlottie blends a faint shape over opaque pixels a little darker than over clear ones (its
// 8-bit rounding), and a soft shadow's rings are faint: drawn over clear pixels, a shadow of
// 25 % came out 3 % lighter than rlottie draws it in the scene.
// `at_rest`: the transform of a layer at rest, which the backing takes.
QImage rendered_over(Json movie, const Json& at_rest, const char* colour) {
    movie["layers"].push_back(Json{{"ddd", 0}, {"ind", 2}, {"ty", 1}, {"nm", "backing"}, {"sr", 1}, {"ks", at_rest},
                                   {"ao", 0}, {"sw", movie["w"]}, {"sh", movie["h"]}, {"sc", colour},
                                   {"ip", movie["ip"]}, {"op", movie["op"]}, {"st", 0}, {"bm", 0}});
    const std::unique_ptr<rlottie::Animation> animation =
        animation_from_json(movie.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!animation)
        return {};
    QImage image(movie["w"].get<int>(), movie["h"].get<int>(), QImage::Format_ARGB32_Premultiplied);
    render_animation(*animation, 0, image);
    return image;
}

// The drawing whose blend over any opaque pixels gives what rlottie draws over them: over black
// it leaves its own (premultiplied) colour, and over white it lets through 255 less its opacity.
QImage with_opacity_between(const QImage& over_black, const QImage& over_white) {
    QImage drawing(over_black.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < drawing.height(); ++y) {
        const auto* black = reinterpret_cast<const QRgb*>(over_black.constScanLine(y));
        const auto* white = reinterpret_cast<const QRgb*>(over_white.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(drawing.scanLine(y));
        for (int x = 0; x < drawing.width(); ++x) {
            const int through = std::max({qRed(white[x]) - qRed(black[x]), qGreen(white[x]) - qGreen(black[x]),
                                          qBlue(white[x]) - qBlue(black[x]), 0});
            const int alpha = 255 - std::min(through, 255);
            out[x] = qRgba(std::min(qRed(black[x]), alpha), std::min(qGreen(black[x]), alpha),
                           std::min(qBlue(black[x]), alpha), alpha);
        }
    }
    return drawing;
}

} // namespace

bool ShapeSprite::pays_to_draw_apart(const std::string& layer_at_rest) {
    const AtRest at_rest = laid_out(layer_at_rest);
    const double bounds = at_rest.tree ? area(reach_of(*at_rest.tree)) : 0;
    return bounds > 0 && filled_area(*at_rest.tree) >= kOverdrawWorthDrawingApart * bounds;
}

std::unique_ptr<ShapeSprite> ShapeSprite::load(const std::string& layer_at_rest) {
    const AtRest at_rest = laid_out(layer_at_rest);
    if (!at_rest.tree)
        return nullptr;
    const LOTLayerNode* tree = at_rest.tree;
    if (tree->mLayerList.size != 1)
        return nullptr;   // not one layer alone
    const double corners = corner_reach(*tree);
    const QRectF bounds = reach_of(*tree).adjusted(-corners, -corners, corners, corners);
    return std::unique_ptr<ShapeSprite>(new ShapeSprite(layer_at_rest, bounds));
}

ShapeSprite::ShapeSprite(std::string layer_at_rest, QRectF bounds)
    : layer_at_rest_(std::move(layer_at_rest)), bounds_(bounds) {}

const ShapeSprite::Drawing& ShapeSprite::drawn_at(double scale) {
    if (scale != scale_ || drawing_.pixels.isNull()) {
        drawing_ = draw(scale);
        scale_ = scale;
    }
    return drawing_;
}

// The layer is scaled and moved so that the part it may paint fills a movie of its own, which
// rlottie renders at its own size: pixel for pixel.
// A pixel to spare around the bounds keeps a small drawing's antialiased edge whole.
ShapeSprite::Drawing ShapeSprite::draw(double scale) const {
    const QRect extent =
        bounds_.isEmpty()
            ? QRect()
            : QRectF(bounds_.topLeft() * scale, bounds_.size() * scale).toAlignedRect().adjusted(-1, -1, 1, 1);
    const QTransform to_layer =
        QTransform::fromTranslate(extent.left(), extent.top()) * QTransform::fromScale(1 / scale, 1 / scale);
    Drawing drawing{QImage(extent.isEmpty() ? QSize(1, 1) : extent.size(), QImage::Format_ARGB32_Premultiplied),
                    to_layer};
    drawing.pixels.fill(Qt::transparent);
    if (extent.isEmpty())
        return drawing;
    // TemplateMovie wrote it and rlottie has read it as one layer (load); were it not JSON
    // after all, the drawing stays clear.
    Json movie = Json::parse(layer_at_rest_, nullptr, false);
    if (movie.is_discarded() || !movie.contains("layers") || movie["layers"].size() != 1)
        return drawing;
    const Json at_rest = movie["layers"][0]["ks"];
    movie["w"] = extent.width();
    movie["h"] = extent.height();
    Json& transform = movie["layers"][0]["ks"];
    transform["s"] = still({100 * scale, 100 * scale, 100});
    transform["p"] = still({-extent.left(), -extent.top(), 0});
    const QImage over_black = rendered_over(movie, at_rest, "#000000");
    const QImage over_white = rendered_over(movie, at_rest, "#ffffff");
    if (!over_black.isNull() && !over_white.isNull())
        drawing.pixels = with_opacity_between(over_black, over_white);
    return drawing;
}

} // namespace velmora
