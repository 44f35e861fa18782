#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace rlottie {
class Animation;
}

struct LOTLayerNode;

namespace velmora {

// The buffer a movie's scene is rendered into, which remembers what it holds: a frame that
// would draw exactly what the buffer already shows is not drawn again.
//
// rlottie clears and draws the whole scene on every frame, while a template holds its pose
// between its movements. What rlottie draws on a frame is what its render tree lists:
// every layer's visibility, opacity, matte, masks and clip, every shape's outline, paint and
// stroke, every picture with its placement. So a frame whose render tree equals the one of
// the frame last drawn would draw the same pixels.
//
// The tree must come from an undrawn twin of the animation at the same frame and size (see
// reach_of in rlottie_frames.h for why): the renderers read it there anyway, to know where
// the scene reaches.
class SceneCanvas {
public:
    // Draws frame `frame` of `animation` over the whole canvas at `size` (Format_ARGB32_
    // Premultiplied, cleared by rlottie) unless the canvas holds a drawing of that animation
    // whose render tree was `tree`. Without a tree it always draws. Returns the canvas.
    const QImage& draw(rlottie::Animation& animation, int frame, const LOTLayerNode* tree, QSize size);

    // How many draws were spared since the canvas was made.
    int spared() const { return spared_; }

private:
    QImage image_;
    const rlottie::Animation* drawn_by_ = nullptr;   // null when the image holds no drawing
    std::vector<unsigned char> drawn_tree_;           // the drawing's render tree, as bytes
    std::vector<unsigned char> asked_tree_;           // kept to spare an allocation a frame
    int spared_ = 0;
};

} // namespace velmora
