/*
 * Runs the modal preview window over a TemplatePreview. open() resets and disables the controls
 * and arms a 1 ms single-shot timer before exec(), so that the load in start() runs inside the
 * modal loop. A DataError during that load shows a message and closes the window. Playing restarts
 * an elapsed clock and polls it every 10 ms, showing whichever movie frame is due. The commands
 * come back once frame_due() reports the end. leave() stops both timers, unloads the preview and
 * rejects the dialog.
 */
#include "preview/template_preview_window.h"

#include "core/data_error.h"

namespace velmora {
namespace {

constexpr QRect kDisplay{20, 52, 800, 450};

} // namespace

TemplatePreviewWindow::TemplatePreviewWindow(TemplatePreview& preview, Ui& ui, const WindowSkin& skin, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm19"), QStringLiteral("预览模板"), QSize(840, 572), skin, parent),
      preview_(preview), ui_(ui), display_(new FrameView(this)) {
    display_->setObjectName(QStringLiteral("display"));
    display_->setGeometry(kDisplay);
    // QRect::bottom() gives 52 + 450 - 1 = 501, so the controls start at 515.
    const int top = kDisplay.bottom() + 14;
    full_ = new QRadioButton(QStringLiteral("照片全屏显示效果"), this);
    full_->setGeometry(20, top, 160, 28);
    fitted_ = new QRadioButton(QStringLiteral("照片适中显示效果"), this);
    fitted_->setGeometry(190, top, 160, 28);
    information_ = new QLabel(this);
    information_->setObjectName(QStringLiteral("information"));
    information_->setGeometry(20, top + 30, 560, 20);
    information_->hide();
    // The buttons are right-aligned in the 840-wide window: back at 840 - 20 - 96 = 724, and play
    // 10 pixels to its left at 618.
    play_ = add_button(QStringLiteral("播放"), QRect(840 - 20 - 2 * 96 - 10, top, 96, 32));
    back_ = add_button(QStringLiteral("返回"), QRect(840 - 20 - 96, top, 96, 32));
    connect(play_, &QPushButton::clicked, this, &TemplatePreviewWindow::play);
    connect(back_, &QPushButton::clicked, this, &TemplatePreviewWindow::leave);
    connect(full_, &QRadioButton::clicked, this, [this] { fit_chosen(CropMark::FullScreen); });
    connect(fitted_, &QRadioButton::clicked, this, [this] { fit_chosen(CropMark::Fitted); });
    start_timer_.setSingleShot(true);
    start_timer_.setInterval(1);
    connect(&start_timer_, &QTimer::timeout, this, &TemplatePreviewWindow::start);
    frame_timer_.setTimerType(Qt::PreciseTimer);
    // Polling at a quarter of the 40 ms frame time, every 10 ms, shows each frame within about 10
    // ms of its due time.
    frame_timer_.setInterval(TemplatePreview::kFrameMs / 4);
    connect(&frame_timer_, &QTimer::timeout, this, &TemplatePreviewWindow::next_frame);
}

void TemplatePreviewWindow::open(const TemplatePreviewRequest& request) {
    request_ = request;
    information_->setText(information(request));
    display_->clear();
    // fit_chosen() ignores clicks until start() has loaded the template.
    fit_active_ = false;
    full_->hide();
    fitted_->hide();
    enable_commands(false);
    // exec() blocks until the window closes, so the load waits for the timer, which fires inside
    // the modal event loop once the window shows.
    start_timer_.start();
    exec();
}

QString TemplatePreviewWindow::information(const TemplatePreviewRequest& r) const {
    return QStringLiteral("%1  %2  横照片 %3  竖照片 %4  %5  %6")
        .arg(r.name, r.kind)
        .arg(r.landscape_slots)
        .arg(r.portrait_slots)
        .arg(r.duration, r.category);
}

void TemplatePreviewWindow::start() {
    try {
        preview_.load(request_);
    } catch (const DataError& error) {
        ui_.show_message(QStringLiteral("模板无法预览：%1").arg(error.message()));
        leave();
        return;
    }
    const bool choice = preview_.offers_fit_choice();
    full_->setVisible(choice);
    fitted_->setVisible(choice);
    (preview_.fit() == CropMark::Fitted ? fitted_ : full_)->setChecked(true);
    fit_active_ = true;
    play();
}

void TemplatePreviewWindow::play() {
    if (!preview_.loaded())
        return;
    enable_commands(false);
    // Playing restarts from movie frame 0 without loading again.
    shown_ = next_ = 0;
    elapsed_.start();
    frame_timer_.start();
    next_frame();
}

// Frames follow the clock at 25 a second; when a frame takes too long the frames whose time
// passed are left out, so the template keeps its length.
void TemplatePreviewWindow::next_frame() {
    const std::optional<int> due = preview_.frame_due(elapsed_.elapsed());
    if (!due) {
        finished();
        return;
    }
    // At a 10 ms poll the same frame is usually due several times; only the first poll draws it.
    if (*due < next_)
        return;   // shown already
    display_->show_frame(preview_.frame(*due));
    // If frame 0 is drawn at 0 ms and takes 90 ms, the next poll finds frame 2 due, and frame 1 is
    // never drawn.
    next_ = *due + 1;
    ++shown_;
}

void TemplatePreviewWindow::finished() {
    frame_timer_.stop();
    enable_commands(true);
}

void TemplatePreviewWindow::enable_commands(bool enabled) {
    play_->setEnabled(enabled);
    back_->setEnabled(enabled);
    full_->setEnabled(enabled);
    fitted_->setEnabled(enabled);
}

void TemplatePreviewWindow::fit_chosen(CropMark fit) {
    // Clicks before the load completes, or on the current fit, change nothing; a failure is only
    // reported to the user.
    if (!fit_active_ || fit == preview_.fit())
        return;
    try {
        preview_.set_fit(fit);
    } catch (const DataError& error) {
        ui_.show_message(QStringLiteral("模板无法预览：%1").arg(error.message()));
    }
}

void TemplatePreviewWindow::leave() {
    // Stopping start_timer_ covers a close that comes before start() has run.
    start_timer_.stop();
    frame_timer_.stop();
    fit_active_ = false;
    preview_.unload();
    display_->clear();
    reject();
}

} // namespace velmora
