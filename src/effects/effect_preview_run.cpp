/*
 * Plays chosen rows of one effect list through an EffectLayer built on the run's own copies of
 * those rows, and mirrors each row's progress back into the borrowed list. The constructor copies
 * the valid rows, records each row's start frame and length in played_, and binds lambdas that
 * write into the original list. show_frame sets those states for each frame, while progress,
 * finished and paint read frame_ and played_.
 */
#include "effects/effect_preview_run.h"

#include <algorithm>

#include "effects/effect_clip.h"

namespace velmora {

EffectPreviewRun::EffectPreviewRun(const DataRoot& root, PictureEffectTable& list, const std::vector<int>& rows)
    : layer_(root, pictures_, texts_, FrameSet::Preview, kCacheBytes) {
    take_rows(list, pictures_, rows);
}

EffectPreviewRun::EffectPreviewRun(const DataRoot& root, TextEffectTable& list, const std::vector<int>& rows)
    : layer_(root, pictures_, texts_, FrameSet::Preview, kCacheBytes) {
    take_rows(list, texts_, rows);
}

template <class Entry>
void EffectPreviewRun::take_rows(EffectTable<Entry>& list, EffectTable<Entry>& copies, const std::vector<int>& rows) {
    list.reset_states();
    for (int row : rows) {
        // Out-of-range rows are skipped. An unreadable start becomes -1, which over() counts as
        // ended at once: its frames add to progress_maximum but never to progress.
        if (row < 0 || row >= list.size())
            continue;
        const Entry& e = list.at(row);
        copies.append(e);
        played_.push_back({row, clock_start_frame(e.start).value_or(-1), e.frame_count});
    }
    // The lambdas capture the list by reference, so the list must outlive the run.
    set_row_state_ = [&list](int row, EffectRunState state, bool overlay) {
        list.at(row).state = state;
        list.at(row).overlay = overlay;
    };
    reset_rows_ = [&list] { list.reset_states(); };
    layer_.album_started();
}

// An effect is seen on frames start .. start + F - 2; on frame start + F - 1 its last picture
// is loaded and hidden at once, which ends it.
bool EffectPreviewRun::over(const Played& p) const { return p.start < 0 || frame_ >= p.start + p.frames - 1; }

void EffectPreviewRun::show_frame(int frame) {
    frame_ = frame;
    for (const Played& p : played_) {
        if (over(p))
            set_row_state_(p.row, EffectRunState::Finished, false);
        else if (frame_ >= p.start)
            set_row_state_(p.row, EffectRunState::Running, true);
        else
            set_row_state_(p.row, EffectRunState::Waiting, false);
    }
}

bool EffectPreviewRun::finished() const {
    return std::all_of(played_.begin(), played_.end(), [this](const Played& p) { return over(p); });
}

int EffectPreviewRun::progress() const {
    // Each effect adds the frames it has reached, capped at its length: start 50 with 100 frames,
    // at frame 74, adds 74 - 50 + 1 = 25.
    int reached = 0;
    for (const Played& p : played_)
        if (p.start >= 0 && frame_ >= p.start)
            reached += std::min(p.frames, frame_ - p.start + 1);
    return reached;
}

int EffectPreviewRun::progress_maximum() const {
    int total = 0;
    for (const Played& p : played_)
        total += p.frames;
    return total;
}

void EffectPreviewRun::paint(QPainter& painter, QSize size) {
    if (frame_ >= 0)
        layer_.paint_effects(painter, size, frame_);
}

void EffectPreviewRun::reset_rows() { reset_rows_(); }

} // namespace velmora
