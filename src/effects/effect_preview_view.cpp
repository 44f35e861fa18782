/*
 * Shows an effect preview over a fixed background picture and paces its frames from a clock.
 * start() stops any earlier run, takes ownership of the new one, notes the start time and ticks at
 * once. Each tick asks EffectPreviewRun which frame belongs to the elapsed time, shows it when it
 * differs, reports the change and re-arms a single-shot timer for the next frame. stop() halts the
 * timer, resets the run's rows and drops the run, so paintEvent draws only the background.
 */
#include "effects/effect_preview_view.h"

#include <QElapsedTimer>
#include <QPainter>

namespace velmora {
namespace {

qint64 process_clock_ms() {
    // The static timer starts on the first call, so values count from then; only differences
    // between calls are used.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

EffectPreviewView::EffectPreviewView(QImage background, QWidget* parent, Clock clock)
    : QWidget(parent), background_(std::move(background)), clock_(clock ? std::move(clock) : Clock(process_clock_ms)) {
    setObjectName(QStringLiteral("preview_panel"));
    setFixedSize(kEffectCanvasWidth, kEffectCanvasHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &EffectPreviewView::tick);
}

EffectPreviewView::~EffectPreviewView() = default;

qint64 EffectPreviewView::elapsed_ms() const { return clock_() - started_ms_; }

void EffectPreviewView::start(std::unique_ptr<EffectPreviewRun> run) {
    // Stopping first halts the timer and resets the rows of any run being replaced.
    stop();
    run_ = std::move(run);
    started_ms_ = clock_();
    // Ticking right away shows frame 0 without waiting for the timer.
    tick();
}

void EffectPreviewView::stop() {
    timer_.stop();
    if (!run_)
        return;
    run_->reset_rows();
    run_.reset();
    update();
}

void EffectPreviewView::tick() {
    if (!run_)
        return;
    const qint64 elapsed = elapsed_ms();
    const int frame = EffectPreviewRun::frame_at(elapsed);
    // A frame is shown only when it changes; when ticks arrive late, the frames in between are
    // skipped.
    if (frame != run_->frame()) {
        run_->show_frame(frame);
        update();
        emit frame_shown(run_->clock_text(), run_->progress(), run_->progress_maximum());
    }
    // run_ is checked again because a slot connected to frame_shown may have called stop().
    if (run_ && run_->finished()) {
        emit finished();
        return;
    }
    if (run_)
        timer_.start(int(std::max<qint64>(1, EffectPreviewRun::frame_due_ms(frame + 1) - elapsed)));
}

void EffectPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), background_);
    if (run_)
        run_->paint(painter, size());
}

} // namespace velmora
