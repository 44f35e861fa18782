/*
 * Prepares effect pictures for laying over album frames and keeps them in a memory-bounded cache
 * filled by background threads. crop_to_visible and pack_visible_tiles reduce a decoded picture to
 * a CroppedFrame holding only its visible pixels, either one cropped image at an offset or tiles
 * packed into shelves, the latter keeping palette indices when the source has a palette.
 * premultiplied_pixels expands such indices at drawing time. EffectFrameCache shares held_,
 * queue_, decoding_, wanted_ and bytes_ between the calling thread and its workers under one
 * mutex, and the waits in get() and in the workers are woken through changed_.
 */
#include "effects/effect_frame_cache.h"

#include "production/stage_times.h"

#include <algorithm>
#include <pthread.h>

namespace velmora {

namespace {

// Whether any pixel of the row has alpha; the OR of a whole row is one pass the compiler
// vectorises, and most rows of a sparse effect are empty.
bool row_visible(const QRgb* row, int width) {
    // OR-ing every pixel keeps any nonzero alpha bit in the top byte, so one test after the loop
    // replaces a test per pixel.
    QRgb any = 0;
    for (int x = 0; x < width; ++x)
        any |= row[x];
    return qAlpha(any) != 0;
}

// The bounds of the pixels of a palette picture whose entries are not fully transparent; a null
// rectangle when there is none. Effect frames are mostly stored with a palette, and finding the
// bounds on one byte a pixel before converting saves converting what is transparent.
QRect indexed_bounds(const QImage& image) {
    // clear[i] marks palette entries with zero alpha; entries past the colour table stay false, so
    // an index without a colour counts as visible.
    bool clear[256] = {};
    const QList<QRgb> table = image.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        clear[i] = qAlpha(table[i]) == 0;
    int top = -1, bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        int x = 0;
        // Scan from the left for the first visible index; a row with none is skipped and leaves
        // the bounds unchanged.
        while (x < image.width() && clear[row[x]])
            ++x;
        if (x == image.width())
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x);
        int last = image.width() - 1;
        // The scan from the right stops at the current right bound: pixels at or left of it cannot
        // widen the box, so later rows scan less.
        while (last > right && clear[row[last]])
            --last;
        right = std::max(right, last);
    }
    // QRect(QPoint, QPoint) is inclusive at both corners, so a single visible pixel at (3, 2)
    // gives a 1 x 1 rectangle at (3, 2).
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CroppedFrame crop_to_visible(const QImage& source) {
    if (source.isNull())
        return {};
    // Palette pictures are bounded on their one-byte indices, and only the visible copy is
    // converted to 32-bit, so this path returns no palette.
    if (source.format() == QImage::Format_Indexed8) {
        const QRect visible = indexed_bounds(source);
        if (visible.isNull())
            return {};
        return {source.copy(visible).convertToFormat(QImage::Format_ARGB32_Premultiplied), visible.topLeft(), {}, {}};
    }
    // Both 32-bit alpha formats keep alpha in the top byte, so the bounds are found before any
    // conversion, and only the visible part is converted.
    const bool alpha_32 = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_ARGB32_Premultiplied;
    // Formats other than the two 32-bit alpha ones are converted whole first, since their alpha
    // cannot be read in place.
    const QImage image = alpha_32 ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!row_visible(row, width))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        // The left scan stops at the current left bound, as the right scan stops at the right one,
        // so each row only looks where it could widen the box.
        while (x < left && qAlpha(row[x]) == 0)
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && qAlpha(row[x]) == 0)
            --x;
        right = std::max(right, x);
    }
    if (top < 0)
        return {};
    const QRect visible(QPoint(left, top), QPoint(right, bottom));
    // A picture visible to its edges is used without copying; ARGB32 input becomes premultiplied
    // only here, after cropping, so only the visible area is converted.
    QImage cropped = visible == image.rect() ? image : image.copy(visible);
    return {cropped.convertToFormat(QImage::Format_ARGB32_Premultiplied), visible.topLeft(), {}, {}};
}

