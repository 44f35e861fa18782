// Feeds arbitrary movie files to the template checker, as "添加外部模板文件", --template and
// check-template hand it what a person chose, and checks that what it answers holds together.
#include "fuzz/fuzz_support.h"
#include "templates/bar_list.h"
#include "templates/template_check.h"

#include <QImage>

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensure_application();
    // A picture beside the movies for assets that name one.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(fuzz::scratch_path(QStringLiteral("picture.png")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes_of(data, size);
    const TemplateCheck check = fuzz::through_file(size)
        ? check_template_movie((fuzz::write_scratch(fuzz::scratch_path(QStringLiteral("movie.json")), bytes),
                                fuzz::scratch_path(QStringLiteral("movie.json"))))
        : check_template_content(bytes, fuzz::scratch_path(QString()), QStringLiteral("movie"));
    for (const TemplateProblem& p : check.problems)
        fuzz::require(!p.subject.isEmpty() && !p.text.isEmpty(), "every problem names what it concerns");
    fuzz::require(problem_lines(check.problems).size() == qsizetype(check.problems.size()), "one line per problem");
    if (!check.usable())
        return 0;
    // A movie that can serve gives the catalogue what it computes with.
    const qsizetype pictures = split_bar_list(check.fields.xpjpgmc).size();
    fuzz::require(pictures >= 1, "a usable template has a picture");
    fuzz::require(split_bar_list(check.fields.xpkd).size() == pictures && split_bar_list(check.fields.xpgd).size() == pictures
                      && split_bar_list(check.fields.szhz).size() == pictures,
                  "the picture lists run in parallel");
    fuzz::require(!field_problem(check.fields), "a usable template passes the catalogue's field checks");
    fuzz::require(template_class_of(split_bar_list(check.fields.szhz)) != TemplateClass::None, "it fits a class");
    return 0;
}
