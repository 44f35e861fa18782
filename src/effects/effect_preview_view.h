#pragma once

#include <functional>
#include <memory>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "effects/effect_preview_run.h"

namespace velmora {

// The 800 x 450 preview panel of an effect window: its picture and, while a preview runs, the
// effects of the frame due now laid over it. Frames are paced by a steady clock at 25 a second:
// each tick shows the frame that belongs at the time it fires, so a slow paint skips frames and
// never slows the effects down. Children (the text window's still) lie above the painting.
class EffectPreviewView : public QWidget {
    Q_OBJECT
public:
    // Milliseconds of a steady clock; the default is the monotonic clock of the process.
    using Clock = std::function<qint64()>;

    EffectPreviewView(QImage background, QWidget* parent, Clock clock = {});
    ~EffectPreviewView() override;

    // Plays `run` from its frame 0, which shows at once.
    void start(std::unique_ptr<EffectPreviewRun> run);
    // Ends the run, if any: its rows go back to waiting and nothing of it stays painted.
    void stop();
    bool running() const { return run_ != nullptr; }
    const EffectPreviewRun* run() const { return run_.get(); }

signals:
    // A new frame shows: the preview clock and the progress of the played effects.
    void frame_shown(const QString& clock, int progress, int maximum);
    // Every played effect is over; the owner stops the preview.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    qint64 elapsed_ms() const;

    QImage background_;
    Clock clock_;
    std::unique_ptr<EffectPreviewRun> run_;
    QTimer timer_;
    qint64 started_ms_ = 0;
};

} // namespace velmora