namespace {

// The pixels of an effect picture: palette indices with their premultiplied colours, or
// premultiplied 32-bit colours.
class PickedPixels {
public:
    // Palette pictures and both 32-bit alpha formats are kept as they are; anything else is
    // converted once here, so copy_row and any_visible only handle these three cases.
    explicit PickedPixels(const QImage& picture)
        : image_(picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_ARGB32 ||
                         picture.format() == QImage::Format_ARGB32_Premultiplied
                     ? picture
                     : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
          indexed_(image_.format() == QImage::Format_Indexed8), premultiplied_(image_.format() == QImage::Format_ARGB32_Premultiplied) {
        if (!indexed_)
            return;
        const QList<QRgb> colours = image_.colorTable();
        // The palette always has 256 entries so any index byte can be looked up; entries past the
        // colour table stay 0, which is fully transparent.
        palette_.assign(256, 0);
        for (qsizetype i = 0; i < colours.size() && i < 256; ++i)
            palette_[std::size_t(i)] = qPremultiply(colours[i]);
    }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool indexed() const { return indexed_; }
    const std::vector<QRgb>& palette() const { return palette_; }
    // Pixels from_x[0 .. count) of row `y` into `out`, as the packed image keeps them: one byte
    // a pixel for a palette picture, four otherwise. The row is looked up once, not per pixel.
    void copy_row(int y, const int* from_x, int count, uchar* out) const {
        const uchar* line = image_.constScanLine(y);
        if (indexed_) {
            for (int x = 0; x < count; ++x)
                out[x] = line[from_x[x]];
            return;
        }
        const auto* row = reinterpret_cast<const QRgb*>(line);
        auto* to = reinterpret_cast<QRgb*>(out);
        for (int x = 0; x < count; ++x)
            to[x] = premultiplied_ ? row[from_x[x]] : qPremultiply(row[from_x[x]]);
    }
    // Whether any of `count` pixels from (x, y) shows.
    bool any_visible(int x, int y, int count) const {
        if (indexed_) {
            const uchar* row = image_.constScanLine(y) + x;
            for (int i = 0; i < count; ++i)
                if (qAlpha(palette_[row[i]]) != 0)
                    return true;
            return false;
        }
        return row_visible(reinterpret_cast<const QRgb*>(image_.constScanLine(y)) + x, count);
    }

private:
    QImage image_;
    bool indexed_, premultiplied_;
    std::vector<QRgb> palette_;
};

// The runs of tiles of a row of tiles that show anything, as rectangles of the picture.
void visible_runs(const PickedPixels& pixels, int top, int tile, std::vector<QRect>& runs) {
    // Columns round up: a width of 130 with 64-pixel tiles gives 3 columns, the last one 2 pixels
    // wide; the tile row is clipped at the picture's bottom.
    const int width = pixels.width(), columns = (width + tile - 1) / tile;
    const int bottom = std::min(pixels.height(), top + tile);
    std::vector<char> seen(std::size_t(columns), 0);
    // Each tile column is tested row by row until one visible pixel is found; after that its later
    // rows are not read.
    for (int y = top; y < bottom; ++y)
        for (int c = 0; c < columns; ++c)
            if (!seen[std::size_t(c)])
                seen[std::size_t(c)] = pixels.any_visible(c * tile, y, std::min(tile, width - c * tile));
    // Adjacent visible columns merge into one run: seen flags 1,1,0,1 give a run over columns 0..1
    // and another over column 3, each spanning the tile row's height and clipped to the picture's
    // width.
    for (int c = 0; c < columns;) {
        if (!seen[std::size_t(c)]) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < columns && seen[std::size_t(c)])
            ++c;
        runs.emplace_back(QPoint(first * tile, top), QPoint(std::min(width, c * tile) - 1, bottom - 1));
    }
}

} // namespace

// A frame without a palette is drawn from its own image. Otherwise each index is looked up into
// scratch, which is reallocated only when too small or of another format, so it never shrinks from
// frame to frame.
const QImage& premultiplied_pixels(const CroppedFrame& frame, QImage& scratch) {
    if (frame.palette.empty())
        return frame.image;
    const int w = frame.image.width(), h = frame.image.height();
    if (scratch.width() < w || scratch.height() < h || scratch.format() != QImage::Format_ARGB32_Premultiplied)
        scratch = QImage(std::max(w, scratch.width()), std::max(h, scratch.height()), QImage::Format_ARGB32_Premultiplied);
    const QRgb* palette = frame.palette.data();
    for (int y = 0; y < h; ++y) {
        const uchar* in = frame.image.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = palette[in[x]];
    }
    return scratch;
}

