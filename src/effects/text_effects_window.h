#pragma once

#include <functional>
#include <QLabel>
#include <QSlider>

#include "effects/effect_list_window.h"
#include "effects/text_effect_editing.h"

namespace velmora {

class SelectiveDeleteWindow;
class TextPlacementWindow;

// "文字特效" (TForm33): places installed text effects on the album's time line by hand at a
// position on the effect canvas, shows the selected effect's still where it lies, moves it
// with the sliders and stores or resets its position, deletes effects (keeping the automatic
// tags of the template slots right), starts the automatic placement into the templates, and
// previews the effects on the dark-grey canvas.
class TextEffectsWindow : public EffectListWindow {
    Q_OBJECT
public:
    // The canvas colour, 4079166 as the program writes colours.
    static constexpr QRgb kCanvasColour = 0xff3e3e3e;

    TextEffectsWindow(TextEffectLists& lists, const Album& album, const DataRoot& root, Ui& ui, const WindowSkin& skin,
                      EffectPreviewView::Clock clock = {}, QWidget* parent = nullptr);

    // The selective-delete window (TForm36) and the placement window (TForm34) it opens; both
    // outlive it.
    void attach(SelectiveDeleteWindow& selective, TextPlacementWindow& placement);

    // "画面特效" beside "返     回": the picture-effect window, which the main window's layout
    // leaves out.
    std::function<void()> on_picture_effects;

    // The main window's "文字特效": every category listed, sliders at 0, no still, no row
    // selected; shown modally.
    void open();

    // The category selector chosen by the person, and a click on the view's selected row.
    void choose_category(int position);
    void click_row();

    QComboBox* categories() const { return categories_; }
    QSlider* slider_x() const { return slider_x_; }
    QSlider* slider_y() const { return slider_y_; }
    // The still picture on the panel; hidden while there is none.
    QLabel* still() const { return still_; }

protected:
    int row_count() const override { return editing_.table().size(); }
    std::vector<EffectViewRow> view_rows() const override { return editing_.table().view(); }
    bool may_preview(EffectPreviewMode mode, std::optional<int> selected) override;
    std::unique_ptr<EffectPreviewRun> make_preview(const std::vector<int>& rows) override;
    void reset_list_states() override { lists_.table().reset_states(); }
    void add_effect() override;
    void delete_effect() override;
    void delete_all_effects() override;
    void delete_selectively() override;
    void place_automatically() override;
    QList<QWidget*> kind_controls() const override;
    void preview_starting() override { clear_still(); }

private:
    void build_category_selector();
    void build_position_controls();
    void build_sliders();
    void show_still(const PlacedStill& still);
    void clear_still();
    void forget_still();
    void set_sliders(QPoint position);
    void slider_moved();
    void save_position();
    void reset_position();
    void refresh_position_text();

    TextEffectLists& lists_;
    const Album& album_;
    const DataRoot& root_;
    TextEffectEditing editing_;
    EffectListing listing_;
    QComboBox* categories_ = nullptr;
    QSlider* slider_x_ = nullptr;
    QSlider* slider_y_ = nullptr;
    QLabel* position_text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* pictures_ = nullptr;
    QLabel* still_;
    QPoint still_position_;   // where the sliders put the still
    SelectiveDeleteWindow* selective_ = nullptr;
    TextPlacementWindow* placement_ = nullptr;
};

} // namespace velmora
