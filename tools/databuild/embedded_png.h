#pragma once

#include <QImage>
#include <string>

namespace velmora::databuild {

// `image` as a "data:image/png;base64," URI, compressed hardest: movies carry such pictures
// themselves. Throws std::runtime_error when it cannot be encoded.
std::string embedded_png(const QImage& image);

} // namespace velmora::databuild
