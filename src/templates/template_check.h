#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "templates/template_params.h"
#include "templates/template_problem.h"

namespace velmora {

// What checking a template movie found: every problem, and the catalogue fields the movie
// gives itself (see movie_template_fields).
struct TemplateCheck {
    TemplateProblems problems;
    TemplateParams fields;

    // No problem refuses the movie: it can serve as a template.
    bool usable() const;
};

// The largest template movie read, pictures it embeds included.
inline constexpr qint64 kMaxTemplateMovieBytes = 64 * 1024 * 1024;

// Checks the plain Lottie movie at `path` against the template contract
// (docs/template-movies.md): a 1920 x 1080 canvas at 25 frames a second from frame 0, the
// load-check marker, layers rlottie draws and no expressions, the background layer, a slot
// picture at least, every image asset a picture the program places or one the movie carries
// (embedded, or a file beside the movie), every picture a layer shows present, and the
// catalogue fields its assets and markers give, and an either-way picture shown no wider than a
// portrait photo fills it. Never throws: a file that cannot be read or is
// not JSON gives one refusal.
TemplateCheck check_template_movie(const QString& path);

// The same for movie `content`. Pictures it names beside itself are looked for in `folder`
// (empty: nowhere); a movie without a name is listed as `fallback_name`.
TemplateCheck check_template_content(const QByteArray& content, const QString& folder, const QString& fallback_name);

// An installed template: its unpacked movie against the contract, and against the fields of its
// parameter file (every listed picture an asset of the listed size, the frame count `mbdx`).
TemplateProblems check_installed_template(const QByteArray& content, const TemplateParams& params);

// One line per problem, refusals first: "refused  SUBJECT: TEXT" / "warning  SUBJECT: TEXT".
QStringList problem_lines(const TemplateProblems& problems);

} // namespace velmora
