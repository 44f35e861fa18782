#pragma once

#include <optional>

#include "core/data_root.h"
#include "core/ui.h"
#include "effects/effect_commands.h"
#include "effects/effect_entry.h"
#include "templates/album.h"

namespace velmora {

// The commands of the picture-effect window on the picture-effect list, with the refusals and
// questions the person sees. A refused or unconfirmed command leaves the list unchanged. The
// list is borrowed and outlives this. Interface thread.
class PictureEffectEditing {
public:
    PictureEffectEditing(PictureEffectTable& table, const DataRoot& root, Ui& ui) : table_(table), root_(root), ui_(ui) {}

    const PictureEffectTable& table() const { return table_; }

    // "添加特效": installed effect `effect_position` + 1 of the selector's `listed` entries at the
    // chosen start; appended "手动添加". A definition that cannot be read is named and nothing
    // is added.
    bool add(int listed, std::optional<int> effect_position, const StartTimeChoice& time);
    // "删除特效": the selected row, once confirmed.
    bool delete_selected(std::optional<int> selected);
    // "全部删除": every row, once confirmed.
    bool delete_all();
    // "选择删除特效": whether the selective-delete window opens.
    bool may_delete_selectively() const;
    // "确定" of the selective-delete window; true when the window closes.
    bool delete_added_by(EffectAddedBy way);
    bool may_preview(EffectPreviewMode mode, std::optional<int> selected) const;
    // "自动添加组合特效": the checks, then, when the list holds effects, the question whether
    // to delete them (they are deleted when confirmed). True when the combination window opens.
    bool prepare_combinations(const Album& album);

private:
    PictureEffectTable& table_;
    const DataRoot& root_;
    Ui& ui_;
};

} // namespace velmora
