#pragma once

#include <functional>
#include <optional>
#include <QString>

#include "core/ui.h"
#include "effects/effect_entry.h"
#include "effects/effect_id.h"

namespace velmora {

// What the picture-effect and text-effect windows say, and the refusals their commands share.
// The texts differ only in the word naming the kind of effect.

// "画面特效" or "文字特效".
QString effect_kind_word(EffectKind kind);
// The title of the deletion questions: "删除画面特效", "删除文字特效".
QString delete_effect_title(EffectKind kind);
// "没有添加画面特效!": the list is empty.
QString no_effects_added_message(EffectKind kind);
// The option of the selective-delete window: "全部删除手动添加的画面特效".
QString selective_delete_option(EffectKind kind, EffectAddedBy way);

// Which rows a preview plays: the selected one ("dangeyulan") or all ("quanbuyulan").
enum class EffectPreviewMode { Single, All };
QString to_text(EffectPreviewMode mode);   // `yulanfangshi`

// The selections of the three start-time selectors; an empty text where nothing is selected.
struct StartTimeChoice {
    QString hours;
    QString minutes;
    QString seconds;

    QString clock() const;   // "hh:mm:ss" from the first two characters of each
};

// "添加特效" before anything is read: nothing installed (`listed` effects in the selector), no
// minute, no second, no effect chosen, each with its message. True when refused.
bool refuse_adding(Ui& ui, EffectKind kind, int listed, const StartTimeChoice& time, bool effect_chosen);
// A command on the list: refused with its message when the list is empty. True when refused.
bool refuse_empty_list(Ui& ui, EffectKind kind, int rows);
// A command on the selected row: refused when the list is empty or no row is selected.
bool refuse_row_command(Ui& ui, EffectKind kind, int rows, std::optional<int> selected);
// "单个预览" needs a selected row, "全部预览" some rows.
bool refuse_preview(Ui& ui, EffectKind kind, EffectPreviewMode mode, int rows, std::optional<int> selected);
// "选择删除特效": refused with "没有找到添加的画面特效！" when the list is empty.
bool refuse_selective_delete(Ui& ui, EffectKind kind, int rows);

// "确定" of a selective-delete window: `remove` deletes the rows added `way` and says how many;
// the person is told the outcome. True when something was deleted: the window closes then,
// and stays open otherwise.
bool run_selective_delete(Ui& ui, EffectKind kind, EffectAddedBy way, const std::function<int(EffectAddedBy)>& remove);

} // namespace velmora
