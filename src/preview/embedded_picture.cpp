#include "preview/embedded_picture.h"

#include "preview/picture_fit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace velmora {
namespace {

// Opaque fitted pictures go out as JPEG: rlottie decodes it several times faster than PNG.
constexpr int kJpegQuality = 95;
// Fitted pictures with transparent margins need PNG; light compression keeps loads quick.
constexpr int kPngQuality = 80;

QByteArray data_uri(const char* mime, const QByteArray& bytes) {
    return QByteArray("data:") + mime + ";base64," + bytes.toBase64();
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A JPEG of the asset size, or a PNG with transparent parts (which would go out as PNG again),
// that needs no rotation can be handed to rlottie as it is: decoding and encoding a large PNG
// again cost a template a tenth of a second on every load. The MIME type of its data URI.
const char* unchanged_mime(const QByteArray& source, QSize asset_size) {
    QBuffer buffer;
    buffer.setData(source);
    QImageReader reader(&buffer);
    if (reader.size() != asset_size || reader.transformation() != QImageIOHandler::TransformationNone)
        return nullptr;
    if (reader.format() == "jpeg")
        return "image/jpeg";
    if (reader.format() == "png" && QImage::toPixelFormat(reader.imageFormat()).alphaUsage() == QPixelFormat::UsesAlpha)
        return "image/png";
    return nullptr;
}

QImage decoded(const QByteArray& source) {
    QBuffer buffer;
    buffer.setData(source);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

QByteArray read_picture_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray data_uri_content(const QByteArray& uri) {
    const qsizetype comma = uri.indexOf(',');
    if (!uri.startsWith("data:") || comma < 0 || !uri.left(comma).endsWith(";base64"))
        return {};
    return QByteArray::fromBase64(uri.mid(comma + 1));
}

QByteArray embedded_picture(const QByteArray& source, QSize asset_size) {
    if (const char* mime = source.isEmpty() ? nullptr : unchanged_mime(source, asset_size))
        return data_uri(mime, source);
    const QImage picture = decoded(source);
    const QImage fitted = fit_picture(picture, asset_size);
    if (fit_covers_box(picture, asset_size))
        return data_uri("image/jpeg", encoded(fitted.convertToFormat(QImage::Format_RGB32), "JPEG", kJpegQuality));
    return data_uri("image/png", encoded(fitted.convertToFormat(QImage::Format_ARGB32), "PNG", kPngQuality));
}

} // namespace velmora
