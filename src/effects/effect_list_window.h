#pragma once

#include <optional>
#include <vector>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include "core/framed_window.h"
#include "effects/effect_commands.h"
#include "effects/effect_preview_view.h"

namespace velmora {

// What the picture-effect and the text-effect windows share: the preview panel with its
// progress bar and clock, the start-time and effect selectors, the view of the placed effects,
// the list commands and the preview commands, and the column the controls stand in. The
// commands' rules live in the engine (PictureEffectEditing, TextEffectEditing); a window maps
// its controls to them. A preview stops cleanly with "停止预览", before every start, and
// whenever the window closes ("返    回", the close label, Esc).
class EffectListWindow : public FramedWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 1180;
    static constexpr int kHeight = 780;

    std::optional<int> selected_row() const;
    // Selects row `row` of the view as a click does, without the click's action.
    void select_row(int row);

    QComboBox* hours() const { return hours_; }
    QComboBox* minutes() const { return minutes_; }
    QComboBox* seconds() const { return seconds_; }
    QComboBox* effects() const { return effects_; }
    QTreeWidget* view() const { return view_; }
    EffectPreviewView* panel() const { return panel_; }
    QProgressBar* progress() const { return progress_; }
    QString clock_text() const { return clock_->text(); }

    // "单个预览", "全部预览" and "停止预览".
    void start_preview(EffectPreviewMode mode);
    void stop_preview();
    bool previewing() const { return panel_->running(); }
    EffectPreviewMode preview_mode() const { return mode_; }

protected:
    EffectListWindow(const QString& form_name, const QString& caption, EffectKind kind, QImage background,
                     const WindowSkin& skin, EffectPreviewView::Clock clock, QWidget* parent);

    // The column of controls right of the panel, built from the top down.
    QLabel* add_section(const QString& caption);
    QComboBox* add_selector(const QString& object_name);
    // Two buttons side by side on the next line of the column.
    std::pair<QPushButton*, QPushButton*> add_button_pair(const QString& left, const QString& right);
    void add_space(int pixels) { column_top_ += pixels; }
    void build_time_and_effect_selectors();
    void build_list_commands();
    void build_preview_commands();
    // The button closing the window at the foot of the column; with `beside`, a second button
    // left of it, which is returned.
    QPushButton* build_back_button(const QString& caption, const QString& beside = {});
    void place_view(int top);

    // Fills the three time selectors with nothing selected.
    void fill_time_selectors();
    // Fills the effect selector with `names`; when there are any, the first entry of it and of
    // the three time selectors is selected, otherwise nothing is.
    void fill_effects(const QStringList& names);
    StartTimeChoice start_time() const;
    std::optional<int> effect_position() const;
    void refresh_view();
    void reset_preview_controls();

    // What the kinds do differently.
    virtual int row_count() const = 0;
    virtual std::vector<EffectViewRow> view_rows() const = 0;
    virtual bool may_preview(EffectPreviewMode mode, std::optional<int> selected) = 0;
    virtual std::unique_ptr<EffectPreviewRun> make_preview(const std::vector<int>& rows) = 0;
    virtual void reset_list_states() = 0;
    virtual void add_effect() = 0;
    virtual void delete_effect() = 0;
    virtual void delete_all_effects() = 0;
    virtual void delete_selectively() = 0;
    virtual void place_automatically() = 0;
    // Controls of the kind locked, beside the shared ones, while a preview runs.
    virtual QList<QWidget*> kind_controls() const { return {}; }
    virtual void preview_starting() {}

    void done(int result) override;

    const EffectKind kind_;
    EffectPreviewView* panel_;

private:
    void lock_controls(bool locked);
    void preview_finished();
    QList<QWidget*> locked_controls() const;

    int column_top_;
    QProgressBar* progress_;
    QTreeWidget* view_;
    QComboBox* hours_ = nullptr;
    QComboBox* minutes_ = nullptr;
    QComboBox* seconds_ = nullptr;
    QComboBox* effects_ = nullptr;
    QList<QPushButton*> list_buttons_;
    QPushButton* single_ = nullptr;
    QPushButton* all_ = nullptr;
    QLineEdit* clock_ = nullptr;
    EffectPreviewMode mode_ = EffectPreviewMode::Single;
};

} // namespace velmora
