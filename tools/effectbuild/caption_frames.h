#pragma once

#include <vector>
#include <QPoint>
#include <QRect>

#include "caption_layout.h"
#include "caption_motion.h"
#include "caption_sprites.h"
#include "effect_frames.h"
#include "text_effect_bands.h"

namespace velmora::effectbuild {

// The frames of one caption. On construction the caption is laid out, shrunk if needed so
// that its still fits the band of its first mark, and its picture size and place in the band
// are fixed: the picture is as large as the caption's motion needs (travel is damped where
// the band is too small for it), a whole number of canvas pixels that is a multiple of 5 so
// that both frame sets have whole sizes, and it lies wholly inside the band.
class CaptionFrames : public EffectFrames {
public:
    CaptionFrames(const CaptionSource& caption, const CaptionFonts& fonts);

    int frame_count() const override { return frames_; }
    QImage production_frame(int frame) const override;
    QSize preview_size() const override { return canvas_size_; }
    PngColours png_colours() const override { return PngColours::Palette; }

    // The default position: the picture's top left on the effect canvas.
    QPoint canvas_position() const { return canvas_position_; }
    // The still ("wj_x_g_c_l_1"), counted from 1.
    int still_frame() const { return timeline_.still_frame() + 1; }

private:
    struct Fitted {
        CaptionLayout layout;
        std::vector<PieceSprites> sprites;
        QRectF rest;
    };
    static Fitted fit_to_band(const CaptionSource& caption, const CaptionFonts& fonts);
    CaptionFrames(const CaptionSource& caption, Fitted fitted);
    void size_picture(QSize room);
    void damp_motion_to_picture();
    void place_in_band(const text_bands::TextBand& band);
    QTransform piece_transform(const CaptionPose& pose, std::size_t piece) const;
    QRectF reach_at(int frame, double amplitude) const;
    enum class Layer { Backs, Banners, Fronts };
    void lay_pieces(QPainter& painter, const CaptionPose& pose, Layer layer) const;
    void draw_sheen(QImage& bodies, double position) const;
    void write_on(QImage& image, const CaptionPose& pose) const;

    int frames_;
    CaptionLayout layout_;
    std::vector<PieceSprites> sprites_;
    CaptionTimeline timeline_;
    QPointF middle_;           // the caption's middle, which it scales about
    QRectF rest_;              // the still's extent, caption coordinates
    QRect picture_;            // the picture's extent, caption coordinates (production pixels)
    double amplitude_ = 1;
    QSize canvas_size_;
    QPoint canvas_position_;
};

} // namespace velmora::effectbuild
