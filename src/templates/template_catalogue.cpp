/*
 * Builds the template catalogue in a fixed order: it scans the two packed trees, unpacks and reads
 * each parameter file, marks each template's class, fills the three class lists, counts their
 * photo slots and flattens them into `moban`. Parameter files and movies are paired by position,
 * and each accepted template's `xuhao` is its index in `mobancanshu`, which params() looks up.
 * refresh_template_lists repeats the last three steps, so it must run after any change to
 * `mobancanshu` before the lists are read again.
 */
#include "templates/template_catalogue.h"

#include <algorithm>
#include <QFile>

#include "core/cleanup.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/packed_kind.h"
#include "core/startup_abort.h"
#include "templates/bar_list.h"

namespace velmora {
namespace {

// The unpacked file is named by the 1-based file number: number 3 gives wjj_00_j_y3.ini in the
// work folder.
QString params_file_name(const DataRoot& root, int number) {
    return root.work_dir() + QStringLiteral("/wjj_00_j_y%1.ini").arg(number);
}

// Most fields come from section "1"; mingcheng is read from the marker section and sl from section
// "0", while weizhi and xuhao come from the caller, not the file.
TemplateParams params_from(const IniFile& ini, const QString& movie, int xuhao) {
    const auto one = [&ini](const char* key) { return ini.value(QStringLiteral("1"), QString::fromLatin1(key)); };
    TemplateParams p;
    p.mblx = one("mblx");
    p.mbfl = one("mbfl");
    p.xpsl = one("xpsl");
    p.xpkd = one("xpkd");
    p.xpgd = one("xpgd");
    p.szhz = one("szhz");
    p.xpjpgmc = one("xpjpgmc");
    p.weizhi = movie;
    p.xuhao = xuhao;
    p.mbdx = one("mbdx");
    p.mingcheng = ini.value(QLatin1String(kParamsMarkerSection), QStringLiteral("l_x_v_e_l_m_w_j_s_y_m_c"));
    p.sl = ini.value(QStringLiteral("0"), QStringLiteral("sl"));
    p.wxcs01 = one("wxcs01");
    p.wxcs02 = one("wxcs02");
    p.wxcs03 = one("wxcs03");
    p.wxcs04 = one("wxcs04");
    return p;
}

// How an either-way picture counts in a class list.
enum class EitherWayCounts { AsLandscape, AsPortrait };

void count_photos(const TemplateCatalogue& catalogue, std::vector<ClassRow>& rows, EitherWayCounts either_way) {
    for (ClassRow& row : rows) {
        const TemplateParams& p = catalogue.params(row);
        const QStringList names = split_bar_list(p.xpjpgmc);
        const QStringList orientations = split_bar_list(p.szhz);
        int landscape = 0;
        int portrait = 0;
        // Stops at the shorter of the two lists, so a name without an orientation is not counted.
        // For orientations heng and shuheng on two photo slots, the landscape list gets 2
        // landscape and 0 portrait, and the portrait list gets 1 and 1.
        for (qsizetype k = 0; k < names.size() && k < orientations.size(); ++k) {
            if (!is_photo_slot(names[k]))
                continue;
            const QString& o = orientations[k];
            if (o == QLatin1String("heng") || (o == QLatin1String("shuheng") && either_way == EitherWayCounts::AsLandscape))
                ++landscape;
            else if (o == QLatin1String("shu") || o == QLatin1String("shuheng"))
                ++portrait;
        }
        row.hengzhao_jizhang = landscape;
        row.shuzhao_jizhang = portrait;
    }
}

// Appends the rows of `rows` whose `xuhao` lies in [first, end).
void append_list_rows(TemplateCatalogue& catalogue, const std::vector<ClassRow>& rows, const char* type,
                      const char* category, int first, int end) {
    for (const ClassRow& row : rows) {
        if (row.xuhao < first || row.xuhao >= end)
            continue;
        const TemplateParams& p = catalogue.params(row);
        catalogue.moban.push_back({row.xuhao, p.mingcheng, QString::fromUtf8(type), row.hengzhao_jizhang,
                                   row.shuzhao_jizhang, frames_to_clock(p.mbdx.toLongLong()),
                                   QString::fromUtf8(category)});
    }
}

} // namespace

void scan_templates(const DataRoot& root, TemplateCatalogue& catalogue, const PumpEvents& pump) {
    // The work folder is re-made before scanning because read_template_params unpacks into it.
    if (!recreate_work_dir(root, pump))
        throw StartupAbort(QStringLiteral("cannot create the work folder %1").arg(root.work_dir()));
    // Cleared first, so a second scan replaces the lists instead of appending to them.
    catalogue.saomiaomobanwenjian_ini.clear();
    catalogue.saomiaomobanwenjian_swf.clear();
    scan_packed(root.template_params_folder(), catalogue.saomiaomobanwenjian_ini);
    scan_packed(root.template_movies_folder(), catalogue.saomiaomobanwenjian_swf);
    if (catalogue.saomiaomobanwenjian_ini.isEmpty())
        throw StartupAbort(QStringLiteral("no template parameter files in %1").arg(root.template_params_folder()));
    if (catalogue.saomiaomobanwenjian_swf.isEmpty())
        throw StartupAbort(QStringLiteral("no template movies in %1").arg(root.template_movies_folder()));
}

void read_template_params(const DataRoot& root, TemplateCatalogue& catalogue, const ProgressStep& step) {
    catalogue.mobancanshu.clear();
    catalogue.left_out.clear();
    catalogue.external_sources.clear();
    const QStringList& params_files = catalogue.saomiaomobanwenjian_ini;
    for (int i = 0; i < params_files.size(); ++i) {
        if (step)
            step();
        // More parameter files than movies stops start-up; surplus movies are simply never paired.
        if (i >= catalogue.saomiaomobanwenjian_swf.size())
            throw StartupAbort(QStringLiteral("template parameter file %1 has no movie: %2 movies for %3 parameter files")
                                   .arg(params_files[i]).arg(catalogue.saomiaomobanwenjian_swf.size()).arg(params_files.size()));
        const int number = i + 1;
        const QString unpacked = params_file_name(root, number);
        // The nineteen intermediate rounds stay in memory: creating that many scratch files
        // per template dominated start-up, and nothing reads them.
        unpack_nested_in_memory(params_files[i], packed_kind::kTemplateParams, unpacked);
        // A parameter file that unpacks to nothing is skipped silently: it appears neither in
        // mobancanshu nor in left_out, and it takes no position.
        if (!QFile::exists(unpacked))
            continue;
        const IniFile ini = IniFile::load(unpacked);
        // The unpacked copy is removed as soon as it is loaded, so unpacked copies do not pile up
        // in the work folder.
        QFile::remove(unpacked);
        if (ini.value(QLatin1String(kParamsMarkerSection), QLatin1String(kParamsMarkerSection)) != QLatin1String(kParamsMarkerValue))
            throw StartupAbort(QStringLiteral("template parameter file %1 lacks its data marker").arg(params_files[i]));
        // The current size of mobancanshu becomes the xuhao, so a left-out template leaves no gap:
        // if file 2 of 3 fails its check, file 3 gets xuhao 1.
        TemplateParams params = params_from(ini, catalogue.saomiaomobanwenjian_swf[i], int(catalogue.mobancanshu.size()));
        if (const auto problem = field_problem(params))
            catalogue.left_out.push_back({params_files[i], problem->field, problem->reason});
        else
            catalogue.mobancanshu.push_back(std::move(params));
    }
}

void classify_templates(TemplateCatalogue& catalogue) {
    catalogue.hengzhaopian.clear();
    catalogue.shuzhaopian.clear();
    catalogue.gaojimoban.clear();
    // The marks are written onto the params themselves; the class lists only hold xuhao and
    // counts, which stay at zero until count_template_photos runs.
    for (TemplateParams& p : catalogue.mobancanshu)
        p.fenlei_biaozhu = template_class_of(split_bar_list(p.szhz));
    for (const TemplateParams& p : catalogue.mobancanshu) {
        const ClassRow row{p.xuhao, 0, 0};
        switch (p.fenlei_biaozhu) {
        case TemplateClass::Heng: catalogue.hengzhaopian.push_back(row); break;
        case TemplateClass::Shu: catalogue.shuzhaopian.push_back(row); break;
        // An either-way template goes into both lists, so it later gets two `moban` rows.
        case TemplateClass::Shuheng:
            catalogue.hengzhaopian.push_back(row);
            catalogue.shuzhaopian.push_back(row);
            break;
        case TemplateClass::Gaojimoban: catalogue.gaojimoban.push_back(row); break;
        // A template of no class is in no list and so never appears in `moban`.
        case TemplateClass::None: break;
        }
    }
}

void count_template_photos(TemplateCatalogue& catalogue) {
    // Either-way slots count as landscape in the landscape and advanced lists and as portrait in
    // the portrait list.
    count_photos(catalogue, catalogue.hengzhaopian, EitherWayCounts::AsLandscape);
    count_photos(catalogue, catalogue.shuzhaopian, EitherWayCounts::AsPortrait);
    count_photos(catalogue, catalogue.gaojimoban, EitherWayCounts::AsLandscape);
}

void fill_template_list(TemplateCatalogue& catalogue) {
    catalogue.moban.clear();
    const int all = int(catalogue.mobancanshu.size());
    // External templates are the last rows, so the split point is their count taken from the end,
    // clamped at 0. With 10 rows of which 2 are external, the first pass takes xuhao 0 to 7 and
    // the second takes 8 and 9.
    const int installed = std::max(0, all - int(catalogue.external_sources.size()));
    for (const auto& [first, end] : {std::pair{0, installed}, std::pair{installed, all}}) {
        // Within each pass the order is advanced, then landscape, then portrait, with each list in
        // its own row order.
        append_list_rows(catalogue, catalogue.gaojimoban, "高级模板", "综合模板", first, end);
        append_list_rows(catalogue, catalogue.hengzhaopian, "单张模板", "横照模板", first, end);
        append_list_rows(catalogue, catalogue.shuzhaopian, "单张模板", "竖照模板", first, end);
    }
}

void refresh_template_lists(TemplateCatalogue& catalogue) {
    classify_templates(catalogue);
    count_template_photos(catalogue);
    fill_template_list(catalogue);
}

void load_template_catalogue(const DataRoot& root, TemplateCatalogue& catalogue,
                             const std::function<void(int count)>& before_reading, const ProgressStep& step,
                             const PumpEvents& pump) {
    scan_templates(root, catalogue, pump);
    // The count is of packed parameter files found, which can exceed the templates finally read
    // when some are skipped or left out.
    if (before_reading)
        before_reading(int(catalogue.saomiaomobanwenjian_ini.size()));
    read_template_params(root, catalogue, step);
    refresh_template_lists(catalogue);
}

QString left_out_message(const std::vector<LeftOutTemplate>& left_out) {
    // With no left-out templates the result is just this heading line.
    QStringList lines{QStringLiteral("以下模板的参数文件有错误，模板没有载入：")};
    for (const LeftOutTemplate& t : left_out)
        lines << QStringLiteral("%1：%2 %3").arg(t.file, t.field, t.reason);
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
