/*
 * Checks embedded_picture, which turns picture bytes into a data URI for an asset of a given size.
 * Each case fixes the MIME type the URI must carry and whether the decoded content must equal the
 * input byte for byte. Every result must decode to exactly the asset size. encoded and filled
 * build the inputs in memory.
 */
#include "preview/embedded_picture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Saves into a QByteArray through a QBuffer, so no file is written.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QImage::Format format, QColor colour) {
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// What rlottie is handed for each kind of picture: the file itself where it already fits the
// asset and would come out in the same format, else the picture fitted and encoded again.
TEST(EmbeddedPicture, PassesOnWhatFitsAndFitsTheRest) {
    const QSize asset(64, 36);
    const QByteArray jpeg = encoded(filled(asset, QImage::Format_RGB32, Qt::red), "JPEG");
    const QByteArray soft_png = encoded(filled(asset, QImage::Format_ARGB32, QColor(255, 200, 0, 90)), "PNG");
    const QByteArray opaque_png = encoded(filled(asset, QImage::Format_RGB32, Qt::blue), "PNG");
    const QByteArray small_png = encoded(filled({32, 36}, QImage::Format_ARGB32, QColor(0, 0, 255, 90)), "PNG");
    struct Case {
        const char* what;
        QByteArray source;
        const char* mime;
        bool unchanged;
    };
    // An opaque PNG comes back as JPEG even at the asset size. A wrong size or empty input is
    // encoded again, so even no picture yields an asset-sized image.
    const Case cases[] = {
        {"JPEG of the asset size", jpeg, "image/jpeg", true},
        {"PNG with alpha of the asset size", soft_png, "image/png", true},
        {"opaque PNG of the asset size", opaque_png, "image/jpeg", false},
        {"PNG of another size", small_png, "image/png", false},
        {"no picture", QByteArray(), "image/png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray uri = embedded_picture(c.source, asset);
        EXPECT_TRUE(uri.startsWith(QByteArray("data:") + c.mime + ";base64,"));
        const QByteArray content = data_uri_content(uri);
        // Unchanged cases must pass the input through untouched, and the others must differ from
        // it.
        EXPECT_EQ(content == c.source, c.unchanged);
        EXPECT_EQ(QImage::fromData(content).size(), asset);
    }
}

} // namespace
} // namespace velmora
