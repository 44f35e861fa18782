#include "preview/nearest_copy.h"

#include <cmath>
#include <cstring>

namespace velmora {
namespace {

// Pixels a move copies: 32 bytes, what one vector register holds.
constexpr int kMovePixels = 8;

// The picture pixel under the centre of frame pixel `index`, along one axis; may fall outside.
int under_centre(int index, double offset, double scale) {
    return int(std::floor((index + 0.5 - offset) / scale));
}

int rounded_up_to_moves(int pixels) {
    return (pixels + kMovePixels - 1) / kMovePixels * kMovePixels;
}

} // namespace

NearestCopy::NearestCopy(const QImage& picture, const QTransform& placement)
    : picture_(&picture), row_scale_(placement.m22()), row_offset_(placement.dy()) {}

std::optional<NearestCopy> NearestCopy::of(const QImage& picture, const QTransform& placement, QSize frame) {
    if (placement.type() > QTransform::TxScale || placement.m11() <= 0 || placement.m22() <= 0
        || picture.format() != QImage::Format_RGB32)
        return std::nullopt;
    NearestCopy copy(picture, placement);
    int covered = 0;
    for (int x = 0; x < frame.width(); ++x) {
        const int column = under_centre(x, placement.dx(), placement.m11());
        if (column < 0 || column >= picture.width())
            continue;
        ++covered;
        Stretch* last = copy.stretches_.empty() ? nullptr : &copy.stretches_.back();
        if (last && last->frame_column + last->length == x && last->picture_column + last->length == column)
            ++last->length;
        else
            copy.stretches_.push_back({x, column, 1});
    }
    if (copy.stretches_.empty() || covered < kShortestAverageStretch * double(copy.stretches_.size()))
        return std::nullopt;
    return copy;
}

int NearestCopy::picture_row(int y) const {
    const int row = under_centre(y, row_offset_, row_scale_);
    return row >= 0 && row < picture_->height() ? row : -1;
}

// A stretch is copied in whole moves where the last one stays inside the picture row and the
// frame columns the picture covers: what it writes past the stretch's end, the next stretch
// writes over. The others are copied to the pixel.
void NearestCopy::copy_row(const quint32* from, quint32* to) const {
    const int covered_end = stretches_.back().frame_column + stretches_.back().length;
    const int picture_width = picture_->width();
    for (const Stretch& stretch : stretches_) {
        const quint32* source = from + stretch.picture_column;
        quint32* target = to + stretch.frame_column;
        const int whole = rounded_up_to_moves(stretch.length);
        if (stretch.frame_column + whole > covered_end || stretch.picture_column + whole > picture_width) {
            std::memcpy(target, source, std::size_t(stretch.length) * sizeof(quint32));
            continue;
        }
        for (int i = 0; i < whole; i += kMovePixels)
            std::memcpy(target + i, source + i, kMovePixels * sizeof(quint32));
    }
}

void NearestCopy::copy_onto(QImage& rows, int first) const {
    for (int y = 0; y < rows.height(); ++y) {
        const int row = picture_row(first + y);
        if (row >= 0)
            copy_row(reinterpret_cast<const quint32*>(picture_->constScanLine(row)),
                     reinterpret_cast<quint32*>(rows.scanLine(y)));
    }
}

} // namespace velmora
