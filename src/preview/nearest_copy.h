#pragma once

#include <QImage>
#include <QTransform>
#include <optional>
#include <vector>

namespace velmora {

// An opaque picture, enlarged and moved but neither turned nor mirrored, copied onto the rows
// of a frame with nearest-pixel sampling: each frame pixel whose centre falls on the picture
// takes the picture pixel under that centre; the others are left as they are.
//
// A template's background zooms by a few hundredths over its movie, so it is sampled afresh for
// every frame. Enlarged that little, a frame row is its picture row in long stretches of
// consecutive pixels, one pixel repeated between two stretches. The stretches are worked out
// once a frame and every row is copied stretch by stretch, 32 bytes at a move, where Qt's
// scaled copy reads and writes one pixel at a time (about twice the time).
class NearestCopy {
public:
    // Stretches shorter than this on average cost more in moves than they save.
    static constexpr double kShortestAverageStretch = 8;

    // Null when `placement` turns, shears, mirrors or shrinks the picture (so that stretches
    // would be short), the picture is of another format, or it lands nowhere on a frame of
    // `frame` pixels.
    // `picture`: Format_RGB32, whose pixels go onto the frame as they are; kept by reference: it
    // must outlive the copy.
    static std::optional<NearestCopy> of(const QImage& picture, const QTransform& placement, QSize frame);

    // Copies onto `rows` (Format_RGB32 or Format_ARGB32_Premultiplied, the frame's width), which
    // are the frame's rows from `first`.
    void copy_onto(QImage& rows, int first) const;

private:
    // Frame columns from `frame_column` take `length` consecutive picture columns.
    struct Stretch {
        int frame_column = 0;
        int picture_column = 0;
        int length = 0;
    };

    NearestCopy(const QImage& picture, const QTransform& placement);
    // The picture row under frame row `y`; -1 where the picture does not reach.
    int picture_row(int y) const;
    void copy_row(const quint32* from, quint32* to) const;

    const QImage* picture_;
    double row_scale_ = 1;    // frame rows a picture row spans
    double row_offset_ = 0;   // frame row of the picture's top edge
    std::vector<Stretch> stretches_;   // left to right
};

} // namespace velmora
