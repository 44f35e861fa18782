/*
 * Wraps the rlottie calls the preview needs: loading a movie, rendering a frame straight into a
 * QImage's pixels, and reading a render tree to find picture nodes, their placement and the frame
 * pixels a tree may paint. reach_of(layer) unites its nodes' reaches with those of its visible
 * sublayers, recursing through them. reach_on_frame() rounds that area outward and clips it to the
 * frame.
 */
#include "preview/rlottie_frames.h"

#include <algorithm>
#include <rlottie.h>
#include <rlottiecommon.h>

namespace velmora {

std::unique_ptr<rlottie::Animation> animation_from_json(const std::string& json) {
    return rlottie::Animation::loadFromData(json, std::string(), std::string(), false);
}

void render_animation(rlottie::Animation& animation, int frame, QImage& target) {
    // The surface points at the image's own buffer with its stride, so rlottie writes the frame in
    // place without a copy.
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(target.bits()), size_t(target.width()),
                             size_t(target.height()), size_t(target.bytesPerLine()));
    animation.renderSync(size_t(frame), surface);
}

const LOTNode* picture_node(const LOTLayerNode& layer) {
    for (std::size_t i = 0; i < layer.mNodeList.size; ++i)
        if (layer.mNodeList.ptr[i]->mImageInfo.data)
            return layer.mNodeList.ptr[i];
    return nullptr;
}

QTransform placement_of(const LOTNode& picture) {
    const auto& m = picture.mImageInfo.mMatrix;
    // The matrix's m31 and m32 become the transform's translation.
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
}

namespace {

// A node's outline's bounds; a node's `ptCount` counts coordinates.
QRectF path_bounds(const decltype(LOTNode::mPath)& path) {
    float left = path.ptPtr[0], right = left, top = path.ptPtr[1], bottom = top;
    // Starts from the first x, y pair and takes each further pair; the i + 1 bound skips a
    // trailing odd coordinate.
    for (std::size_t i = 2; i + 1 < path.ptCount; i += 2) {
        left = std::min(left, path.ptPtr[i]);
        right = std::max(right, path.ptPtr[i]);
        top = std::min(top, path.ptPtr[i + 1]);
        bottom = std::max(bottom, path.ptPtr[i + 1]);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

QRectF reach_of(const LOTNode& node) {
    // A picture node's outline is not kept up to date in the render tree; its placement is.
    if (node.mImageInfo.data)
        return placement_of(node).mapRect(QRectF(0, 0, node.mImageInfo.width, node.mImageInfo.height)).adjusted(-1, -1, 1, 1);
    if (node.mPath.ptCount < 2)
        return {};
    // For example, a stroke 6 wide gives a margin of 4: 3 for half the stroke and 1 for
    // antialiasing.
    const double margin = 1 + (node.mStroke.enable ? node.mStroke.width / 2 : 0);
    return path_bounds(node.mPath).adjusted(-margin, -margin, margin, margin);
}

QRectF reach_of(const LOTLayerNode& layer) {
    QRectF reach;
    for (std::size_t i = 0; i < layer.mNodeList.size; ++i)
        reach |= reach_of(*layer.mNodeList.ptr[i]);
    for (std::size_t i = 0; i < layer.mLayerList.size; ++i)
        if (layer.mLayerList.ptr[i]->mVisible)
            reach |= reach_of(*layer.mLayerList.ptr[i]);
    return reach;
}

QRect reach_on_frame(const LOTLayerNode& tree, QSize size) {
    return reach_of(tree).toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), size);
}

} // namespace velmora
