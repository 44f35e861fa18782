#include "production/picture_scaler.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace velmora::mcl {
namespace {

TEST(PictureScaler, OnlyASmallMarginIsLaidWithoutScaling) {
    const struct {
        QSize picture;
        QSize output;
        bool fits;
    } cases[] = {
        {{1920, 1080}, {1920, 1088}, true},    // the high-quality render into the default album size
        {{1920, 1080}, {1920, 1080}, true},
        {{800, 450}, {1920, 1088}, false},     // standard quality is scaled up
        {{1920, 1080}, {1280, 720}, false},
        {{1920, 1090}, {1920, 1088}, false},   // larger than the frame
        {{1900, 1080}, {1920, 1088}, false},   // 20 columns are more than 1 %
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureScaler::fits_with_margin(c.picture, c.output), c.fits)
            << c.picture.width() << "x" << c.picture.height() << " into " << c.output.width() << "x" << c.output.height();
}

uint8_t sample(const AVFrame& frame, int plane, int x, int y) { return frame.data[plane][y * frame.linesize[plane] + x]; }

// BT.601 studio range: black 16, white 235, grey 128 in the middle, chroma 128 when grey.
TEST(PictureScaler, ConvertsToStudioRangeAndRepeatsTheEdgesIntoTheMargin) {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, 0, qRgb(255, 255, 255));
        picture.setPixel(x, 1, qRgb(255, 255, 255));
        picture.setPixel(x, 1078, qRgb(0, 0, 0));
        picture.setPixel(x, 1079, qRgb(0, 0, 0));
    }
    PictureScaler scaler({1920, 1088});
    const av::FramePtr frame = scaler.scaled(picture);
    ASSERT_EQ(frame->width, 1920);
    ASSERT_EQ(frame->height, 1088);
    const auto near = [](int value, int expected) { return std::abs(value - expected) <= 2; };
    for (int y : {0, 3, 4, 5})
        EXPECT_PRED2(near, sample(*frame, 0, 960, y), 235) << "row " << y;   // white, repeated above
    EXPECT_PRED2(near, sample(*frame, 0, 960, 544), 126);
    EXPECT_PRED2(near, sample(*frame, 1, 480, 272), 128);
    EXPECT_PRED2(near, sample(*frame, 2, 480, 272), 128);
    for (int y : {1082, 1083, 1084, 1087})
        EXPECT_PRED2(near, sample(*frame, 0, 960, y), 16) << "row " << y;    // black, repeated below
    EXPECT_EQ(sample(*frame, 0, 0, 0), sample(*frame, 0, 0, 4));
    EXPECT_EQ(sample(*frame, 1, 0, 0), sample(*frame, 1, 0, 2));
    EXPECT_EQ(sample(*frame, 2, 959, 543), sample(*frame, 2, 959, 541));
}

TEST(PictureScaler, ScalesOtherSizesToTheWholeFrame) {
    QImage picture(800, 450, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    PictureScaler scaler({1920, 1088});
    const av::FramePtr frame = scaler.scaled(picture);
    for (int y : {0, 544, 1087})
        EXPECT_NEAR(sample(*frame, 0, 960, y), 235, 2) << "row " << y;
}

// The encoder may hold frames for B-frames: a frame's pixels are reused only once it is let go,
// and a frame held past the scaler stays whole.
TEST(PictureScaler, ReusesTheBuffersOfFramesLetGo) {
    QImage white(1920, 1080, QImage::Format_RGB32);
    white.fill(qRgb(255, 255, 255));
    QImage black(1920, 1080, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    av::FramePtr held;
    {
        PictureScaler scaler({1920, 1088});
        av::FramePtr first = scaler.scaled(white);
        const uint8_t* pixels = first->data[0];
        held = scaler.scaled(black);
        EXPECT_NE(held->data[0], pixels);
        first.reset();
        EXPECT_EQ(scaler.scaled(white)->data[0], pixels);
    }
    EXPECT_EQ(sample(*held, 0, 960, 1087), 16);
    EXPECT_EQ(sample(*held, 1, 959, 543), 128);
}

} // namespace
} // namespace velmora::mcl
