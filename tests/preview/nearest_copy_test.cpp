#include "preview/nearest_copy.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr QRgb kUntouched = 0x12345678;

// Every pixel says where it is: column in the low 12 bits, row in the next 12.
QImage numbered_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, 0xFF000000u | quint32(y) << 12 | quint32(x));
    return picture;
}

// How far the centre of frame pixel `index` lies outside the picture pixel `taken`, in picture
// pixels, along one axis; 0 when inside.
double miss(int index, int taken, double offset, double scale) {
    const double centre = (index + 0.5 - offset) / scale;
    return std::max({0.0, taken - centre, centre - (taken + 1)});
}

TEST(NearestCopy, EachFramePixelTakesThePicturePixelUnderItsCentre) {
    // An odd width: stretches end short of a whole move at the picture's and the frame's edges.
    const QSize frame(237, 130);
    const struct {
        const char* what;
        QSize picture;
        QTransform placement;
    } cases[] = {
        {"one to one", {237, 130}, QTransform()},
        {"a slow zoom about the middle", {237, 130}, QTransform(1.013, 0, 0, 1.013, -1.54, -0.85)},
        {"a faster zoom, off centre", {237, 130}, QTransform(1.07, 0, 0, 1.09, -12.3, -3.1)},
        {"moved half off the frame", {237, 130}, QTransform::fromTranslate(120.5, -64.5)},
        {"a larger picture moved up and left, one to one", {400, 300}, QTransform::fromTranslate(-90, -41)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = numbered_picture(c.picture);
        const auto copy = NearestCopy::of(picture, c.placement, frame);
        ASSERT_TRUE(copy);
        QImage out(frame, QImage::Format_ARGB32_Premultiplied);
        out.fill(kUntouched);
        // In uneven bands, as the composer hands them over.
        for (int first = 0; first < frame.height(); first += 37) {
            QImage rows(out.scanLine(first), frame.width(), std::min(37, frame.height() - first), out.bytesPerLine(),
                        out.format());
            copy->copy_onto(rows, first);
        }
        const QRectF lands = c.placement.mapRect(QRectF(picture.rect()));
        int wrong = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb pixel = out.pixel(x, y);
                // A centre well inside the picture is copied; one well outside is left alone.
                const bool inside = lands.adjusted(0.01, 0.01, -0.01, -0.01).contains(x + 0.5, y + 0.5);
                const bool outside = !lands.adjusted(-0.01, -0.01, 0.01, 0.01).contains(x + 0.5, y + 0.5);
                if (outside) {
                    wrong += pixel != kUntouched;
                    continue;
                }
                if (pixel == kUntouched) {
                    wrong += inside;
                    continue;
                }
                const int column = int(pixel & 0xFFF), row = int(pixel >> 12 & 0xFFF);
                wrong += miss(x, column, c.placement.dx(), c.placement.m11()) > 1e-6
                         || miss(y, row, c.placement.dy(), c.placement.m22()) > 1e-6;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(NearestCopy, LeavesTurnedMirroredShrunkAndMissingPicturesToThePainter) {
    const QImage picture = numbered_picture({64, 48});
    const QSize frame(64, 48);
    EXPECT_FALSE(NearestCopy::of(picture, QTransform().rotate(3), frame)) << "turned";
    EXPECT_FALSE(NearestCopy::of(picture, QTransform(-1, 0, 0, 1, 64, 0), frame)) << "mirrored";
    EXPECT_FALSE(NearestCopy::of(picture, QTransform().scale(0.6, 0.6), frame)) << "shrunk: stretches of a pixel or two";
    EXPECT_FALSE(NearestCopy::of(picture, QTransform(5.3, 0, 0, 4.9, -7.25, -3.5), frame)) << "blown up: the same";
    EXPECT_FALSE(NearestCopy::of(picture, QTransform::fromTranslate(200, 0), frame)) << "off the frame";
    EXPECT_FALSE(NearestCopy::of(picture.convertToFormat(QImage::Format_RGB888), QTransform(), frame))
        << "not 32 bits a pixel";
    EXPECT_FALSE(NearestCopy::of(picture.convertToFormat(QImage::Format_ARGB32), QTransform(), frame))
        << "not premultiplied: copied as it is, it would not be the same colour";
}

} // namespace
} // namespace velmora
