#include "production/encoder_frame_strides.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace velmora::mcl {
namespace {

// The edge FFmpeg's MPEG encoders keep around their pictures, in pixels.
constexpr int kPictureEdge = 16;

bool takes_frames_in_place(const AVCodecContext& encoder) {
    return encoder.codec_id == AV_CODEC_ID_MPEG1VIDEO || encoder.codec_id == AV_CODEC_ID_MPEG2VIDEO
           || encoder.codec_id == AV_CODEC_ID_MPEG4;
}

} // namespace

FrameStrides encoder_frame_strides(const AVCodecContext& encoder) {
    if (!takes_frames_in_place(encoder) || encoder.pix_fmt != AV_PIX_FMT_YUV420P)
        return {};
    int width = encoder.width + 2 * kPictureEdge;
    int height = encoder.height + 2 * kPictureEdge;
    int alignment[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(const_cast<AVCodecContext*>(&encoder), &width, &height, alignment);
    // Each round adds the lowest set bit of the width, so the width soon becomes a multiple
    // of any alignment.
    for (int round = 0; round < 32 && width > 0; ++round, width += width & -width) {
        int strides[4] = {};
        if (av_image_fill_linesizes(strides, AV_PIX_FMT_YUV420P, width) < 0)
            return {};
        bool aligned = true;
        for (int plane = 0; plane < 3; ++plane)
            aligned = aligned && (alignment[plane] <= 0 || strides[plane] % alignment[plane] == 0);
        if (aligned)
            return {strides[0], strides[1], strides[2]};
    }
    return {};
}

} // namespace velmora::mcl
