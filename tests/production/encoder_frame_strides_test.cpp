#include "production/output_file.h"
#include "production/picture_scaler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/buffer.h>
}

namespace velmora::mcl {
namespace {

// The MPEG encoders keep a frame they take in place until the frames after it have decided its
// type; one they copy they let go at once. So a frame still shared after it was sent was taken
// as it is. They copy the first frame whatever its layout: they learn their own from it.
TEST(EncoderFrameStrides, TheMpegEncodersTakeOurFramesWithoutCopyingThem) {
    const struct {
        AlbumType type;
        QSize size;
    } cases[] = {
        {AlbumType::dvd, {1920, 1088}},
        {AlbumType::vcd, {352, 288}},
        {AlbumType::avi, {1280, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(album_format(c.type)->name);
        QTemporaryDir folder;
        OutputPlan plan;
        plan.format = album_format(c.type);
        plan.path = folder.filePath(QStringLiteral("album") + plan.format->extension);
        plan.width = c.size.width();
        plan.height = c.size.height();
        plan.video_kbps = 4000;
        OutputFile output(plan);
        PictureScaler scaler(output.size(), nullptr, output.frame_strides());
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 160));
        output.write_frame(scaler.scaled(picture));
        av::FramePtr frame = scaler.scaled(picture);
        const av::FramePtr kept(av_frame_clone(frame.get()));
        output.write_frame(std::move(frame));
        EXPECT_GT(av_buffer_get_ref_count(kept->buf[0]), 1);
        output.finish();
    }
}

} // namespace
} // namespace velmora::mcl
