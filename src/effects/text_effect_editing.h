#pragma once

#include <optional>
#include <QImage>
#include <QPoint>

#include "core/data_root.h"
#include "core/ui.h"
#include "effects/effect_catalogue.h"
#include "effects/effect_commands.h"
#include "effects/effect_definition.h"
#include "effects/text_effect_lists.h"

namespace velmora {

// A text effect's still picture (its frame "wj_x_g_c_l_1" of the preview pictures) where it
// lies on the effect canvas. The picture is null when it cannot be read.
struct PlacedStill {
    QImage picture;
    QPoint position;
};

// The effects listed for a category choice, and the position the choice ended at.
struct CategoryChoice {
    int position = 0;
    EffectListing listing;
};

// The commands of the text-effect window on the text-effect lists, with the refusals, questions
// and messages the person sees. A refused or unconfirmed command changes nothing. Deletions go
// through TextEffectLists, which keeps the automatic tags of the slots and the start times
// right. The lists are borrowed and outlive this. Interface thread.
class TextEffectEditing {
public:
    TextEffectEditing(TextEffectLists& lists, const DataRoot& root, Ui& ui) : lists_(lists), root_(root), ui_(ui) {}

    const TextEffectTable& table() const { return lists_.table(); }

    // The category selector's choice of `position`: a separator is refused and "01 全部文字元素"
    // taken instead; the listing stops at an effect folder without its definition, with the
    // message, as it does when no category is installed at all.
    CategoryChoice choose_category(int position);

    // "添加特效": effect `id` (nothing when none is chosen) of the selector's `listed` entries,
    // at its default position.
    bool add(int listed, const std::optional<EffectId>& id, const StartTimeChoice& time);
    // "删除特效", "全部删除" (once confirmed), "选择删除特效" and its window's "确定".
    bool delete_selected(std::optional<int> selected);
    bool delete_all();
    bool may_delete_selectively() const;
    bool delete_added_by(EffectAddedBy way);
    bool may_preview(EffectPreviewMode mode, std::optional<int> selected) const;

    // A click on a row of the view: the row's still at its position.
    std::optional<PlacedStill> click_row(std::optional<int> selected);
    // Whether the sliders may move the still: a row is selected. Moving does not change it.
    bool may_move(std::optional<int> selected);
    // "保存": `position` becomes the selected row's position.
    bool save_position(std::optional<int> selected, QPoint position);
    // "重置": the selected row back at its default position, stored and returned with its still.
    // A definition that cannot be read leaves the position as it was.
    std::optional<PlacedStill> reset_position(std::optional<int> selected);
    // "自动添加组合特效": whether the automatic placement window opens.
    bool prepare_automatic(const Album& album);

    // The still of list row `row` at its stored position.
    PlacedStill row_still(int row) const;

private:
    bool refused(std::optional<int> selected) { return refuse_row_command(ui_, EffectKind::Text, table().size(), selected); }

    TextEffectLists& lists_;
    const DataRoot& root_;
    Ui& ui_;
};

// The still picture of text effect `id`: frame "wj_x_g_c_l_1" of its preview pictures.
QImage text_effect_still(const DataRoot& root, const EffectId& id, const EffectDefinition& definition);

} // namespace velmora
