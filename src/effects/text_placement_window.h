#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include "core/framed_window.h"
#include "effects/album_effects.h"
#include "effects/auto_text_placement.h"

namespace velmora {

// "文字特效自动加入模板中" (TForm34): places text effects of the chosen category into the
// matched templates that carry none yet (auto_text_effects): into every template, every n-th
// one, or templates picked at random. The check box "删除重叠的文字特效" is offered and not
// used by the placement.
class TextPlacementWindow : public FramedWindow {
    Q_OBJECT
public:
    TextPlacementWindow(TextEffectLists& lists, Album& album, AutoEffectServices services, Ui& ui,
                        const WindowSkin& skin, QWidget* parent = nullptr);

    // Shows the window modally: every template, interval "1", the categories with none chosen,
    // the progress bar at 0 of twice the used templates.
    void open();

    QRadioButton* option(TextPlacementOption option) const { return options_.at(int(option)); }
    QComboBox* interval() const { return interval_; }
    QComboBox* categories() const { return categories_; }
    QCheckBox* overlapping() const { return overlapping_; }
    QProgressBar* progress() const { return progress_; }

private:
    void category_chosen(int position);
    void confirm();
    void run();
    void enable_controls(bool enabled);
    TextPlacementRequest request() const;

    TextEffectLists& lists_;
    Album& album_;
    AutoEffectServices services_;
    Ui& ui_;
    QList<QRadioButton*> options_;   // by TextPlacementOption
    QComboBox* interval_;
    QCheckBox* overlapping_;
    QComboBox* categories_;
    QProgressBar* progress_;
    QPushButton* place_;
    QPushButton* back_;
    QTimer run_timer_;
};

} // namespace velmora
