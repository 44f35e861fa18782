#pragma once

#include <exception>
#include <QProgressBar>
#include <QTimer>

#include "core/framed_window.h"
#include "preview/album_preview.h"

namespace velmora {

// "配置文件" (TForm12): prepares the album preview's workspace with a progress bar and closes
// itself. Its close label stops the preparation, and playing does not start then.
class PreviewPreparationWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit PreviewPreparationWindow(const WindowSkin& skin, QWidget* parent = nullptr);

    // Shows the window modally with a bar of `steps`, runs `prepare` in it once it shows and
    // closes when it returns. Returns what it returned; Stopped when the person stopped it. A
    // DataError it throws is thrown on from here, after the window closed.
    WorkspaceOutcome run(int steps, const WorkspacePreparation& prepare);
    QProgressBar* bar() const { return bar_; }

protected:
    void close_label_released() override { stop_asked_ = true; }

private:
    void start();

    QProgressBar* bar_;
    QTimer start_timer_;
    const WorkspacePreparation* prepare_ = nullptr;
    WorkspaceOutcome outcome_ = WorkspaceOutcome::Stopped;
    std::exception_ptr error_;
    bool stop_asked_ = false;
};

} // namespace velmora
