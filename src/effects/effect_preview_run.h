#pragma once

#include <functional>
#include <vector>
#include <QPainter>
#include <QString>

#include "core/clock.h"
#include "core/data_root.h"
#include "effects/effect_layer.h"
#include "effects/text_effect_lists.h"

namespace velmora {

// How long each frame of an effect window's preview shows: album frames run at 25 a second.
inline constexpr int kPreviewFrameMs = 1000 / kFramesPerSecond;

// One preview of an effect window: some rows of one effect list (the selected row, or all)
// played from album frame 0 over a picture, through the album's effect layer with the preview
// pictures, so the windows show exactly what the album will. The caller paces it by a real
// clock: frame n belongs at n x kPreviewFrameMs, and a caller that falls behind skips frames
// rather than slowing the effects down. Every effect plays once, from the first frame whose
// clock shows its start second.
//
// While it runs, the played rows of the list read "qidong" with an overlay while they show and
// "wancheng" without one once they are over; reset_rows() puts every row of the list back to
// "tingzhi" without an overlay. The list is borrowed: it outlives the run and keeps its rows
// while it lasts (the window locks the commands that change it). Interface thread.
class EffectPreviewRun {
public:
    // Pictures decoded ahead for the 800 x 450 panel: a few dozen of them cover what shows next.
    static constexpr qsizetype kCacheBytes = qsizetype(64) * 1024 * 1024;

    EffectPreviewRun(const DataRoot& root, PictureEffectTable& list, const std::vector<int>& rows);
    EffectPreviewRun(const DataRoot& root, TextEffectTable& list, const std::vector<int>& rows);
    EffectPreviewRun(const EffectPreviewRun&) = delete;
    EffectPreviewRun& operator=(const EffectPreviewRun&) = delete;

    // The album frame that belongs at `elapsed_ms` since the preview started.
    static int frame_at(qint64 elapsed_ms) { return int(elapsed_ms / kPreviewFrameMs); }
    // When frame `frame` is due.
    static qint64 frame_due_ms(int frame) { return qint64(frame) * kPreviewFrameMs; }

    // Moves the preview to album frame `frame` (frames may be skipped) and sets the played rows'
    // states for it.
    void show_frame(int frame);
    int frame() const { return frame_; }
    // The preview clock of the frame shown, "hh:mm:ss".
    QString clock_text() const { return frames_to_clock(frame_); }
    // Every played effect is over.
    bool finished() const;
    // Frames of the played effects reached, of all their frames.
    int progress() const;
    int progress_maximum() const;

    // The effects of the frame shown, laid over `painter`'s device of `size`.
    void paint(QPainter& painter, QSize size);

    // Every row of the list back to waiting without an overlay, as a stopped preview leaves them.
    void reset_rows();

private:
    struct Played {
        int row;
        int start;     // album frame; -1 when the start cannot be read (it never plays)
        int frames;
    };
    template <class Entry>
    void take_rows(EffectTable<Entry>& list, EffectTable<Entry>& copies, const std::vector<int>& rows);
    bool over(const Played& p) const;

    PictureEffectTable pictures_;   // the played rows, what the layer lays
    TextEffectTable texts_;
    EffectLayer layer_;
    std::vector<Played> played_;
    std::function<void(int row, EffectRunState state, bool overlay)> set_row_state_;
    std::function<void()> reset_rows_;
    int frame_ = -1;
};

} // namespace velmora
