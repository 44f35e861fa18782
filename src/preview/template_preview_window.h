#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/frame_view.h"
#include "core/framed_window.h"
#include "core/ui.h"
#include "preview/template_preview.h"

namespace velmora {

// "预览模板" (TForm19): plays one template in an 800 x 450 display, in one of three modes (a
// catalogue template with placeholder pictures, a used template, the used template of a
// photo). "播放" plays it again without loading it again; the fit choices, shown only for a
// template of one landscape photo, take effect at the next "播放". The rules and the frames
// live in TemplatePreview.
class TemplatePreviewWindow : public FramedWindow {
    Q_OBJECT
public:
    TemplatePreviewWindow(TemplatePreview& preview, Ui& ui, const WindowSkin& skin, QWidget* parent = nullptr);

    // Shows the window modally for `request` (its movie extracted by the caller): 1 ms after it
    // shows, the template is loaded and plays. Returns when the window closed; the caller then
    // removes the preview workspace.
    void open(const TemplatePreviewRequest& request);

    // "播放" and "返回", as their buttons run them.
    void play();
    void leave();
    bool playing() const { return frame_timer_.isActive(); }

    FrameView* display() const { return display_; }
    QPushButton* play_button() const { return play_; }
    QPushButton* back_button() const { return back_; }
    QRadioButton* full_choice() const { return full_; }
    QRadioButton* fitted_choice() const { return fitted_; }
    // Movie frames shown since the last start of playing.
    int frames_shown() const { return shown_; }

protected:
    void close_label_released() override { leave(); }

private:
    void start();
    void next_frame();
    void finished();
    void enable_commands(bool enabled);
    void fit_chosen(CropMark fit);
    QString information(const TemplatePreviewRequest& request) const;

    TemplatePreview& preview_;
    Ui& ui_;
    TemplatePreviewRequest request_;
    FrameView* display_;
    QPushButton* play_;
    QPushButton* back_;
    QRadioButton* full_;
    QRadioButton* fitted_;
    QLabel* information_;
    QTimer start_timer_;
    QTimer frame_timer_;
    QElapsedTimer elapsed_;
    bool fit_active_ = false;   // `danxuananziu_kaiguan`: "shiyong" once loaded
    int shown_ = 0;
    int next_ = 0;   // the movie frame due next
};

} // namespace velmora
