/*
 * Keeps a rendered frame and redraws it only when the render tree differs from the one it was
 * drawn from. TreeBytes serializes a tree into a byte vector, layer by layer in order: visibility,
 * opacity, matte, masks, clip path, nodes and sublayers. draw() compares the asked tree's bytes
 * with the drawn tree's. It renders only when they differ, the size changed or the animation is
 * another one.
 */
#include "preview/scene_canvas.h"

#include "preview/rlottie_frames.h"

#include <rlottie.h>
#include <rlottiecommon.h>

namespace velmora {
namespace {

// Everything of a render tree that decides the pixels, as bytes: equal bytes, equal drawings.
// Layers that do not show are written whole too: a matte's source need not be visible itself.
class TreeBytes {
public:
    // Clearing here lets the same vector be refilled frame after frame without reallocating.
    explicit TreeBytes(std::vector<unsigned char>& bytes) : bytes_(bytes) { bytes_.clear(); }

    void layer(const LOTLayerNode& layer) {
        value(layer.mVisible);
        value(layer.mAlpha);
        value(layer.mMatte);
        value(layer.mMaskList.size);
        for (std::size_t i = 0; i < layer.mMaskList.size; ++i) {
            const LOTMask& mask = layer.mMaskList.ptr[i];
            // The mask's point count is doubled so the byte count covers its x and y floats, while
            // clip paths and nodes pass ptCount as it is.
            path(mask.mPath, 2 * mask.mPath.ptCount);   // a mask counts points, not coordinates
            value(mask.mMode);
            value(mask.mAlpha);
        }
        path(layer.mClipPath, layer.mClipPath.ptCount);
        // Each list's count precedes its items, so items regrouped between lists change the bytes
        // even when the items themselves are equal.
        value(layer.mNodeList.size);
        for (std::size_t i = 0; i < layer.mNodeList.size; ++i)
            node(*layer.mNodeList.ptr[i]);
        value(layer.mLayerList.size);
        for (std::size_t i = 0; i < layer.mLayerList.size; ++i)
            this->layer(*layer.mLayerList.ptr[i]);
    }

private:
    void node(const LOTNode& node) {
        const auto& picture = node.mImageInfo;
        // The data pointer itself is written, not the pixels, so a different picture gives
        // different bytes.
        value(picture.data);
        if (picture.data) {
            // The picture's pixels are the animation's own and never change; its outline is not
            // kept up to date in the tree, its placement is.
            value(picture.width);
            value(picture.height);
            value(picture.mAlpha);
            value(picture.mMatrix);
            return;
        }
        path(node.mPath, node.mPath.ptCount);
        value(node.mColor);
        value(node.mBrushType);
        value(node.mFillRule);
        value(node.mStroke.enable);
        if (node.mStroke.enable) {
            value(node.mStroke.width);
            value(node.mStroke.cap);
            value(node.mStroke.join);
            value(node.mStroke.miterLimit);
            value(node.mStroke.dashArraySize);
            // The dash array and the gradient stops sit behind pointers, so their contents are
            // written rather than the pointers.
            if (node.mStroke.dashArray && node.mStroke.dashArraySize > 0)
                bytes(node.mStroke.dashArray, std::size_t(node.mStroke.dashArraySize) * sizeof(float));
        }
        if (node.mBrushType == BrushGradient) {
            const auto& gradient = node.mGradient;
            value(gradient.type);
            value(gradient.stopCount);
            if (gradient.stopPtr)
                bytes(gradient.stopPtr, gradient.stopCount * sizeof(LOTGradientStop));
            value(gradient.start);
            value(gradient.end);
            value(gradient.center);
            value(gradient.focal);
            value(gradient.cradius);
            value(gradient.fradius);
        }
    }

    // `coordinates` floats of points and the path's elements.
    template <typename Path>
    void path(const Path& path, std::size_t coordinates) {
        value(coordinates);
        value(path.elmCount);
        if (path.ptPtr)
            bytes(path.ptPtr, coordinates * sizeof(float));
        if (path.elmPtr)
            bytes(path.elmPtr, path.elmCount);
    }

    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }

    void bytes(const void* data, std::size_t size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }

    std::vector<unsigned char>& bytes_;
};

} // namespace

const QImage& SceneCanvas::draw(rlottie::Animation& animation, int frame, const LOTLayerNode* tree, QSize size) {
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A freshly made image holds no drawing, so the next draw cannot be spared.
        drawn_by_ = nullptr;
    }
    if (tree)
        TreeBytes(asked_tree_).layer(*tree);
    if (tree && drawn_by_ == &animation && asked_tree_ == drawn_tree_) {
        ++spared_;
        return image_;
    }
    render_animation(animation, frame, image_);
    // Without a tree there is nothing to compare with later, so the image then counts as holding
    // no drawing.
    drawn_by_ = tree ? &animation : nullptr;
    // Swapping makes the asked bytes the drawn ones and hands the old buffer back to asked_tree_
    // for reuse, without a copy.
    drawn_tree_.swap(asked_tree_);
    return image_;
}

} // namespace velmora
