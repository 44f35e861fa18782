/*
 * Encodes a picture as PNG in memory and adds it to a movie as a base64 data-URI asset, naming it
 * by the index of the layer it is meant for.
 */
#include "embedded_png.h"

#include <QBuffer>
#include <QByteArray>
#include <stdexcept>

namespace velmora::databuild {

std::string add_embedded_png(Movie& movie, const std::string& name, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG", 0))
        throw std::runtime_error("cannot encode the picture of " + name);
    // With three layers already present, a glow asset gets the id "glow 4".
    const std::string id = name + " " + std::to_string(movie.layer_count() + 1);
    movie.add_embedded_image_asset(id, picture.width(), picture.height(),
                                   "data:image/png;base64," + png.toBase64().toStdString());
    return id;
}

} // namespace velmora::databuild
