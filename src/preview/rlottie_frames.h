#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <string>

namespace rlottie {
class Animation;
}

struct LOTLayerNode;
struct LOTNode;

namespace velmora {

// An animation from Lottie JSON; null when rlottie refuses it. Loaded without rlottie's model
// cache: pictures are rewritten on disk between loads of the same movie, and a cached model
// would show the old ones.
std::unique_ptr<rlottie::Animation> animation_from_json(const std::string& json);

// Renders `frame` over the whole of `target` (Format_ARGB32_Premultiplied), which rlottie clears.
void render_animation(rlottie::Animation& animation, int frame, QImage& target);

// The picture node among a render-tree layer's own nodes; null when it shows none.
const LOTNode* picture_node(const LOTLayerNode& layer);
// A picture node's placement: its picture's pixels to frame pixels.
QTransform placement_of(const LOTNode& picture);

// Everything a render-tree layer may paint, in frame pixels: its shapes' outlines widened by half
// a stroke and a pixel of antialiasing, its pictures, and its visible sublayers'. Masks and
// mattes only take away, so they are left out.
// Only the render tree of an animation that is never drawn may be read this way: drawing hands
// a shape's outline to rlottie's rasterizer threads, which free it, while the render tree goes
// on pointing at it for as long as the shape does not change. Read the tree of a second
// instance of the movie (the measured twin) instead.
QRectF reach_of(const LOTLayerNode& layer);
// What one node of a layer may paint, in the same terms.
QRectF reach_of(const LOTNode& node);
// The whole pixels of a frame of `size` that a render tree may paint (reach_of), a pixel to spare.
QRect reach_on_frame(const LOTLayerNode& tree, QSize size);

} // namespace velmora
