#pragma once

#include <compare>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>
#include <QImage>
#include <QPoint>

namespace velmora {

// Frame file `file` of installed effect `source` (the layer's numbering of the effects it lays).
struct EffectFrameKey {
    int source = 0;
    int file = 0;
    auto operator<=>(const EffectFrameKey&) const = default;
};

// An effect picture ready to lay: only its visible part, `offset` from the overlay's corner, or
// only its visible parts, packed into `image`, each `source` rectangle of it laid `at` from the
// overlay's corner. `image` is premultiplied 32-bit, or palette indices into `palette` (the
// premultiplied colours) for a picture stored with a palette: a quarter of the memory, so the
// frames of the effects an album repeats stay decoded.
struct CroppedFrame {
    struct Part {
        QRect source;
        QPoint at;
    };
    QImage image;     // null when nothing of it is visible or the file cannot be read
    QPoint offset;    // where all of `image` lies when there are no parts
    std::vector<Part> parts;
    std::vector<QRgb> palette;  // empty for a 32-bit image
    qsizetype bytes() const { return image.sizeInBytes() + qsizetype(palette.size() * sizeof(QRgb)); }
};

// The premultiplied 32-bit pixels of `frame.image`: the image itself, or its palette indices
// looked up into `scratch` (grown as needed, reused from frame to frame), whose top-left
// frame.image.size() pixels are then the frame's.
const QImage& premultiplied_pixels(const CroppedFrame& frame, QImage& scratch);

// The part of `image` (premultiplied alpha) that is not fully transparent, as a cropped frame.
CroppedFrame crop_to_visible(const QImage& image);

// The visible parts of effect picture `picture` (a palette picture or 32-bit with alpha),
// drawn for `drawn_for` and laid on a frame of `render_size`: the tiles (`tile` pixels square,
// neighbours in a row joined) that are not fully transparent, each scaled by render size /
// drawn_for taking the nearest pixel, and packed into one image, the runs of a row of tiles
// side by side and the rows one under another; a palette picture keeps its indices. Effects
// are drawn sparse: particles over the whole picture leave most of it transparent, and only
// what shows is kept and blended. Nearest pixels suit scales near 1 only (the 1920 x 1088
// frame of a high-quality album, say); other sizes want smooth scaling of the cropped picture.
CroppedFrame pack_visible_tiles(const QImage& picture, QSize drawn_for, QSize render_size, int tile = 64);

// Effect pictures decoded ahead of need on `workers` threads, so laying effects does not make
// the frame step wait for the disk or the PNG decoder. The workers decode the frames asked for
// by ahead(), in order, while the cache holds less than `max_bytes`. `decode` runs on the
// workers and on the caller's thread at once, so it must be safe to call from several threads.
// The other members are called from one thread, the one that lays the effects.
class EffectFrameCache {
public:
    using Decode = std::function<CroppedFrame(const EffectFrameKey&)>;

    EffectFrameCache(Decode decode, qsizetype max_bytes, int workers = 1);
    ~EffectFrameCache();
    EffectFrameCache(const EffectFrameCache&) = delete;
    EffectFrameCache& operator=(const EffectFrameCache&) = delete;

    // The frame: from the cache, after the worker when it is decoding it, or decoded here.
    CroppedFrame get(const EffectFrameKey& key);
    // The frames needed next, in order of need: the workers decode those not held yet.
    void ahead(const std::vector<EffectFrameKey>& wanted);
    // Keeps the held frames needed soonest within three quarters of the budget, leaving room to
    // decode ahead; `next_use` gives the album frame a frame is needed at next, nothing when it
    // is not needed again. Effects repeat (combinations reuse the same few), so frames kept this
    // way are decoded once per run when they fit.
    void retain(const std::function<std::optional<int>(const EffectFrameKey&)>& next_use);
    qsizetype bytes() const;

private:
    void work();
    void insert_locked(const EffectFrameKey& key, CroppedFrame frame);

    Decode decode_;
    const qsizetype max_bytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<EffectFrameKey, CroppedFrame> held_;
    std::set<EffectFrameKey> wanted_;
    std::deque<EffectFrameKey> queue_;
    std::set<EffectFrameKey> decoding_;
    qsizetype bytes_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace velmora
