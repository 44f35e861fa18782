/*
 * Turns a file path into a checked photo. The header alone gives the displayed size, and the size
 * limits are applied to that size. Only then is a small picture decoded, so a refused file costs
 * no decode.
 */
#include "templates/photo_measure.h"

#include "templates/jpeg_header.h"
#include "templates/photo_limits.h"
#include "templates/thumbnail_memo.h"
#include "templates/thumbnail_service.h"

namespace velmora {

std::optional<QSize> measure_photo(const QString& path) {
    const std::optional<JpegHeader> header = read_jpeg_header_file(path);
    if (!header)
        return std::nullopt;
    return QSize(header->display_width(), header->display_height());
}

CheckedPhoto check_photo(const QString& path) {
    const std::optional<QSize> size = measure_photo(path);
    if (!size)
        return {{}, PhotoRefusal::Unreadable, {}};
    switch (photo_size_fault(*size)) {
    case PhotoSizeFault::TooManyPixels:
        return {{}, PhotoRefusal::TooManyPixels, {}};
    case PhotoSizeFault::TooNarrow:
        return {{}, PhotoRefusal::TooNarrow, {}};
    case PhotoSizeFault::None:
        break;
    }
    // A null picture here counts as unreadable, like a file that is not a JPEG.
    QImage picture = ThumbnailService().decode_small(path, ThumbnailMemo::memo_size(*size));
    if (picture.isNull())
        return {{}, PhotoRefusal::Unreadable, {}};
    return {*size, PhotoRefusal::None, std::move(picture)};
}

} // namespace velmora
