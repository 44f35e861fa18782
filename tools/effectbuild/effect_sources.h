#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <QString>

#include "png_encoder.h"
#include "source_values.h"

namespace velmora::effectbuild {

// An effect lasts at most five seconds: 125 frames at 25 frames per second.
inline constexpr int kMaxFrames = 125;

// One picture effect: data/effects/pictures/NN_key.json makes installed picture effect NN.
struct PictureEffectSource {
    std::string file;        // for messages
    int number = 0;          // N, from the file's NN
    QString name;            // the display name "wj_x_g_c_l_0"
    int frames = 0;
    std::uint64_t seed = 0;
    std::string painter;     // which painter draws it
    int fade_in = 0;         // frames over which the whole effect fades in ...
    int fade_out = 0;        // ... and out at its end
    PngColours colours = PngColours::Palette;   // "png": "palette", "dithered" or "truecolour"
    json params;             // the painter's own settings
};

// One caption: an entry of data/effects/captions/GG_key.json makes text effect (G, K), K
// counting the file's entries from 1.
struct CaptionSource {
    std::string file;
    int category = 0;        // G
    int number = 0;          // K
    QString name;            // "wj_x_g_c_l_0"
    QString text;            // the title line
    QString sub;             // a smaller line under it, may be empty
    QString marks;           // "wxcs03"; the first mark's band holds the caption
    std::string motion;
    std::string ornament;    // may be empty
    int frames = 0;
    std::uint64_t seed = 0;
    json look;               // the named look of caption_looks.json with this caption's changes
};

struct EffectSources {
    std::vector<PictureEffectSource> pictures;
    std::vector<CaptionSource> captions;
};

// Reads data/effects below `folder`. Throws std::runtime_error naming the file and the key at
// fault; nothing is built from a tree with a fault in it.
EffectSources read_effect_sources(const std::string& folder);

} // namespace velmora::effectbuild
