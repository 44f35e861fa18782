#pragma once

#include "media/av_handles.h"
#include "production/encoder_frame_strides.h"
#include "production/stage_times.h"

#include <QImage>
#include <QSize>

namespace velmora::mcl {

// Turns frame pictures into the video encoder's frames: YUV 4:2:0, BT.601 studio range, at the
// output size. Each call gives a frame of its own, so the encoder may keep the ones it holds
// for B-frames while the next is made; the frames' pixels come from a pool and go back to it
// when the encoder lets them go, rather than being allocated afresh for every frame. One
// thread at a time.
//
// A picture that fits the output with a margin of at most 1 % of each side (the 1920 x 1080
// frames of a 1920 x 1088 album) is converted as it is, centred, its edge rows and columns
// repeated into the margin: scaling 1080 rows to 1088 costs several times the conversion for a
// difference no one sees, and the repeated edge shows no bar. Any other size is scaled.
class PictureScaler {
public:
    // `times`, when not null, gets the processor time of the conversion. The frames' rows are
    // `strides` bytes long, or the planes' widths aligned where those are zero; a stride shorter
    // than its plane's width counts as zero.
    explicit PictureScaler(QSize output, StageTimes* times = nullptr, FrameStrides strides = {});
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // Throws EncodeError when the picture cannot be scaled or memory runs out.
    av::FramePtr scaled(const QImage& picture);

    // Whether a picture of `size` is laid into a frame of `output` without scaling.
    static bool fits_with_margin(QSize size, QSize output);

private:
    av::FramePtr new_frame() const;
    void convert(const QImage& source, AVFrame& frame) const;
    void scale(const QImage& source, AVFrame& frame);
    int scaling_flags(QSize source) const;

    QSize output_;
    StageTimes* times_;
    int strides_[4] = {};
    av::SwsPtr scaler_;
    // Frames still held by the encoder keep the pool until they are let go.
    AVBufferPool* pool_ = nullptr;
};

} // namespace velmora::mcl
