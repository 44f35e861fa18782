/*
 * Carries out the picture-effect list commands. Each command first asks the shared refusal checks
 * and, for deletions, a confirmation, and changes the table only when both pass. Adding builds an
 * entry "by hand" from the data root and appends it. Preparing combinations checks the album and,
 * when the list is not empty, empties it only after the person agrees.
 */
#include "effects/picture_effect_editing.h"

#include "effects/automatic_effect_checks.h"
#include "effects/effect_adding.h"

namespace velmora {
namespace {

constexpr EffectKind kKind = EffectKind::Picture;

} // namespace

bool PictureEffectEditing::add(int listed, std::optional<int> effect_position, const StartTimeChoice& time) {
    // The last argument is true only for a chosen position of 0 or more; *effect_position is read
    // below once this returns false.
    if (refuse_adding(ui_, kKind, listed, time, effect_position && *effect_position >= 0))
        return false;
    QString reason;
    // The installed effects are numbered from 1, so selector position 0 asks for effect 1.
    auto entry = picture_entry_by_hand(root_, *effect_position + 1, time.clock(), &reason);
    if (!entry) {
        ui_.show_message(QStringLiteral("画面特效无法添加:%1").arg(reason));
        return false;
    }
    table_.append(std::move(*entry));
    return true;
}

bool PictureEffectEditing::delete_selected(std::optional<int> selected) {
    // The question is asked only when the row command is not refused.
    if (refuse_row_command(ui_, kKind, table_.size(), selected) ||
        !ui_.confirm(delete_effect_title(kKind), QStringLiteral("是否确定要删除选中的画面特效?")))
        return false;
    table_.remove(*selected);
    return true;
}

bool PictureEffectEditing::delete_all() {
    if (refuse_empty_list(ui_, kKind, table_.size()) ||
        !ui_.confirm(delete_effect_title(kKind), QStringLiteral("是否确定要删除全部添加的画面特效?")))
        return false;
    table_.clear();
    return true;
}

bool PictureEffectEditing::may_delete_selectively() const {
    return !refuse_selective_delete(ui_, kKind, table_.size());
}

bool PictureEffectEditing::delete_added_by(EffectAddedBy way) {
    return run_selective_delete(ui_, kKind, way, [this](EffectAddedBy w) { return table_.remove_added_by(w); });
}

bool PictureEffectEditing::may_preview(EffectPreviewMode mode, std::optional<int> selected) const {
    return !refuse_preview(ui_, kKind, mode, table_.size(), selected);
}

bool PictureEffectEditing::prepare_combinations(const Album& album) {
    if (!may_place_picture_combinations(ui_, album))
        return false;
    // An empty list goes straight on to the combination window without a question.
    if (!table_.empty()) {
        if (!ui_.confirm(delete_effect_title(kKind),
                         QStringLiteral("使用[自动添加组合特效]功能,需要先删除已经添加的画面特效!"
                                        "是否确定要删除已经添加的画面特效?")))
            return false;
        table_.clear();
    }
    return true;
}

} // namespace velmora
