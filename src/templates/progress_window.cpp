/*
 * Runs one job inside a modal framed window with a progress bar: run() stores the job, starts a
 * one-shot timer and enters exec(), and the timer calls start_job(), which runs the job and
 * accepts, ending exec(). in_run_ lets a nested run() call its job directly, and running_ keeps
 * the close label from rejecting mid-job.
 */
#include "templates/progress_window.h"

namespace velmora {

ProgressWindow::ProgressWindow(const WindowSkin& skin, QWidget* parent, int start_delay_ms)
    : FramedWindow(QStringLiteral("TForm13"), QStringLiteral("加载照片"), QSize(460, 110), skin, parent),
      bar_(new QProgressBar(this)) {
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setGeometry(24, 64, 412, 14);
    bar_->setTextVisible(false);
    start_timer_.setSingleShot(true);
    start_timer_.setInterval(start_delay_ms);
    connect(&start_timer_, &QTimer::timeout, this, &ProgressWindow::start_job);
}

void ProgressWindow::run(const QString& title, std::function<void()> job) {
    set_caption(title);
    set_progress(0, 1);
    if (in_run_) {
        // Asked again from inside a running job's window (a reload after a deletion): the
        // window is already up, so the job runs in it at once.
        job();
        return;
    }
    in_run_ = true;
    job_ = std::move(job);
    start_timer_.start();
    exec();
    in_run_ = false;
    start_timer_.stop();
    job_ = nullptr;
}

// Zeroes the delay only for this call and restores it afterwards, so later run() calls keep the
// constructor's delay.
void ProgressWindow::run_now(const QString& title, std::function<void()> job) {
    const int delay = start_timer_.interval();
    start_timer_.setInterval(0);
    run(title, std::move(job));
    start_timer_.setInterval(delay);
}

void ProgressWindow::set_progress(int value, int maximum) {
    // The maximum is raised to at least 1 so the range is never 0 to 0.
    bar_->setRange(0, std::max(maximum, 1));
    bar_->setValue(value);
}

void ProgressWindow::start_job() {
    running_ = true;
    if (job_)
        job_();
    running_ = false;
    accept();
}

void ProgressWindow::close_label_released() {
    // Closing before the timer fires rejects, which ends exec() before the job has run, so the job
    // never runs.
    if (!running_)
        reject();
}

} // namespace velmora
