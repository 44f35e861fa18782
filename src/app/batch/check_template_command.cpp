// velmora-make check-template: checks Lottie movies against the template contract, or every
// installed template against its parameter file, and prints every problem found.
#include <cstdio>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "app/batch/album_builder.h"
#include "app/batch/commands.h"
#include "core/data_error.h"
#include "core/packed_file.h"
#include "core/packed_kind.h"
#include "templates/template_check.h"

namespace velmora::batch {
namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// The fields a movie gives itself, by their parameter-file keys, in the order the file has them.
std::vector<std::pair<const char*, QString>> field_rows(const TemplateParams& p) {
    return {{"name", p.mingcheng}, {"mblx", p.mblx}, {"mbfl", p.mbfl}, {"xpsl", p.xpsl},
            {"xpkd", p.xpkd},      {"xpgd", p.xpgd}, {"szhz", p.szhz}, {"xpjpgmc", p.xpjpgmc},
            {"mbdx", p.mbdx},      {"wxcs01", p.wxcs01}, {"wxcs02", p.wxcs02}, {"wxcs03", p.wxcs03},
            {"wxcs04", p.wxcs04},  {"sl", p.sl}};
}

nlohmann::json problems_json(const TemplateProblems& problems) {
    nlohmann::json list = nlohmann::json::array();
    for (const TemplateProblem& p : problems)
        list.push_back({{"refuses", p.refuses()}, {"subject", utf8(p.subject)}, {"text", utf8(p.text)}});
    return list;
}

// A template can serve when no problem refuses it. Problems of lighter weight are listed but do
// not change the result.
bool usable(const TemplateProblems& problems) {
    return std::none_of(problems.begin(), problems.end(), [](const TemplateProblem& p) { return p.refuses(); });
}

void print_problems(const QString& what, const TemplateProblems& problems) {
    std::printf("%s: %s\n", utf8(what).c_str(), usable(problems) ? "can serve as a template" : "cannot serve as a template");
    for (const QString& line : problem_lines(problems))
        std::printf("  %s\n", utf8(line).c_str());
}

// Plain movies named on the command line.
int check_movies(const QStringList& files, bool as_json) {
    // One unusable movie makes the exit code 1, yet every movie is still checked and reported.
    bool all_usable = true;
    nlohmann::json report = nlohmann::json::array();
    for (const QString& file : files) {
        const TemplateCheck check = check_template_movie(file);
        all_usable = all_usable && check.usable();
        if (as_json) {
            nlohmann::json fields = nlohmann::json::object();
            for (const auto& [key, value] : field_rows(check.fields))
                fields[key] = utf8(value);
            report.push_back({{"movie", utf8(file)}, {"usable", check.usable()},
                              {"problems", problems_json(check.problems)}, {"fields", fields}});
            // In JSON mode nothing is printed per movie. The whole array is printed once after the
            // loop, so the output is a single JSON document.
            continue;
        }
        print_problems(file, check.problems);
        std::printf("  the catalogue fields it gives itself:\n");
        for (const auto& [key, value] : field_rows(check.fields))
            std::printf("    %-8s %s\n", key, utf8(value).c_str());
    }
    if (as_json)
        std::printf("%s\n", report.dump(2).c_str());
    return all_usable ? 0 : 1;
}

// Reads the template's movie file and undoes its packing as many times as kTemplateMovie.rounds,
// each round bounded by max_content_bytes. A file that cannot be opened throws DataError with the
// system's reason.
QByteArray unpacked_movie(const TemplateParams& params) {
    QFile file(params.weizhi);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("cannot read %1: %2").arg(params.weizhi, file.errorString()));
    QByteArray data = file.readAll();
    for (int round = 0; round < packed_kind::kTemplateMovie.rounds; ++round)
        unpack_once(data, packed_kind::kTemplateMovie.max_content_bytes, params.weizhi);
    return data;
}

// Every installed template: its movie against the contract and its parameter file.
int check_installed(const DataRoot& root, bool as_json) {
    TemplateCatalogue catalogue;
    const QString error = load_installed_catalogue(root, catalogue);
    if (!error.isEmpty())
        return fail(error);
    // Templates left out of the catalogue already make the exit code 1, even if every loaded
    // template passes.
    bool all_usable = catalogue.left_out.empty();
    nlohmann::json report = nlohmann::json::array();
    for (const TemplateParams& t : catalogue.mobancanshu) {
        TemplateProblems problems;
        try {
            // A movie that cannot be read or unpacked becomes a refusal under the subject "movie",
            // and the loop goes on to the next template.
            problems = check_installed_template(unpacked_movie(t), t);
        } catch (const DataError& e) {
            problems.push_back({TemplateProblem::Weight::Refusal, QStringLiteral("movie"), e.message()});
        }
        all_usable = all_usable && usable(problems);
        // The label is the number, the name and the movie's file name in parentheses.
        const QString what = QStringLiteral("%1 %2 (%3)").arg(t.xuhao).arg(t.mingcheng, QFileInfo(t.weizhi).fileName());
        if (as_json)
            report.push_back({{"xuhao", t.xuhao}, {"name", utf8(t.mingcheng)}, {"movie", utf8(t.weizhi)},
                              {"usable", usable(problems)}, {"problems", problems_json(problems)}});
        else
            print_problems(what, problems);
    }
    if (as_json)
        std::printf("%s\n", report.dump(2).c_str());
    return all_usable ? 0 : 1;
}

} // namespace

int run_check_template(QStringList arguments, const QString& program_folder, const QString& work_root) {
    // "--installed" is taken out before the shared options are parsed, so it never reaches the
    // positional list.
    const bool installed = arguments.removeAll(QStringLiteral("--installed")) > 0;
    QString error;
    auto options = parse_batch_options(arguments, error);
    if (!options) {
        // Bad arguments exit with 2 rather than fail's 1, so callers can tell them apart from an
        // unusable template.
        fail(error);
        return 2;
    }
    options->work_root = work_root;
    // Exactly one mode is allowed: "--installed" together with movie names is refused, and so is
    // neither.
    if (installed == !options->positional.isEmpty()) {
        fail(QStringLiteral("check-template takes either movie files or --installed"));
        return 2;
    }
    if (installed)
        return check_installed(options->root(program_folder), options->json);
    return check_movies(options->positional, options->json);
}

} // namespace velmora::batch