CroppedFrame pack_visible_tiles(const QImage& picture, QSize drawn_for, QSize render_size, int tile) {
    if (picture.isNull() || drawn_for.isEmpty() || render_size.isEmpty())
        return {};
    const PickedPixels pixels(picture);
    // Where a run lies on the frame: the same mapping for every run, so neighbours meet exactly.
    const int w = render_size.width(), h = render_size.height();
    // Integer division floors, and each target spans to_x(left) to to_x(right + 1) - 1, so
    // neighbouring runs meet without gap or overlap. Drawn for 1080 rows and laid on 1088, the
    // tile row 1024..1079 maps to rows 1031..1087.
    const auto to_x = [&](int x) { return x * w / drawn_for.width(); };
    const auto to_y = [&](int y) { return y * h / drawn_for.height(); };
    // One shelf of the packed image a row of tiles: its runs share their top and height.
    std::vector<std::vector<QRect>> shelves;
    int packed_width = 0, packed_height = 0;
    std::vector<QRect> runs;
    for (int top = 0; top < pixels.height(); top += tile) {
        runs.clear();
        visible_runs(pixels, top, tile, runs);
        std::vector<QRect> targets;
        int shelf_width = 0;
        for (const QRect& run : runs) {
            // A run that maps to no pixel, which can happen when shrinking, is dropped.
            const QRect target(QPoint(to_x(run.left()), to_y(run.top())), QPoint(to_x(run.right() + 1) - 1, to_y(run.bottom() + 1) - 1));
            if (target.isEmpty())
                continue;
            targets.push_back(target);
            shelf_width += target.width();
        }
        if (targets.empty())
            continue;
        packed_width = std::max(packed_width, shelf_width);
        // All runs of one tile row share its top and bottom, so the first target's height is the
        // whole shelf's height.
        packed_height += targets.front().height();
        shelves.push_back(std::move(targets));
    }
    // No visible tile yields a default CroppedFrame with a null image, which the drawing code
    // skips.
    if (packed_width <= 0 || packed_height <= 0)
        return {};
    CroppedFrame frame;
    frame.image = QImage(packed_width, packed_height, pixels.indexed() ? QImage::Format_Indexed8 : QImage::Format_ARGB32_Premultiplied);
    // For a 32-bit picture this palette is empty, which premultiplied_pixels takes as drawing the
    // image directly.
    frame.palette = pixels.palette();
    const int pixel_bytes = pixels.indexed() ? 1 : 4;
    int y_packed = 0;
    std::vector<int> from_x;
    for (const std::vector<QRect>& shelf : shelves) {
        int x_packed = 0;
        for (const QRect& target : shelf) {
            from_x.resize(std::size_t(target.width()));
            for (int x = 0; x < target.width(); ++x)
                from_x[std::size_t(x)] = std::min(pixels.width() - 1, (target.left() + x) * drawn_for.width() / w);
            for (int y = 0; y < target.height(); ++y) {
                const int from_y = std::min(pixels.height() - 1, (target.top() + y) * drawn_for.height() / h);
                // Each target row is written on packed row y_packed + y, starting x_packed pixels
                // in, counted in bytes of this format.
                pixels.copy_row(from_y, from_x.data(), target.width(), frame.image.scanLine(y_packed + y) + x_packed * pixel_bytes);
            }
            // Each part records where the run sits in the packed image and where on the overlay it
            // is drawn.
            frame.parts.push_back({QRect(x_packed, y_packed, target.width(), target.height()), target.topLeft()});
            x_packed += target.width();
        }
        y_packed += shelf.front().height();
    }
    return frame;
}

// At least one worker is started even when workers is zero or negative; each runs work() until the
// destructor stops it.
EffectFrameCache::EffectFrameCache(Decode decode, qsizetype max_bytes, int workers)
    : decode_(std::move(decode)), max_bytes_(max_bytes) {
    for (int i = 0; i < std::max(1, workers); ++i)
        workers_.emplace_back([this] { work(); });
}

