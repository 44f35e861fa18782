#pragma once

#include <optional>
#include <QSize>
#include <QString>
#include <QStringList>

#include "app/batch/album_builder.h"
#include "core/data_root.h"
#include "production/album_format.h"
#include "production/output_settings.h"

namespace velmora::batch {

// The album options "make" takes, which "frames" shares: what the album is made of and how
// its frames look. The album arguments (AlbumArguments) are taken out before these.
struct MakeOptions {
    QString data_root;
    QStringList music;
    QStringList lyrics;          // lyric file k belongs to song k
    mcl::AlbumType type = mcl::AlbumType::dvd;
    QSize size;                  // empty: the type's default size
    PictureQuality quality = PictureQuality::gaoqing;
    mcl::TvStandard standard = mcl::TvStandard::pal;
    SyncMode sync = SyncMode::Template;
    QString name = QStringLiteral("album");
    bool overwrite = false;
    bool timings = false;        // print the processor time of each stage at the end
    QString out;
    QString dvd_folder;          // also write a DVD-Video folder here
    QStringList photos;

    // The data folder (--data-root, else the one beside the program) with the run's work root.
    DataRoot root(const QString& program_folder, const QString& work_root) const {
        return DataRoot(data_root.isEmpty() ? DataRoot::beside(program_folder).path() : data_root, work_root);
    }
};

// What "make" and "frames" take from the command line: the album arguments, then make's options.
struct AlbumCommand {
    AlbumArguments album;
    MakeOptions options;   // its lyric files are those of the album arguments
};
// Nothing, with the reason in `error`, as take_album_arguments and parse_make_options say.
std::optional<AlbumCommand> parse_album_command(QStringList arguments, QString& error);

// Parses the options after the album arguments; nothing, with the reason in `error`, for a
// malformed or unknown option, a missing or absent --out folder, or a --dvd-folder that
// cannot be made.
std::optional<MakeOptions> parse_make_options(QStringList arguments, QString& error);

// The settings the album-type window would leave for these options.
OutputSettings output_settings(const MakeOptions& options);

// Why --name cannot name an album (a newline or another control character); empty when it can.
QString name_control_refusal(const QString& name);

} // namespace velmora::batch
