// velmora-make make: builds an album as the desktop program would and writes its video file.
#include <cstdio>
#include <map>
#include <QDir>
#include <QFileInfo>

#include "app/batch/batch_album.h"
#include "app/batch/commands.h"
#include "app/batch/make_options.h"
#include "app/batch/stop_signals.h"
#include "production/album_type_choice.h"
#include "production/dvd_folder.h"
#include "production/production_run.h"

namespace velmora::batch {
namespace {

// A folder standing where the album goes would only fail the rename once everything was encoded.
QString output_refusal(const QString& output, bool overwrite) {
    if (QFileInfo(output).isDir())
        return QStringLiteral("%1 is a folder; choose another --name").arg(output);
    if (QFileInfo::exists(output) && !overwrite)
        return QStringLiteral("%1 already exists; pass --overwrite to replace it").arg(output);
    return {};
}

// Where the processor time of a finished album went, stage by stage, per frame.
void print_timings(const ProductionRun& run) {
    const int frames = std::max(run.state().zhizuo_zongzhen_sum, 1);
    std::fprintf(stderr, "velmora-make: processor time a frame by stage, %d frames:\n", frames);
    for (const Stage stage : kStages)
        std::fprintf(stderr, "  %-18s %7.2f ms\n", to_text(stage), run.stage_times().seconds(stage) * 1000 / frames);
}

} // namespace

int run_make(QStringList arguments, const QString& program_folder, const QString& work_root) {
    QString error;
    const std::optional<AlbumCommand> command = parse_album_command(arguments, error);
    if (!command)
        return fail(error);
    const MakeOptions& options = command->options;
    const QString control_refusal = name_control_refusal(options.name);
    if (!control_refusal.isEmpty()) {
        fail(control_refusal);
        return 2;
    }
    const QString name_refusal = album_name_refusal(options.name);
    if (!name_refusal.isEmpty())
        return fail(name_refusal);
    const OutputSettings settings = output_settings(options);
    const QString output = settings.output_path();
    error = output_refusal(output, options.overwrite);
    if (!error.isEmpty())
        return fail(error);
    auto files = photo_files(options.photos, error);
    if (!files)
        return fail(error);

    BatchAlbum album(options.root(program_folder, work_root));
    if (const int code = album.build(*files, command->album, options, settings))
        return code;
    mcl::FrameProgressLine& progress = album.progress;
    ScriptedUi& ui = album.ui;

    ProductionCallbacks callbacks;
    callbacks.main_progress = [&](int value, int maximum) { progress.show(value, maximum); };
    const ProductionInput input{album.root,  album.album,      album.catalogue, album.music,
                                settings,    album.thumbnails, output,          album.app_state.kuozhanming_1};
    ProductionRun run(input, album.app_state, ui, callbacks, album.layers);
    // A stop signal is taken up where the run lets events run, as the stop command would be.
    ui.on_pump = [&run] {
        if (requested_stop_signal())
            run.stop();
    };
    const ProductionOutcome outcome = run.run();
    ui.on_pump = {};
    progress.end();
    // A signal after the last frame came too late to stop: the album is finished then.
    if (outcome == ProductionOutcome::Stopped && requested_stop_signal())
        return report_stopped(requested_stop_signal());
    if (outcome != ProductionOutcome::Complete)
        return 1;   // the reason was printed as a message
    if (options.timings)
        print_timings(run);
    std::printf("%s\n", QDir::toNativeSeparators(output).toUtf8().constData());
    if (!options.dvd_folder.isEmpty()) {
        const DvdFolderResult dvd = write_dvd_folder(output, options.dvd_folder, options.standard);
        for (const QString& warning : dvd.warnings)
            std::fprintf(stderr, "velmora-make: dvdauthor: %s\n", warning.toUtf8().constData());
        if (!dvd.error.isEmpty())
            return fail(QStringLiteral("the album %1 was made, but its DVD folder was not: %2").arg(output, dvd.error));
        std::printf("%s\n", QDir::toNativeSeparators(options.dvd_folder).toUtf8().constData());
    }
    return 0;
}

} // namespace velmora::batch
