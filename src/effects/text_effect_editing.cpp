/*
 * Carries out the text-effect window's commands on the text lists. Each row command first passes
 * the shared refusal check. Deletions ask a question that warns about automatically matched
 * effects when any affected row has an automatic tag. Deletions go through the lists object rather
 * than the table. Positions are edited in place on the table row. Stills are read from the preview
 * frame of the effect's definition.
 */
#include "effects/text_effect_editing.h"

#include <algorithm>
#include <QFileInfo>

#include "effects/automatic_effect_checks.h"
#include "effects/effect_adding.h"
#include "effects/effect_definition.h"

namespace velmora {
namespace {

constexpr EffectKind kKind = EffectKind::Text;

} // namespace

QImage text_effect_still(const DataRoot& root, const EffectId& id, const EffectDefinition& definition) {
    return QImage(effect_frame_file(effect_folder(root, id), FrameSet::Preview, definition.still_frame));
}

CategoryChoice TextEffectEditing::choose_category(int position) {
    CategoryChoice choice;
    // A negative position or a separator falls back to position 0 after the message.
    if (position < 0 || is_category_separator(position)) {
        ui_.show_message(QStringLiteral("没有选中文字特效分类！"));
        position = 0;
    }
    choice.position = position;
    choice.listing = list_text_effects(root_, position, MissingDefinition::Stop);
    // Position 0 counts as nothing installed when the folder of category 1 is not a directory.
    const bool none_installed = position == 0 && !QFileInfo(root_.text_effect_category_folder(1)).isDir();
    // One message covers both cases: nothing installed, and a listing that stopped at a folder
    // without a definition.
    if (none_installed || !choice.listing.missing_definition.isEmpty())
        ui_.show_message(missing_text_effect_message());
    return choice;
}

bool TextEffectEditing::add(int listed, const std::optional<EffectId>& id, const StartTimeChoice& time) {
    if (refuse_adding(ui_, kKind, listed, time, id.has_value()))
        return false;
    // *id is read only after refuse_adding, which is given whether an id is present.
    auto entry = text_entry_by_hand(root_, *id, time.clock());
    if (!entry) {
        ui_.show_message(missing_text_effect_message());
        return false;
    }
    lists_.table().append(std::move(*entry));
    return true;
}

bool TextEffectEditing::delete_selected(std::optional<int> selected) {
    if (refused(selected))
        return false;
    QString question = QStringLiteral("是否确定要删除选中的文字特效?");
    // A row with an automatic tag gets an extra warning in the same question.
    if (!table().at(*selected).auto_tag.isEmpty())
        question += QStringLiteral("删除后,自动匹配到模板中的文字特效也会被删除!");
    if (!ui_.confirm(delete_effect_title(kKind), question))
        return false;
    lists_.delete_row(*selected);
    return true;
}

bool TextEffectEditing::delete_all() {
    if (refuse_empty_list(ui_, kKind, table().size()))
        return false;
    QString question = QStringLiteral("是否确定要删除全部添加的文字特效?");
    const auto& rows = table().list();
    // The extra warning is added when at least one row carries an automatic tag.
    if (std::any_of(rows.begin(), rows.end(), [](const TextEffectEntry& e) { return !e.auto_tag.isEmpty(); }))
        question += QStringLiteral("删除后,自动添加到模板中的文字特效也会被全部删除!");
    if (!ui_.confirm(delete_effect_title(kKind), question))
        return false;
    lists_.delete_all();
    return true;
}

bool TextEffectEditing::may_delete_selectively() const { return !refuse_selective_delete(ui_, kKind, table().size()); }

bool TextEffectEditing::delete_added_by(EffectAddedBy way) {
    return run_selective_delete(ui_, kKind, way, [this](EffectAddedBy w) { return lists_.delete_added_by(w); });
}

bool TextEffectEditing::may_preview(EffectPreviewMode mode, std::optional<int> selected) const {
    return !refuse_preview(ui_, kKind, mode, table().size(), selected);
}

PlacedStill TextEffectEditing::row_still(int row) const {
    const TextEffectEntry& e = table().at(row);
    // The picture stays null when the definition cannot be read; the position always comes from
    // the stored x and y.
    PlacedStill still{{}, QPoint(e.x, e.y)};
    if (const auto definition = read_effect_definition(root_, e.effect()))
        still.picture = text_effect_still(root_, e.effect(), *definition);
    return still;
}

std::optional<PlacedStill> TextEffectEditing::click_row(std::optional<int> selected) {
    if (refused(selected))
        return std::nullopt;
    return row_still(*selected);
}

bool TextEffectEditing::may_move(std::optional<int> selected) { return !refused(selected); }

bool TextEffectEditing::save_position(std::optional<int> selected, QPoint position) {
    if (refused(selected))
        return false;
    // The position is written straight into the table row.
    TextEffectEntry& e = lists_.table().at(*selected);
    e.x = position.x();
    e.y = position.y();
    ui_.show_message(QStringLiteral("当前设置保存完成！"));
    return true;
}

std::optional<PlacedStill> TextEffectEditing::reset_position(std::optional<int> selected) {
    if (refused(selected))
        return std::nullopt;
    TextEffectEntry& e = lists_.table().at(*selected);
    // When the definition cannot be read, x and y stay as they were, yet the message and the still
    // below are still produced.
    if (const auto definition = read_effect_definition(root_, e.effect())) {
        const QPoint position = default_text_position(root_, e.effect(), *definition);
        e.x = position.x();
        e.y = position.y();
    }
    ui_.show_message(QStringLiteral("当前设置重置完成！"));
    return row_still(*selected);
}

bool TextEffectEditing::prepare_automatic(const Album& album) { return may_open_text_placement(ui_, album); }

} // namespace velmora
