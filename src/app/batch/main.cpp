// velmora-make: makes albums and reports on the data without the desktop program.
#include <cstdio>
#include <exception>
#include <QGuiApplication>

#include "app/batch/album_builder.h"
#include "app/batch/commands.h"
#include "app/batch/stop_signals.h"
#include "app/batch/work_root.h"
#include "core/large_blocks.h"
#include "core/native_path.h"
#include "media/ffmpeg_logging.h"

namespace {

// Usage goes to standard error, so standard output holds only what the commands print for scripts,
// such as plan's JSON or make's path.
void print_usage() {
    std::fprintf(stderr,
                 "usage: velmora-make COMMAND [--data-root DIR] [--work-dir DIR] [--json]\n"
                 "commands:\n"
                 "  catalogue   load the installed templates and list them\n"
                 "  effects     list the installed picture and text effects\n"
                 "  plan [--combination N] [--lyrics FILE]... [EFFECT OPTIONS] [TEMPLATE OPTIONS] PHOTO_OR_FOLDER...\n"
                 "              add photos, assign templates and print the album's lists as JSON\n"
                 "  make [--music FILE]... [--lyrics FILE]... [--type VCD|SVCD|DVD|MOV|AVI|MP4|WMV]\n"
                 "       [--size WxH] [--quality biaoqing|gaoqing] [--standard PAL|NTSC] [--sync template|music]\n"
                 "       [--combination N] [--name NAME] [--overwrite] [EFFECT OPTIONS] [TEMPLATE OPTIONS]\n"
                 "       --out FOLDER PHOTO_OR_FOLDER...\n"
                 "              make the album's video file and print its path; lyric file k\n"
                 "              belongs to song k; the disc sizes 720x576 (PAL) and 720x480 (NTSC)\n"
                 "              make a DVD for disc players, 352x288 and 352x240 a VCD, and\n"
                 "              --dvd-folder DIR also writes a DVD-Video folder (needs dvdauthor);\n"
                 "              --timings prints the processor time a frame of each stage at the end\n"
                 "  frames [MAKE'S ALBUM OPTIONS] --at SECONDS... --out FOLDER PHOTO_OR_FOLDER...\n"
                 "              write the album's frames at those times (--at repeated, or 1,2.5,10) as\n"
                 "              FOLDER/frame_NNNNNN.png at the render size, as make draws them, without\n"
                 "              encoding the album; with make's --seed they are the frames make encodes\n"
                 "  lyrics FILE print the timed-lyric table of a lyric file as JSON\n"
                 "  check-template MOVIE... | --installed\n"
                 "              check Lottie movies against the template contract (docs/template-movies.md),\n"
                 "              or every installed template against its parameter file; prints every\n"
                 "              problem and the catalogue fields a movie gives itself\n"
                 "effect options: --text-effects auto|none (auto) places captions into the templates;\n"
                 "  --picture-effects CATEGORY|none (none) lays picture-effect combinations of a category\n"
                 "  (婚纱特效组合, 卡通特效组合, 花草特效组合, 粒子特效组合, 滤镜特效组合); --seed N fixes\n"
                 "  every random choice (backgrounds, combinations, effect picks), so runs repeat\n"
                 "template options (plan, make): --template MOVIE (repeatable) checks a Lottie movie and\n"
                 "  adds it to the catalogue for the run, after the installed templates; --only-templates\n"
                 "  leaves the installed templates out\n"
                 "The data folder is only read. Each run works in a fresh folder below the system's\n"
                 "temporary folder, removed when it ends; --work-dir DIR works in DIR instead and\n"
                 "removes only what the run made there. Ctrl-C stops a run and removes its files.\n");
}

// Dispatches a command that main has already checked against its list. plan, make, frames and
// check-template parse their whole argument list themselves. The other three share
// parse_batch_options; when that parse fails, this prints the reason and returns 2, the exit code
// main also uses for bad arguments.
int run_command(const QString& command, QStringList arguments, const QString& program_folder,
                const velmora::batch::WorkRoot& work) {
    if (command == QLatin1String("plan"))
        return velmora::batch::run_plan(arguments, program_folder, work.path());
    if (command == QLatin1String("make"))
        return velmora::batch::run_make(arguments, program_folder, work.path());
    if (command == QLatin1String("frames"))
        return velmora::batch::run_frames(arguments, program_folder, work.path());
    if (command == QLatin1String("check-template"))
        return velmora::batch::run_check_template(arguments, program_folder, work.path());
    QString error;
    auto options = velmora::batch::parse_batch_options(arguments, error);
    if (!options) {
        std::fprintf(stderr, "velmora-make: %s\n", error.toUtf8().constData());
        return 2;
    }
    // The work folder comes from main, not from the command line, so it is set on the parsed
    // options before any runner reads them.
    options->work_root = work.path();
    if (command == QLatin1String("catalogue"))
        return velmora::batch::run_catalogue(*options, program_folder);
    if (command == QLatin1String("effects"))
        return velmora::batch::run_effects(*options, program_folder);
    // Only lyrics can reach this line: main refuses every command outside its seven, and the other
    // six return above.
    return velmora::batch::run_lyrics(*options);
}

} // namespace

// The order of the first steps matters: the platform must be chosen before the application object
// exists, and stop signals are installed before any command starts.
int main(int argc, char** argv) {
    velmora::release_large_blocks_when_freed();
    // The batch tool never opens a window; rendering still needs a platform for fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while this object is built, so setting it any later would have no
    // effect; a value already in the environment is kept as it is.
    QGuiApplication app(argc, argv);
    velmora::quiet_ffmpeg_logging();
    // Runs before any command, so a Ctrl-C at any point of a run can be seen later through
    // requested_stop_signal.
    velmora::batch::install_stop_signals();
    // By their bytes: Qt would turn a file name that is not UTF-8 into one that names nothing.
    QStringList arguments = velmora::native_arguments(argc, argv);
    // No command at all prints the usage and exits with 2, as every argument error in main does.
    if (arguments.isEmpty()) {
        print_usage();
        return 2;
    }
    // takeFirst removes the command, so each runner sees only the words after it.
    const QString command = arguments.takeFirst();
    // The command is checked before the work folder is created, so an unknown command leaves no
    // folder behind and also gets the usage.
    if (!QStringList{"plan", "make", "frames", "catalogue", "effects", "lyrics", "check-template"}.contains(command)) {
        std::fprintf(stderr, "velmora-make: unknown command %s\n", command.toUtf8().constData());
        print_usage();
        return 2;
    }
    QString error;
    // The work folder is settled here, alike for every command; when it fails, error holds the
    // reason printed below.
    const auto work_dir = velmora::batch::take_work_dir(arguments, error);
    if (!work_dir) {
        std::fprintf(stderr, "velmora-make: %s\n", error.toUtf8().constData());
        return 2;
    }
    // Removed when main returns, whatever the command's outcome.
    const velmora::batch::WorkRoot work(*work_dir);
    // When the folder could not be prepared, no command runs and the result of fail(work.error())
    // becomes the exit code.
    if (!work.ready())
        return velmora::batch::fail(work.error());
    // An exception from a runner turns into a reported failure instead of ending the program, and
    // returning from main still destroys work, so its folder is removed on this path too.
    try {
        // The program's own folder is passed on; MakeOptions::root looks for the data folder
        // beside it when --data-root is not given.
        return run_command(command, arguments, QCoreApplication::applicationDirPath(), work);
    } catch (const std::exception& e) {
        return velmora::batch::fail(QStringLiteral("unexpected error: %1").arg(QString::fromUtf8(e.what())));
    }
}