// stopping_ is set under the lock before notifying, so no worker misses the wake-up between its
// check and its wait; join then waits for any decode in progress to finish.
EffectFrameCache::~EffectFrameCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

qsizetype EffectFrameCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

// A key already held keeps its first frame, so a key decoded twice, once by get() and once by a
// worker, is counted in bytes_ only once.
void EffectFrameCache::insert_locked(const EffectFrameKey& key, CroppedFrame frame) {
    if (held_.count(key))
        return;
    bytes_ += frame.bytes();
    held_.emplace(key, std::move(frame));
}

CroppedFrame EffectFrameCache::get(const EffectFrameKey& key) {
    std::unique_lock lock(mutex_);
    // Waiting out a worker's decode of the same key avoids decoding it twice at once; afterwards
    // the frame is either held or must be decoded here.
    changed_.wait(lock, [&] { return !decoding_.count(key); });
    if (const auto found = held_.find(key); found != held_.end())
        return found->second;
    // The key leaves the queue so no worker starts on it while this thread decodes, and the lock
    // is released during the decode so the workers keep going.
    std::erase(queue_, key);
    lock.unlock();
    CroppedFrame frame = decode_(key);
    lock.lock();
    // The frame is held even past max_bytes_; the budget only stops workers from decoding ahead,
    // not get().
    insert_locked(key, frame);
    return frame;
}

void EffectFrameCache::ahead(const std::vector<EffectFrameKey>& wanted) {
    {
        std::lock_guard lock(mutex_);
        // Each call replaces the previous wishes: keys queued earlier but no longer wanted are
        // dropped, and a worker finishing one of them discards its frame.
        wanted_ = std::set<EffectFrameKey>(wanted.begin(), wanted.end());
        queue_.clear();
        for (const EffectFrameKey& key : wanted)
            if (!held_.count(key) && !decoding_.count(key))
                queue_.push_back(key);
    }
    changed_.notify_all();
}

void EffectFrameCache::retain(const std::function<std::optional<int>(const EffectFrameKey&)>& next_use) {
    {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<int, EffectFrameKey>> by_use;
        for (const auto& [key, frame] : held_)
            if (const std::optional<int> use = next_use(key))
                by_use.emplace_back(*use, key);
        std::sort(by_use.begin(), by_use.end());
        std::set<EffectFrameKey> keep;
        qsizetype kept = 0;
        for (const auto& [use, key] : by_use) {
            const qsizetype bytes = held_.at(key).bytes();
            // Frames are kept in order of next use until the next one would pass three quarters of
            // the budget. With 400 MB, frames of 100, 150 and 80 MB by soonest use keep the first
            // two (250 MB); the third is dropped since 330 exceeds 300, and so is anything after
            // it. Frames not needed again are dropped too.
            if (kept + bytes > max_bytes_ * 3 / 4)
                break;
            kept += bytes;
            keep.insert(key);
        }
        for (auto it = held_.begin(); it != held_.end();) {
            if (keep.count(it->first)) {
                ++it;
                continue;
            }
            bytes_ -= it->second.bytes();
            it = held_.erase(it);
        }
    }
    // Dropping frames lowers bytes_, which may let a worker waiting on the budget continue, hence
    // the notify.
    changed_.notify_all();
}

void EffectFrameCache::work() {
    pthread_setname_np(pthread_self(), kEffectDecoderThreadName);
    std::unique_lock lock(mutex_);
    for (;;) {
        // A worker sleeps while the queue is empty or the cache is at or over budget, and resumes
        // after a notify once retain() or ahead() changes that.
        changed_.wait(lock, [&] { return stopping_ || (!queue_.empty() && bytes_ < max_bytes_); });
        if (stopping_)
            return;
        const EffectFrameKey key = queue_.front();
        queue_.pop_front();
        // Marking the key as decoding makes get() wait for this result instead of decoding the key
        // again.
        decoding_.insert(key);
        lock.unlock();
        CroppedFrame frame = decode_(key);
        lock.lock();
        decoding_.erase(key);
        // A frame whose key left wanted_ while it was decoded, because ahead() was called
        // meanwhile, is thrown away.
        if (wanted_.count(key))
            insert_locked(key, std::move(frame));
        changed_.notify_all();
    }
}

} // namespace velmora
