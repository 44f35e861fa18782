#pragma once

#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include "core/framed_window.h"
#include "effects/album_effects.h"

namespace velmora {

// "自动添加画面特效" (TForm35): lays prepared combinations of picture effects of the chosen
// category over the matched templates (auto_picture_combinations), appended to the picture
// list. The three options and the seconds selector are offered; the placement does not depend
// on them.
class PictureCombinationsWindow : public FramedWindow {
    Q_OBJECT
public:
    PictureCombinationsWindow(PictureEffectTable& table, const Album& album, AutoEffectServices services, Ui& ui,
                              const WindowSkin& skin, QWidget* parent = nullptr);

    // Shows the window modally with its controls enabled, the first category and option, the
    // seconds selector at "1" and disabled, and the progress bar empty.
    void open();

    QComboBox* categories() const { return categories_; }
    QRadioButton* option(int index) const { return options_.at(index); }
    QComboBox* seconds() const { return seconds_; }
    QProgressBar* progress() const { return progress_; }

private:
    void confirm();
    void run();
    void enable_controls(bool enabled);

    PictureEffectTable& table_;
    const Album& album_;
    AutoEffectServices services_;
    Ui& ui_;
    QComboBox* categories_;
    QList<QRadioButton*> options_;
    QComboBox* seconds_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* back_;
    QTimer run_timer_;
};

} // namespace velmora
