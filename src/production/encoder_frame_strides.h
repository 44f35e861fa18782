#pragma once

#include <array>

struct AVCodecContext;

namespace velmora::mcl {

// Bytes a row of each plane (Y, U, V) of a frame handed to the video encoder; zeros: the
// planes' own widths, aligned for the widest SIMD.
using FrameStrides = std::array<int, 3>;

// The strides with which `encoder` (opened) takes a frame as it is rather than copying it.
//
// FFmpeg's MPEG-1, MPEG-2 and MPEG-4 encoders use a frame in place only when its rows are as
// long as those of their own pictures, which have a 16-pixel edge around the frame and whose
// rows FFmpeg's frame allocator widens until every plane's row is a multiple of the alignment
// the codec asks for; any other frame they copy whole, about a twentieth of their time at
// 1920 x 1088. The same arithmetic gives those strides here. Should FFmpeg ever lay its
// pictures out otherwise, frames are copied again, the pictures unchanged. Other encoders
// (x264 copies every frame into its own) get zeros.
FrameStrides encoder_frame_strides(const AVCodecContext& encoder);

} // namespace velmora::mcl
