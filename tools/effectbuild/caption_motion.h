#pragma once

#include <optional>
#include <string>
#include <vector>
#include <QPointF>

#include "caption_pieces.h"

namespace velmora::effectbuild {

// How a caption comes in. Letter by letter: Pop (each letter springs up from small, with an
// overshoot), Rise (letters float up into place), Drop (letters fall in and bounce), Stamp
// (letters land from large), Swing (letters swing up into place). The whole caption: Write
// (written on from left to right behind a travelling glint), Glow (blooms out of a bright
// glow that then breathes), Zoom (zooms in from large, then a sheen runs over it), Shimmer
// (fades up into place, then sheens run over it twice).
enum class CaptionMotion { Pop, Rise, Drop, Stamp, Swing, Write, Glow, Zoom, Shimmer };

CaptionMotion caption_motion_named(const std::string& name);

// Where one piece is at one frame, relative to where it rests.
struct PiecePose {
    QPointF offset;
    double scale = 1;
    double scale_x = 1;      // times `scale` across
    double angle = 0;        // degrees about the piece's pivot
    double opacity = 1;
};

// The whole caption at one frame.
struct CaptionPose {
    QPointF offset;          // of the whole caption
    double scale = 1;        // of the whole caption, about its middle
    double opacity = 1;
    std::vector<PiecePose> pieces;
    double glow = 1;         // how strongly shadows and glows are laid (above 1: a bloom)
    std::optional<double> sheen;    // 0 .. 1: a highlight passing over the letters
    std::optional<double> reveal;   // 0 .. 1: how much is written on, left to right
};

// The timing of a caption's frames: entrances, the still moment, sheens and the fade out.
class CaptionTimeline {
public:
    // `title_pixels`: the title's size, which sets how far pieces travel.
    CaptionTimeline(CaptionMotion motion, int frames, const std::vector<CaptionPiece>& pieces, double title_pixels);

    // The pose at `frame` (0 .. frames - 1); `amplitude` (0 .. 1) scales how far pieces
    // travel and swell, so a caption can be made to stay inside its picture.
    CaptionPose pose(int frame, double amplitude) const;
    // The frame (0-based) shown as the caption's still: everything in place, nothing passing.
    int still_frame() const { return still_; }

private:
    struct Entry {
        int start, length;
    };
    PiecePose piece_pose(std::size_t i, int frame, double amplitude) const;
    void add_whole_caption_motion(CaptionPose& pose, int frame, double amplitude) const;

    CaptionMotion motion_;
    int frames_;
    std::vector<CaptionPiece> pieces_;
    std::vector<Entry> entries_;
    double travel_;
    int intro_end_ = 0;
    int still_ = 0;
    int write_frames_ = 0;
    std::vector<int> sheens_;
};

} // namespace velmora::effectbuild
