/*
 * Decodes a video file with FFmpeg one frame at a time and, on request, scales each frame into an
 * RGB32 QImage through a cached swscale context. The constructor opens the file and the decoder
 * and throws on failure. next pulls from next_decoded, which feeds packets of the chosen stream
 * until the decoder yields a frame and hands out a clone, so the internal frame can be reused.
 * decoded_frames keeps chosen frame indices in one pass, and mean_channel_difference compares two
 * pictures on a sparse grid.
 */
#include "batch/decoded_frames.h"

#include <cmath>
#include <stdexcept>
#include <QColor>

namespace velmora::test {

VideoFrames::VideoFrames(const QString& path, QSize picture_size) : size_(picture_size) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    // input_ takes ownership only after the open succeeds, so the throw above leaves nothing for
    // it to close.
    input_.reset(raw);
    avformat_find_stream_info(raw, nullptr);
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0)
        throw std::runtime_error("no video stream in " + path.toStdString());
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), raw->streams[stream_]->codecpar) < 0
        || avcodec_open2(decoder_.get(), codec, nullptr) < 0)
        throw std::runtime_error("cannot decode the video of " + path.toStdString());
}

bool VideoFrames::next_decoded(av::FramePtr& frame) {
    // A false receive means the decoder wants more input or has ended. Each pass feeds at most one
    // packet and tries again; packets of other streams are unreferenced without being sent.
    while (!receive()) {
        if (drained_)
            return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            // At end of file a null packet drains the decoder so its buffered frames still come
            // out; drained_ then makes the next failed receive end the stream instead of reading
            // on.
            avcodec_send_packet(decoder_.get(), nullptr);
            drained_ = true;
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(decoder_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
    // The clone keeps the caller's frame intact when the next receive overwrites frame_.
    frame.reset(av_frame_clone(frame_.get()));
    if (!frame)
        throw std::runtime_error("out of memory for a decoded frame");
    return true;
}

bool VideoFrames::receive() { return avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0; }

bool VideoFrames::next(QImage& picture) {
    av::FramePtr decoded;
    if (!next_decoded(decoded))
        return false;
    const AVFrame& f = *decoded;
    // An empty size_, such as the default QSize(), means the frame's own size.
    const QSize size = size_.isEmpty() ? QSize(f.width, f.height) : size_;
    // sws_getCachedContext reuses the context when the parameters match and otherwise frees it and
    // makes a new one, so the pointer is released into the call rather than freed twice.
    scaler_.reset(sws_getCachedContext(scaler_.release(), f.width, f.height, AVPixelFormat(f.format), size.width(),
                                       size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_)
        throw std::runtime_error("cannot turn the decoded frames into pictures");
    picture = QImage(size, QImage::Format_RGB32);
    uint8_t* planes[1] = {picture.bits()};
    const int strides[1] = {int(picture.bytesPerLine())};
    sws_scale(scaler_.get(), f.data, f.linesize, 0, f.height, planes, strides);
    return true;
}

std::vector<QImage> decoded_frames(const QString& path, const std::vector<int>& wanted) {
    VideoFrames frames(path);
    std::vector<QImage> images;
    QImage picture;
    int seen = 0;
    // seen counts decoded frames, and the loop stops once every wanted index is found. wanted must
    // be ascending without repeats: with {5, 5} the second 5 is never matched and the call throws.
    for (; images.size() < wanted.size() && frames.next(picture); ++seen)
        if (seen == wanted[images.size()])
            images.push_back(picture);
    if (images.size() < wanted.size())
        throw std::runtime_error("the file has only " + std::to_string(seen) + " frames");
    return images;
}

double mean_channel_difference(const QImage& a, const QImage& b) {
    double sum = 0;
    int count = 0;
    // The grid starts at 3 and steps by 8 over a's size: a 320 x 176 picture gives 40 columns by
    // 22 rows, so 880 pixels and a count of 2640.
    for (int y = 3; y < a.height(); y += 8)
        for (int x = 3; x < a.width(); x += 8) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            count += 3;
        }
    // Pictures no larger than 3 pixels on a side give 0.
    return count > 0 ? sum / count : 0;
}

} // namespace velmora::test
