/*
 * Builds the texts of the picture-effect and text-effect windows from one kind word, and runs the
 * refusal checks their commands share. Each refuse_ function shows at most one message through the
 * Ui and returns true when the command must stop. refuse_row_command and refuse_preview build on
 * refuse_empty_list, so an empty list is reported before a missing selection. run_selective_delete
 * lets the caller do the removal and only reports what it returned.
 */
#include "effects/effect_commands.h"

#include "effects/effect_adding.h"

namespace velmora {

QString effect_kind_word(EffectKind kind) {
    return kind == EffectKind::Picture ? QStringLiteral("画面特效") : QStringLiteral("文字特效");
}

QString delete_effect_title(EffectKind kind) { return QStringLiteral("删除") + effect_kind_word(kind); }

QString no_effects_added_message(EffectKind kind) {
    return QStringLiteral("没有添加%1!").arg(effect_kind_word(kind));
}

QString selective_delete_option(EffectKind kind, EffectAddedBy way) {
    // %1 takes to_text(way) and %2 the kind word, filled in one arg call.
    return QStringLiteral("全部删除%1的%2").arg(to_text(way), effect_kind_word(kind));
}

QString to_text(EffectPreviewMode mode) {
    return mode == EffectPreviewMode::Single ? QStringLiteral("dangeyulan") : QStringLiteral("quanbuyulan");
}

QString StartTimeChoice::clock() const { return start_time_from_selection(hours, minutes, seconds); }

// The checks run in a fixed order and only the first failure is shown: with nothing listed the
// person is told to install effects even when the time fields are empty too. An empty refusal text
// at the end means every check passed.
bool refuse_adding(Ui& ui, EffectKind kind, int listed, const StartTimeChoice& time, bool effect_chosen) {
    const QString word = effect_kind_word(kind);
    QString refusal;
    if (listed == 0)
        refusal = QStringLiteral("先安装%1！没有找到%1文件。").arg(word);
    else if (time.minutes.isEmpty())
        refusal = QStringLiteral("(特效出现时间)分钟不能为空！");
    else if (time.seconds.isEmpty())
        refusal = QStringLiteral("(特效出现时间)秒数不能为空！");
    else if (!effect_chosen)
        refusal = QStringLiteral("(%1)不能为空！").arg(word);
    if (!refusal.isEmpty())
        ui.show_message(refusal);
    return !refusal.isEmpty();
}

bool refuse_empty_list(Ui& ui, EffectKind kind, int rows) {
    if (rows > 0)
        return false;
    ui.show_message(no_effects_added_message(kind));
    return true;
}

bool refuse_row_command(Ui& ui, EffectKind kind, int rows, std::optional<int> selected) {
    if (refuse_empty_list(ui, kind, rows))
        return true;
    // A selection outside 0..rows-1, such as index 5 in a list of 3 rows, counts as no selection.
    if (selected && *selected >= 0 && *selected < rows)
        return false;
    ui.show_message(QStringLiteral("没有选中已添加的特效！"));
    return true;
}

bool refuse_preview(Ui& ui, EffectKind kind, EffectPreviewMode mode, int rows, std::optional<int> selected) {
    return mode == EffectPreviewMode::Single ? refuse_row_command(ui, kind, rows, selected)
                                             : refuse_empty_list(ui, kind, rows);
}

bool refuse_selective_delete(Ui& ui, EffectKind kind, int rows) {
    if (rows > 0)
        return false;
    ui.show_message(QStringLiteral("没有找到添加的%1！").arg(effect_kind_word(kind)));
    return true;
}

// remove is called once with way; its returned count alone decides between the not-found message
// and the done message.
bool run_selective_delete(Ui& ui, EffectKind kind, EffectAddedBy way, const std::function<int(EffectAddedBy)>& remove) {
    const QString word = effect_kind_word(kind);
    if (remove(way) == 0) {
        ui.show_message(QStringLiteral("没有找到%1的%2！").arg(to_text(way), word));
        return false;
    }
    ui.show_message(QStringLiteral("已经全部删除%1的%2,单击[确定]按钮返回到%2窗口！").arg(to_text(way), word));
    return true;
}

} // namespace velmora
