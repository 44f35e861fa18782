#pragma once

#include <QImage>
#include <QSize>

#include "png_encoder.h"

namespace velmora::effectbuild {

// The frames of one effect as the builder writes them: frame n in, the production picture
// ("2_n.png", drawn for a 1920 x 1080 frame) out. The preview picture ("n.png", for the
// 800 x 450 effect canvas) is made from it by scaling to preview_size(), so both sets show
// the same thing. Made on the main thread, then only read: production_frame() may run on
// several threads at once.
class EffectFrames {
public:
    virtual ~EffectFrames() = default;
    virtual int frame_count() const = 0;
    // Frame `frame` (0 .. frame_count() - 1), premultiplied ARGB.
    virtual QImage production_frame(int frame) const = 0;
    virtual QSize preview_size() const = 0;
    virtual PngColours png_colours() const = 0;
};

} // namespace velmora::effectbuild
