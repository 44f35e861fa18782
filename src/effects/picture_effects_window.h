#pragma once

#include "effects/effect_list_window.h"
#include "effects/picture_effect_editing.h"

namespace velmora {

class PictureCombinationsWindow;
class SelectiveDeleteWindow;

// "画面特效" (TForm32): places installed picture effects on the album's time line by hand,
// deletes them one by one, all at once or by the way they were added, starts the automatic
// combinations, and previews them over a painted sample picture.
class PictureEffectsWindow : public EffectListWindow {
    Q_OBJECT
public:
    PictureEffectsWindow(PictureEffectTable& table, const Album& album, const DataRoot& root, Ui& ui,
                         const WindowSkin& skin, EffectPreviewView::Clock clock = {}, QWidget* parent = nullptr);

    // The selective-delete window (TForm37) and the combination window (TForm35) it opens;
    // both outlive it.
    void attach(SelectiveDeleteWindow& selective, PictureCombinationsWindow& combinations);

    // The main window's "画面特效": fills the selectors, shows the list and the window modally.
    void open();

protected:
    int row_count() const override { return editing_.table().size(); }
    std::vector<EffectViewRow> view_rows() const override { return editing_.table().view(); }
    bool may_preview(EffectPreviewMode mode, std::optional<int> selected) override;
    std::unique_ptr<EffectPreviewRun> make_preview(const std::vector<int>& rows) override;
    void reset_list_states() override { table_.reset_states(); }
    void add_effect() override;
    void delete_effect() override;
    void delete_all_effects() override;
    void delete_selectively() override;
    void place_automatically() override;

private:
    PictureEffectTable& table_;
    const Album& album_;
    const DataRoot& root_;
    PictureEffectEditing editing_;
    int listed_ = 0;
    SelectiveDeleteWindow* selective_ = nullptr;
    PictureCombinationsWindow* combinations_ = nullptr;
};

} // namespace velmora
