// velmora-make frames: the frames of an album at chosen times, as production draws them,
// without encoding the album.
#include <cmath>
#include <cstdio>
#include <set>
#include <QDir>
#include <QSaveFile>

#include "app/batch/batch_album.h"
#include "app/batch/commands.h"
#include "app/batch/stop_signals.h"
#include "core/data_error.h"
#include "production/frame_assembly.h"
#include "production/production_run.h"

namespace velmora::batch {
namespace {

// One album frame lasts 0.04 s, that is 25 frames a second; a time becomes a frame number by
// division by this value.
constexpr double kFrameSeconds = 0.04;

// Every "--at SECONDS" (repeated, or "--at 1,2.5,10") taken out of `arguments`, as album frame
// numbers: the frame shown at that time. Nothing, with the reason in `error`, when a value is
// missing or is not a time, or when none is given.
std::optional<std::set<int>> take_frames(QStringList& arguments, QString& error) {
    // The set sorts the frames and drops duplicates, so "--at 1 --at 1.0" writes frame 25 only
    // once.
    std::set<int> frames;
    for (qsizetype i = arguments.indexOf(QStringLiteral("--at")); i >= 0; i = arguments.indexOf(QStringLiteral("--at"))) {
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("--at needs a time in seconds");
            return std::nullopt;
        }
        // Empty pieces, as in "1,,2" or a trailing comma, are skipped, not refused.
        for (const QString& text : arguments[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double seconds = text.trimmed().toDouble(&ok);
            // Times above 24 hours are refused. That keeps the frame number at or below 2,160,000,
            // well within int.
            if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 24 * 3600) {
                error = QStringLiteral("--at needs a time in seconds from 0, not %1").arg(text);
                return std::nullopt;
            }
            // A little slack keeps 0.2 s on frame 5 although 0.2 / 0.04 falls just below 5.
            frames.insert(int(std::floor(seconds / kFrameSeconds + 1e-6)));
        }
        // The pair is removed only after all its values parse, because the value is read from
        // arguments[i + 1] above.
        arguments.remove(i, 2);
    }
    if (frames.empty())
        error = QStringLiteral("--at SECONDS is required: the times of the frames to write");
    return frames.empty() ? std::nullopt : std::optional<std::set<int>>(frames);
}

QString frame_path(const QString& folder, int frame) {
    // The number is zero-padded to at least six digits: frame 25 becomes "frame_000025.png".
    // Larger numbers get more digits rather than being cut.
    return QDir(folder).absoluteFilePath(QStringLiteral("frame_%1.png").arg(frame, 6, 10, QLatin1Char('0')));
}

// Written under a temporary name and renamed when complete.
QString save_png(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    // Without a successful commit, QSaveFile discards the temporary file and leaves any existing
    // file at the path untouched.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// The album's frames `frames` into `out`, each path printed as it is written.
int write_frames(BatchAlbum& album, const OutputSettings& settings, const std::set<int>& frames, const QString& out) {
    ProductionState state;
    plan_album_frames(state, album.album, album.catalogue, album.music, settings.sync_mode, settings.render_size(),
                      album.ui);
    // take_frames never yields an empty set, so rbegin is valid, and checking the largest frame
    // covers all of them. Example: an album of 100 frames (4 s) refuses "--at 4", which is frame
    // 100.
    const int last = *frames.rbegin();
    if (last >= state.zhizuo_zongzhen_sum)
        return fail(QStringLiteral("--at %1 is past the album's end: it has %2 frames, %3 s")
                        .arg(last * kFrameSeconds)
                        .arg(state.zhizuo_zongzhen_sum)
                        .arg(state.zhizuo_zongzhen_sum * kFrameSeconds));
    const std::vector<WorkspaceTemplate> folders = record_workspace_folders(state, album.app_state);
    const WorkspacePaths paths(album.root, album.app_state.kuozhanming_1);
    // Workspace preparation can be cut short by a stop signal through this callback. Any outcome
    // other than Ready is reported as stopped.
    const WorkspaceCallbacks callbacks{[] { return requested_stop_signal() != 0; }, {}};
    if (prepare_album_workspace(album.root, paths, album.album, album.catalogue, folders, state.Zhaopian_size,
                                album.thumbnails, callbacks)
        != WorkspaceOutcome::Ready)
        return report_stopped(requested_stop_signal());
    FrameAssembly assembly(state, paths, album.album, album.layers);
    // The album is started once, then each requested frame is reached by seek and drawn by
    // next_frame.
    assembly.start_album();
    int written = 0;
    // The set is ordered, so frames are written in ascending order.
    for (const int frame : frames) {
        if (const int signal = requested_stop_signal())
            return report_stopped(signal);
        assembly.seek(frame);
        const QString path = frame_path(out, frame);
        const QString error = save_png(assembly.next_frame(), path);
        if (!error.isEmpty())
            return fail(error);
        album.progress.show(++written, int(frames.size()));
        std::printf("%s\n", QDir::toNativeSeparators(path).toUtf8().constData());
        // Flushing makes each path appear as soon as its file is written, even when stdout is a
        // pipe.
        std::fflush(stdout);
    }
    album.progress.end();
    return 0;
}

} // namespace

int run_frames(QStringList arguments, const QString& program_folder, const QString& work_root) {
    QString error;
    // "--at" is taken out first, so parse_album_command never sees it.
    const auto frames = take_frames(arguments, error);
    if (!frames)
        return fail(error);
    const std::optional<AlbumCommand> command = parse_album_command(arguments, error);
    if (!command)
        return fail(error);
    const MakeOptions& options = command->options;
    // "--dvd-folder" is refused because this command writes no album file.
    if (!options.dvd_folder.isEmpty())
        return fail(QStringLiteral("frames writes no album: --dvd-folder has no use here"));
    const OutputSettings settings = output_settings(options);
    const auto files = photo_files(options.photos, error);
    if (!files)
        return fail(error);
    BatchAlbum album(options.root(program_folder, work_root));
    if (const int code = album.build(*files, command->album, options, settings))
        return code;
    // A DataError from planning, preparing the workspace or drawing ends the run with its message;
    // build has already reported its own failures.
    try {
        return write_frames(album, settings, *frames, options.out);
    } catch (const DataError& e) {
        return fail(e.message());
    }
}

} // namespace velmora::batch
