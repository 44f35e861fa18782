#pragma once

#include <QChar>
#include <QImage>
#include <QString>
#include <vector>

#include "core/data_root.h"

namespace velmora {

// How much of a caption band the photos' important middle covers while a caption placed at a
// template's mark may show there, rendered at 800 x 450 with key photos whose middle (where
// faces and subjects sit) is a colour nothing else in a template uses. A caption placed at
// offset k starts on the first frame of the album second that holds the template's frame k,
// up to `kEarliestStart` frames before it, and shows for its own length: the frames measured
// run from k - kEarliestStart to the end of the longest installed text effect started at k.
struct MarkCoverage {
    int offset = 0;
    QChar mark;
    bool optional = false;
    int worst_frame = 0;
    double covered = 0;     // the largest share of the band's area the photos' middle covers
    QImage worst;           // the frame of that share, with the key photos
    QString clear_bands;    // the marks whose bands stay clear over the same frames
};

// How much of a template's frames the photos' middle covers at most: a template whose key
// photos never show cannot be measured.
struct TemplateCoverage {
    int xuhao = 0;
    QString name;
    double middle_seen = 0;   // the largest share of a frame the photos' middle covers
    std::vector<MarkCoverage> marks;
};

inline constexpr int kEarliestStart = 24;
// A band may touch a photo's middle by this share of its area (an edge grazing it), no more.
inline constexpr double kMostCovered = 0.03;

// The middle of a photo, as a share of its width and height: faces sit in the upper middle.
inline constexpr double kMiddleLeft = 0.22, kMiddleRight = 0.78, kMiddleTop = 0.12, kMiddleBottom = 0.72;

// Every installed template and its marks, measured. Throws DataError when a template cannot
// be unpacked.
std::vector<TemplateCoverage> measure_mark_coverage(const DataRoot& root);

} // namespace velmora
