/*
 * Converts a template's class mark to its text, derives the mark from a template's picture
 * orientations, and gives the catalogue's column captions and cells in the same column order.
 * field_problem checks the numeric fields in a fixed order: mbdx first, then the widths, then the
 * heights. Each size list is measured against the number of picture names in xpjpgmc, and the
 * first failure is returned.
 */
#include "templates/template_params.h"

#include "templates/bar_list.h"

namespace velmora {
namespace {

// A whole number from `low` to `high`, blanks around it allowed.
bool is_number_within(const QString& text, int low, int high) {
    // toInt rejects text such as "12.5" or "abc", which leaves ok false; " 30 " passes once
    // trimmed.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

// The list needs at least one size for each picture; extra sizes are allowed, but every item,
// extras included, must fall in range. For example, two sizes for three pictures fail the count,
// and an item "0" fails the range.
std::optional<TemplateFieldProblem> sizes_problem(const char* field, const QString& sizes, qsizetype pictures) {
    const QStringList items = split_bar_list(sizes);
    const QString key = QString::fromLatin1(field);
    if (items.size() < pictures)
        return TemplateFieldProblem{key, QStringLiteral("\"%1\" gives %2 sizes for %3 pictures").arg(sizes).arg(items.size()).arg(pictures)};
    for (const QString& item : items)
        if (!is_number_within(item, 1, kMaxTemplatePictureSide))
            return TemplateFieldProblem{key, QStringLiteral("\"%1\" holds \"%2\", not a size from 1 to %3 pixels")
                                                 .arg(sizes, item).arg(kMaxTemplatePictureSide)};
    return std::nullopt;
}

} // namespace

// None gives the empty string, as does any value the switch does not list.
QString to_text(TemplateClass mark) {
    switch (mark) {
    case TemplateClass::Heng: return QStringLiteral("heng");
    case TemplateClass::Shu: return QStringLiteral("shu");
    case TemplateClass::Shuheng: return QStringLiteral("shuheng");
    case TemplateClass::Gaojimoban: return QStringLiteral("gaojimoban");
    case TemplateClass::None: break;
    }
    return {};
}

// Traced: {"heng"} gives Heng; {"heng","shu"} gives h 1 and s 1, so Gaojimoban; {"heng","heng"}
// gives h 2, so Gaojimoban; {"heng","shuheng"} has two items with h 1 and s 0, so it stays None.
TemplateClass template_class_of(const QStringList& orientations) {
    if (orientations.isEmpty())
        return TemplateClass::None;
    TemplateClass mark = TemplateClass::None;
    if (orientations.size() == 1) {
        if (orientations[0] == QLatin1String("heng"))
            mark = TemplateClass::Heng;
        else if (orientations[0] == QLatin1String("shu"))
            mark = TemplateClass::Shu;
        else if (orientations[0] == QLatin1String("shuheng"))
            mark = TemplateClass::Shuheng;
    }
    const auto h = orientations.count(QStringLiteral("heng"));
    const auto s = orientations.count(QStringLiteral("shu"));
    if ((h >= 1 && s >= 1) || h > 1 || s > 1)
        mark = TemplateClass::Gaojimoban;
    return mark;
}

// "a_b" is a slot; "a" and "a_b_c" are not.
bool is_photo_slot(const QString& picture_name) {
    return picture_name.count(QLatin1Char('_')) == 1;
}

// Built once on first call; the order must match the one cells() returns.
const std::array<const char*, TemplateParams::kColumnCount>& TemplateParams::captions() {
    static const std::array<const char*, kColumnCount> names = {
        "模板类型", "模板分类", "相片数量", "相片宽度", "相片高度", "竖照横照",
        "相片JPG名称", "位置", "分类标注", "序号", "模板swf总帧数", "模板名称",
        "模板中所有照片", "模板文字_必须标注01", "模板文字_必须标注02",
        "模板文字_随机标注03", "模板文字_随机标注04",
    };
    return names;
}

// The class mark is turned into its text and xuhao into decimal; every other field is shown as
// stored.
std::array<QString, TemplateParams::kColumnCount> TemplateParams::cells() const {
    return {mblx, mbfl, xpsl, xpkd, xpgd, szhz, xpjpgmc, weizhi, to_text(fenlei_biaozhu),
            QString::number(xuhao), mbdx, mingcheng, sl, wxcs01, wxcs02, wxcs03, wxcs04};
}

std::optional<TemplateFieldProblem> field_problem(const TemplateParams& params) {
    if (!is_number_within(params.mbdx, 1, kMaxTemplateFrames))
        return TemplateFieldProblem{QStringLiteral("mbdx"), QStringLiteral("\"%1\" is not a frame count from 1 to %2")
                                                                .arg(params.mbdx).arg(kMaxTemplateFrames)};
    // The number of picture names sets how many sizes each of xpkd and xpgd must give.
    const qsizetype pictures = split_bar_list(params.xpjpgmc).size();
    if (auto problem = sizes_problem("xpkd", params.xpkd, pictures))
        return problem;
    return sizes_problem("xpgd", params.xpgd, pictures);
}

} // namespace velmora
