#include "embedded_png.h"

#include <QBuffer>
#include <QByteArray>
#include <stdexcept>

namespace velmora::databuild {

std::string embedded_png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 0))
        throw std::runtime_error("cannot encode an embedded picture");
    return "data:image/png;base64," + png.toBase64().toStdString();
}

} // namespace velmora::databuild
