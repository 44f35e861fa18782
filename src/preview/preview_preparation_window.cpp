/*
 * Runs a workspace preparation inside a modal progress window. run() arms a one-millisecond
 * single-shot timer and enters exec(), so start() calls the preparation only once the event loop
 * runs. The preparation's callbacks pump events, which lets the close label set stop_asked_, and
 * they advance the bar. An exception is caught in start() and rethrown from run() after exec() has
 * returned.
 */
#include "preview/preview_preparation_window.h"

#include <QCoreApplication>
#include <QLabel>

namespace velmora {

PreviewPreparationWindow::PreviewPreparationWindow(const WindowSkin& skin, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm12"), QStringLiteral("配置文件"), QSize(460, 120), skin, parent),
      bar_(new QProgressBar(this)) {
    auto* text = new QLabel(QStringLiteral("正在准备预览相册所需的文件..."), this);
    text->setGeometry(24, 50, 412, 20);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setGeometry(24, 78, 412, 14);
    bar_->setTextVisible(false);
    start_timer_.setSingleShot(true);
    start_timer_.setInterval(1);
    connect(&start_timer_, &QTimer::timeout, this, &PreviewPreparationWindow::start);
}

WorkspaceOutcome PreviewPreparationWindow::run(int steps, const WorkspacePreparation& prepare) {
    prepare_ = &prepare;
    outcome_ = WorkspaceOutcome::Stopped;
    error_ = nullptr;
    stop_asked_ = false;
    // A zero or negative step count still gives a range of 0 to 1, so the bar never spans an empty
    // range.
    bar_->setRange(0, std::max(steps, 1));
    bar_->setValue(0);
    start_timer_.start();
    exec();
    start_timer_.stop();
    prepare_ = nullptr;
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
    return outcome_;
}

void PreviewPreparationWindow::start() {
    const WorkspaceCallbacks callbacks{[this] {
                                           QCoreApplication::processEvents();
                                           return stop_asked_;
                                       },
                                       [this] { bar_->setValue(std::min(bar_->value() + 1, bar_->maximum())); }};
    try {
        outcome_ = (*prepare_)(callbacks);
    } catch (...) {
        error_ = std::current_exception();
    }
    // A stop asked during the last steps overrides whatever outcome the preparation returned.
    if (stop_asked_)
        outcome_ = WorkspaceOutcome::Stopped;
    accept();
}

} // namespace velmora
