#pragma once

#include <utility>
#include <vector>

#include "bezier_path.h"

namespace velmora::databuild {

// A w x h page turned from its lower right corner over `frames` frames, as outlines at every
// frame (for hold keyframes: the outlines change their number of corners as the fold moves).
struct PageFold {
    using Frames = std::vector<std::pair<double, BezierContour>>;
    Frames page;                // what still lies flat
    Frames back;                // the page's back, folded over what lies flat
    std::vector<Frames> shadow; // bands of the fold's shadow on what the page uncovers, widest first
};

PageFold page_fold(double frames, double w, double h);

} // namespace velmora::databuild
