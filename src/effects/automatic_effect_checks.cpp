/*
 * Guards the automatic effect placements of the effect windows before anything runs. Each check
 * reads the album without changing it, shows its reason through the Ui and returns false to
 * refuse, or returns true to let the placement go on. A used template counts as matched when its
 * complete flag is set. The helpers in the anonymous namespace count matched templates and turn a
 * refusal into one message-and-false step.
 */
#include "effects/automatic_effect_checks.h"

#include <algorithm>

#include "effects/effect_catalogue.h"

namespace velmora {
namespace {

// Counts used templates flagged complete; zero for an empty list.
int matched_templates(const Album& album) {
    return int(std::count_if(album.used_templates.begin(), album.used_templates.end(),
                             [](const UsedTemplate& used) { return used.complete; }));
}

// Shows the message and yields false, so a check can refuse in a single return statement.
bool refuse(Ui& ui, const QString& message) {
    ui.show_message(message);
    return false;
}

// Used templates there are, and some of them are matched.
bool some_matched_template(Ui& ui, const Album& album) {
    // An empty list gets its own message before the count is taken, so zero matched out of zero is
    // never reported as unmatched.
    if (album.used_templates.empty())
        return refuse(ui, QStringLiteral("没有添加相片文件或模板文件!"));
    if (matched_templates(album) == 0)
        return refuse(ui, QStringLiteral("已经添加的模板文件没有匹配相片文件!"));
    return true;
}

} // namespace

bool may_place_picture_combinations(Ui& ui, const Album& album) { return some_matched_template(ui, album); }

bool may_open_text_placement(Ui& ui, const Album& album) {
    if (!some_matched_template(ui, album))
        return false;
    // A slot row qualifies when its used_row indexes an existing, complete used template and the
    // row carries no effect mark yet; casting to size_t turns a negative used_row into a huge
    // value, so it fails the bound check instead of indexing.
    const bool free_slot = std::any_of(album.slot_rows.begin(), album.slot_rows.end(), [&](const SlotRow& slot) {
        const auto r = std::size_t(slot.used_row);
        return r < album.used_templates.size() && album.used_templates[r].complete && slot.effect_mark.isEmpty();
    });
    if (!free_slot)
        return refuse(ui, QStringLiteral("已经添加的模板文件,全部添加了文字特效!"));
    return true;
}

bool may_place_text_effects(Ui& ui, const Album& album, std::optional<int> category_position) {
    if (!category_position || *category_position < 0 || is_category_separator(*category_position))
        return refuse(ui, QStringLiteral("没有选择文字特效分类。"));
    if (album.used_templates.empty())
        return refuse(ui, QStringLiteral("没有添加相片文件或模板文件!"));
    // With 5 used templates of which 3 are complete, unmatched is 2: the message is shown and true
    // returned. With none complete, unmatched equals 5 and the placement is refused.
    const int unmatched = int(album.used_templates.size()) - matched_templates(album);
    const QString counted = QStringLiteral("已经使用的模板文件有 %1 个模板文件没有匹配相片文件!").arg(unmatched);
    if (unmatched == int(album.used_templates.size()))
        return refuse(ui, counted + QStringLiteral("请匹配后再添加文字特效!"));
    if (unmatched > 0)
        ui.show_message(counted + QStringLiteral("这些将被忽略添加文字特效!"));
    return true;
}

} // namespace velmora
