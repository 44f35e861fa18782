/*
 * Converts album pictures into YUV 4:2:0 frames for the video encoder. The constructor settles the
 * row length of each plane, from the encoder's strides when they are usable and from 64-byte
 * aligned widths otherwise, and sizes a buffer pool to hold one whole frame. scaled() brings the
 * picture to 32-bit RGB, takes a pooled frame from new_frame(), then either converts it unscaled
 * and centred with libyuv, filling the margin by repeating edges, or resizes it with swscale. The
 * swscale context is kept between calls and rebuilt only when the source size or filter changes.
 */
#include "production/picture_scaler.h"

#include "production/encode_error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libyuv/convert.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace velmora::mcl {
namespace {

// The margin before a side of `size` centred in `output`, even so that the picture's chroma
// starts on a whole chroma sample.
int leading_margin(int size, int output) { return (output - size) / 2 & ~1; }

// Fills what lies outside `content` in a plane of `size` with the nearest pixel of `content`.
void repeat_edges(uint8_t* plane, int stride, QSize size, QRect content) {
    // The sides of each content row are filled first, so the rows copied above and below are
    // already complete and the corners take the corner pixel.
    for (int row = content.top(); row <= content.bottom(); ++row) {
        uint8_t* line = plane + row * stride;
        // With content.left() at zero this sets no bytes, so a picture flush with the left edge
        // passes unharmed.
        std::memset(line, line[content.left()], std::size_t(content.left()));
        // The count is whatever lies right of the content: a 1920-wide plane with content ending
        // at column 1917 gets 2 bytes.
        std::memset(line + content.right() + 1, line[content.right()], std::size_t(size.width() - content.right() - 1));
    }
    for (int row = 0; row < content.top(); ++row)
        std::memcpy(plane + row * stride, plane + content.top() * stride, std::size_t(size.width()));
    for (int row = content.bottom() + 1; row < size.height(); ++row)
        std::memcpy(plane + row * stride, plane + content.bottom() * stride, std::size_t(size.width()));
}

// Odd sides round up, so a 1079-row picture has 540 chroma rows, covering its last luma row.
QSize chroma_size(QSize luma) { return {(luma.width() + 1) / 2, (luma.height() + 1) / 2}; }

// Rows start on 64-byte boundaries, as av_frame_get_buffer lays them out for the widest SIMD.
constexpr int kRowAlignment = 64;

} // namespace

// When a layout step fails, the constructor returns with pool_ still null, and every later
// new_frame() throws instead.
PictureScaler::PictureScaler(QSize output, StageTimes* times, FrameStrides strides) : output_(output), times_(times) {
    if (av_image_fill_linesizes(strides_, AV_PIX_FMT_YUV420P, FFALIGN(output.width(), kRowAlignment)) < 0)
        return;
    // The encoder's strides replace the aligned ones only if each covers its plane's width and
    // both chroma planes agree; otherwise the aligned defaults stay.
    if (strides[0] >= output.width() && strides[1] >= chroma_size(output).width() && strides[2] == strides[1])
        std::copy(strides.begin(), strides.end(), strides_);
    const ptrdiff_t row_bytes[4] = {strides_[0], strides_[1], strides_[2], 0};
    std::size_t plane_bytes[4] = {};
    // Plane sizes come from these strides and the height, so the pool's buffers hold exactly the
    // layout new_frame() will use.
    if (av_image_fill_plane_sizes(plane_bytes, AV_PIX_FMT_YUV420P, output.height(), row_bytes) < 0)
        return;
    // Encoders may read a little past the last row, as FFmpeg's own frames allow.
    pool_ = av_buffer_pool_init(plane_bytes[0] + plane_bytes[1] + plane_bytes[2] + AV_INPUT_BUFFER_PADDING_SIZE, nullptr);
}

PictureScaler::~PictureScaler() { av_buffer_pool_uninit(&pool_); }

// A side fits when it is positive, no larger than the output, and short by at most 1 %: 1080 in
// 1088 leaves 800 ≤ 1088 and fits, while 1070 leaves 1800 and is scaled.
bool PictureScaler::fits_with_margin(QSize size, QSize output) {
    const auto fits = [](int side, int out) { return side > 0 && side <= out && (out - side) * 100 <= out; };
    return fits(size.width(), output.width()) && fits(size.height(), output.height());
}

