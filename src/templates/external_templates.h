#pragma once

#include <vector>
#include <QString>
#include <QStringList>

#include "core/data_root.h"
#include "templates/template_catalogue.h"

namespace velmora {

// What adding template movies of the person's own did.
struct ExternalAdding {
    std::vector<int> added; // the `xuhao` of each template added, in the order of the files
    QStringList refusals;   // one text per file that was not added: its path, then every problem
    QStringList warnings;   // one text per added file with warnings: its path, then each warning
};

// Checks each movie of `files` (check_template_movie) and adds those that pass to the catalogue
// for this run: each takes the next `xuhao` after every template before it, its fields are those
// the movie gives itself, and its movie, with the pictures it names beside itself embedded, is
// packed as installed movies are into the work folder (which the run's end removes), so the
// workspace, the preview and production treat it as any other. A file already added in this
// run, or one that cannot be packed, is refused too. The template lists are refreshed; nothing
// changes for a refused file.
ExternalAdding add_external_templates(TemplateCatalogue& catalogue, const DataRoot& root, const QStringList& files);

// Takes the installed templates out of the catalogue, keeping the external ones, numbered from
// 0 in the order they were added; the template lists are refreshed.
void leave_out_installed_templates(TemplateCatalogue& catalogue);

// The text telling the person which movies were not added and why, each problem on a line.
QString external_refusal_message(const ExternalAdding& adding);

} // namespace velmora
