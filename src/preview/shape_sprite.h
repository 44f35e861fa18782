#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <string>

namespace velmora {

// A shape layer whose shapes never change, drawn by rlottie once and then laid like a picture
// wherever its transform and opacity take it. rlottie would outline, rasterize and fill every
// shape of it again on every frame the layer moves (a soft shadow's seven rings under a
// drifting photo); laying the drawing costs one blend. It is laid with nearest-pixel sampling,
// as pictures are: what pays to draw apart is soft (overlapping translucent shapes) and shows
// no stairs where it turns.
//
// The layer's opacity applies to the drawing as a whole, as design tools apply a layer's
// opacity, where rlottie fades each of its shapes on its own: while a layer of overlapping
// translucent shapes fades, its overlaps come out a little lighter.
//
// The drawing is made for the scale of the frames asked for, so that a layer neither turned
// nor scaled lands pixel for pixel.
class ShapeSprite {
public:
    // Whether drawing the layer once pays: rlottie fills the same pixels over and over, each
    // of its shapes with its own pass (a soft shadow's stacked rings), where laying the drawing
    // blends them once. A layer whose shapes lie side by side (a card's mat, a title) is left
    // to rlottie: its solid fills cost less than blending a drawing pixel by pixel. False
    // when rlottie refuses the layer.
    // `layer_at_rest`: a movie of the layer alone, without transform, parent or masks (see
    // TemplateMovie::ApartPicture::drawing).
    static bool pays_to_draw_apart(const std::string& layer_at_rest);

    // Null when rlottie refuses `layer_at_rest`.
    static std::unique_ptr<ShapeSprite> load(const std::string& layer_at_rest);

    struct Drawing {
        QImage pixels;          // Format_ARGB32_Premultiplied
        QTransform to_layer;    // its pixels to the layer's own coordinates
    };
    // The drawing for frames of `scale` frame pixels to the movie's unit, drawn the first time
    // it is asked for at that scale; valid until it is asked for at another. A layer that draws
    // nothing gives one transparent pixel.
    const Drawing& drawn_at(double scale);

private:
    ShapeSprite(std::string layer_at_rest, QRectF bounds);
    Drawing draw(double scale) const;

    std::string layer_at_rest_;
    QRectF bounds_;   // what the layer may paint, in its own coordinates
    double scale_ = 0;
    Drawing drawing_;
};

} // namespace velmora