// Qt's native-endian ARGB is libyuv's "ARGB" and FFmpeg's RGB32; the alpha is not read.
av::FramePtr PictureScaler::scaled(const QImage& picture) {
    const StageTimer timer(times_, Stage::colour_conversion);
    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    av::FramePtr frame = new_frame();
    if (fits_with_margin(source.size(), output_))
        convert(source, *frame);
    else
        scale(source, *frame);
    return frame;
}

av::FramePtr PictureScaler::new_frame() const {
    av::FramePtr frame(av_frame_alloc());
    if (!frame)
        throw EncodeError(QStringLiteral("Out of memory for a frame"));
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = output_.width();
    frame->height = output_.height();
    // A null pool_ yields a null buffer, which the check below turns into the error.
    frame->buf[0] = pool_ ? av_buffer_pool_get(pool_) : nullptr;
    std::copy(std::begin(strides_), std::end(strides_), frame->linesize);
    // The three planes are laid one after another in the single pooled buffer, using the strides
    // copied above.
    if (!frame->buf[0]
        || av_image_fill_pointers(frame->data, AV_PIX_FMT_YUV420P, output_.height(), frame->buf[0]->data,
                                  frame->linesize) < 0)
        throw EncodeError(QStringLiteral("Out of memory for a frame"));
    // For video frames extended_data points at data, as FFmpeg expects.
    frame->extended_data = frame->data;
    return frame;
}

void PictureScaler::convert(const QImage& source, AVFrame& frame) const {
    // Margins are even, so halving the luma corner below gives the exact chroma corner.
    const QRect luma(leading_margin(source.width(), output_.width()), leading_margin(source.height(), output_.height()),
                     source.width(), source.height());
    const QRect chroma(QPoint(luma.left() / 2, luma.top() / 2), chroma_size(source.size()));
    const auto at = [&](int plane, QPoint corner) { return frame.data[plane] + corner.y() * frame.linesize[plane] + corner.x(); };
    // The converter writes straight into the content rectangle inside the frame; the margin is
    // left untouched until repeat_edges fills it.
    libyuv::ARGBToI420(source.constBits(), int(source.bytesPerLine()), at(0, luma.topLeft()), frame.linesize[0],
                       at(1, chroma.topLeft()), frame.linesize[1], at(2, chroma.topLeft()), frame.linesize[2],
                       source.width(), source.height());
    if (source.size() == output_)
        return;
    repeat_edges(frame.data[0], frame.linesize[0], output_, luma);
    for (int plane : {1, 2})
        repeat_edges(frame.data[plane], frame.linesize[plane], chroma_size(output_), chroma);
}

void PictureScaler::scale(const QImage& source, AVFrame& frame) {
    // Ownership is handed to sws_getCachedContext, which reuses the context when nothing changed
    // and otherwise frees it and returns a new one.
    scaler_.reset(sws_getCachedContext(scaler_.release(), source.width(), source.height(), AV_PIX_FMT_RGB32,
                                       output_.width(), output_.height(), AV_PIX_FMT_YUV420P,
                                       scaling_flags(source.size()), nullptr, nullptr, nullptr));
    if (!scaler_)
        throw EncodeError(QStringLiteral("Cannot scale a %1 x %2 frame").arg(source.width()).arg(source.height()));
    const uint8_t* planes[1] = {source.constBits()};
    const int strides[1] = {static_cast<int>(source.bytesPerLine())};
    sws_scale(scaler_.get(), planes, strides, 0, source.height(), frame.data, frame.linesize);
}

// Bicubic where the size really changes (a standard-quality picture made larger); a frame of
// nearly the output size loses nothing to the far cheaper bilinear filter.
int PictureScaler::scaling_flags(QSize source) const {
    // Within 2 % counts as near: 1100 to 1088 gives 600 ≤ 1088 and uses bilinear, while 720 to
    // 1920 uses bicubic.
    const auto near = [](int from, int to) { return std::abs(from - to) * 50 <= to; };
    return near(source.width(), output_.width()) && near(source.height(), output_.height()) ? SWS_FAST_BILINEAR
                                                                                          : SWS_BICUBIC;
}

} // namespace velmora::mcl
