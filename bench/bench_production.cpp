// Production benchmark: how long a person waits for a 60-second album of 12 photos (12 MP) and
// a song, against what the tools they might use instead take on the same inputs.
//
//   bench_production [--rounds N] [--formats DVD,MP4] [--all-templates] [--keep DIR]
//                    [--compare VELMORA_MAKE]
//
// For each format (1920 x 1088 at "gaoqing", music sync, the default automatic text effects),
// N rounds (3 by default), each running in turn:
//   - the album: `velmora-make make ... --timings`, as a person would run it (wall and processor
//     time and peak memory of the whole process; processor time a frame by stage from --timings);
//   - FFmpeg's encoders alone on the album's own frames: decoded from the album beforehand, a
//     batch at a time, and handed over as YUV 4:2:0 to the encoders with the album's settings and
//     its song, with the thread count FFmpeg's own command gives them (its default for the codec
//     on this machine); only the encoding is timed;
//   - melt (MLT), when it is installed: the same photos and song made into the same format with
//     crossfades, with the album's encoder settings (bench/setup.sh installs it);
//   - for DVD, the album without effects and with text effects plus the "婚纱特效组合" picture
//     effects as well (the effects figures).
// Alternating the runs spreads the load of a shared machine over all of them; `uptime`'s load is
// printed before each round. Then medians, ratios against the targets, the stages and the peak
// memory.
//
// The album uses a pinned set of templates (kPinnedTemplates), built into a data folder of its
// own from data/, so figures compare across commits while the catalogue grows;
// --all-templates repeats everything with the whole installed catalogue and prints both.
//
// --compare runs another velmora-make (say, one built from the commit before a change) right
// after the album in every round, on the same inputs, and prints both side by side: what a
// change buys, measured in alternating pairs. One built before --timings is timed as a whole.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "batch/decoded_frames.h"
#include "core/jpeg_writer.h"
#include "media/sine_song.h"
#include "preview/sample_photo.h"
#include "production/album_format.h"
#include "production/output_file.h"
#include "production/stage_times.h"

extern "C" {
#include <libavutil/opt.h>
}

extern "C" char** environ;

using namespace velmora;

namespace {

constexpr int kPhotos = 12;
constexpr QSize kLandscapePhoto{4000, 3000};   // 12 MP
constexpr double kSongSeconds = 60.5;          // music sync: 60 whole seconds, 1500 frames
constexpr int kHighKbps = 20000;               // what "gaoqing" asks of the encoder
constexpr int kEncoderBatch = 25;              // frames decoded ahead of each timed batch
constexpr int kCrossfadeFrames = 25;
const QString kMake = QStringLiteral(VELMORA_MAKE);   // the velmora-make built with this benchmark

// The templates the album is made with, by their source names in data/templates without the
// catalogue number, which changes as the catalogue grows: the catalogue of 11 templates these
// figures were first taken with. Keep the list as it is; --all-templates measures the catalogue
// as it grows.
const QStringList kPinnedTemplates{"chenguang", "yuanshan", "jiushiguang", "shuying",  "qinghe",   "xingguang",
                                   "huajuan",   "shuangying", "xiangban",  "sanyue",   "jinghu"};

// "13_shuying" is pinned as "shuying".
bool is_pinned(const QString& source_name) {
    return kPinnedTemplates.contains(source_name.section(QLatin1Char('_'), 1));
}

void die(const QString& message) {
    std::fprintf(stderr, "bench_production: %s\n", message.toUtf8().constData());
    std::exit(1);
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// ---- Inputs ---------------------------------------------------------------------------------

struct Inputs {
    QStringList photos;   // in name order, the order both tools show them
    QString song;
};

Inputs make_inputs(const QString& folder) {
    Inputs inputs;
    QDir().mkpath(folder);
    for (int i = 0; i < kPhotos; ++i) {
        const QSize size = i % 4 == 3 ? kLandscapePhoto.transposed() : kLandscapePhoto;
        inputs.photos.append(folder + QStringLiteral("/photo_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
        save_jpeg(paint_sample_photo(size, i + 1), inputs.photos.back());
    }
    inputs.song = folder + QStringLiteral("/song.mp3");
    test::write_sine_mp3(inputs.song, kSongSeconds);
    return inputs;
}

// The combination at `from` with only its entries of pinned templates, at `to`; nothing when
// none is left.
void write_pinned_entries(const QString& from, const QString& to) {
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    QJsonObject combination = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray kept;
    for (const QJsonValue entry : combination.value(QStringLiteral("entries")).toArray())
        if (is_pinned(entry.toObject().value(QStringLiteral("template")).toString()))
            kept.append(entry);
    if (kept.isEmpty())
        return;
    combination.insert(QStringLiteral("entries"), kept);
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(QJsonDocument(combination).toJson());
}

// A data folder with only the pinned templates, built from data/ as the build builds the shipped
// one, with the effects the build drew. Combinations keep their entries of pinned templates.
QString pinned_data_root(const QString& work) {
    const QString source = work + QStringLiteral("/data");
    const QString root = work + QStringLiteral("/smxcwjj");
    const QString from = QStringLiteral(VELMORA_DATA_SOURCES);
    QStringList missing = kPinnedTemplates;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(from.size() + 1);
        const QString name = QFileInfo(file).completeBaseName();
        if (relative.startsWith(QLatin1String("templates/"))) {
            if (!is_pinned(name))
                continue;
            missing.removeAll(name.section(QLatin1Char('_'), 1));
        }
        QDir().mkpath(QFileInfo(source + QLatin1Char('/') + relative).path());
        if (relative.startsWith(QLatin1String("combinations/")))
            write_pinned_entries(file, source + QLatin1Char('/') + relative);
        else
            QFile::copy(file, source + QLatin1Char('/') + relative);
    }
    if (!missing.isEmpty())
        std::printf("note: pinned templates missing from data/templates: %s\n",
                    missing.join(QStringLiteral(", ")).toUtf8().constData());
    QProcess build;
    build.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    build.start(QStringLiteral(VELMORA_DATABUILD), {source, root});
    if (!build.waitForFinished(-1) || build.exitCode() != 0)
        die(QStringLiteral("the data builder could not build the pinned data folder"));
    // The effects the build drew, put in as the build puts them into the shipped data folder:
    // without them every album would be made without its automatic captions.
    QProcess effects;
    effects.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    effects.start(QStringLiteral(VELMORA_EFFECTBUILD),
                  {QStringLiteral("--install"), QStringLiteral(VELMORA_EFFECTS_BUILT), root});
    if (!effects.waitForFinished(-1) || effects.exitCode() != 0)
        die(QStringLiteral("the effect builder could not put the effects into the pinned data folder"));
    return root;
}

// ---- Timed runs -----------------------------------------------------------------------------

struct Timing {
    double wall_s = 0;
    double cpu_s = 0;
    double peak_mib = 0;    // 0 when not measured
};

double seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

// Runs `arguments` (program first) with standard output and error into `log`; its wall and
// processor time and peak memory. Nothing when it could not start or failed.
std::optional<Timing> run_process(const QStringList& arguments, const QString& log) {
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log_path = log.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, log_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = clock.nsecsElapsed() / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Timing{wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

QString log_tail(const QString& log) {
    QFile file(log);
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    return QString::fromUtf8(text.right(1500));
}

// ---- The album ------------------------------------------------------------------------------

enum class Effects { None, Text, TextAndPictures };

const char* to_text(Effects effects) {
    switch (effects) {
    case Effects::None: return "no effects";
    case Effects::Text: return "text effects";
    case Effects::TextAndPictures: return "text + 婚纱特效组合";
    }
    return "";
}

struct Format {
    mcl::AlbumType type;
    const char* name;   // as velmora-make's --type takes it
};

struct AlbumRun {
    Timing timing;
    int frames = 0;
    bool effects_installed = true;
    std::map<QString, double> stage_ms;   // processor time a frame by stage
    QString file;
};

// The stage lines --timings prints: "  rendering           9.12 ms", after a line naming the frames.
void read_timings(const QString& log, AlbumRun& run) {
    QFile file(log);
    file.open(QIODevice::ReadOnly);
    static const QRegularExpression header(QStringLiteral("by stage, (\\d+) frames"));
    static const QRegularExpression stage(QStringLiteral("^  (\\S.*\\S)\\s+([0-9.]+) ms$"));
    const QString text = QString::fromUtf8(file.readAll());
    run.effects_installed = !text.contains(QLatin1String("no effect is installed"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const auto m = header.match(line); m.hasMatch())
            run.frames = m.captured(1).toInt();
        else if (const auto s = stage.match(line); s.hasMatch())
            run.stage_ms[s.captured(1)] = s.captured(2).toDouble();
    }
}

// Whether `program` is a velmora-make that prints its stages' times: one built before --timings
// (say, main's before this benchmark was) is timed as a whole only.
bool prints_timings(const QString& program) {
    QProcess usage;
    usage.setProcessChannelMode(QProcess::MergedChannels);
    usage.start(program, {});
    usage.waitForFinished(-1);
    return usage.readAll().contains("--timings");
}

// An album of `frames` frames when `program` does not print them (see prints_timings).
AlbumRun make_album(const QString& program, const Format& format, Effects effects, const QString& data_root,
                    const Inputs& inputs, const QString& folder, int frames = 0) {
    QDir().mkpath(folder);
    QStringList arguments{program, "make", "--data-root", data_root, "--type", format.name,
                          "--quality", "gaoqing", "--sync", "music", "--music", inputs.song, "--seed", "11",
                          "--text-effects", effects == Effects::None ? "none" : "auto", "--name", "album",
                          "--overwrite", "--out", folder};
    if (frames == 0)
        arguments << "--timings";
    if (effects == Effects::TextAndPictures)
        arguments << "--picture-effects" << QStringLiteral("婚纱特效组合");
    arguments << inputs.photos;
    const QString log = folder + QStringLiteral("/velmora-make.log");
    const std::optional<Timing> timing = run_process(arguments, log);
    if (!timing)
        die(QStringLiteral("velmora-make failed:\n%1").arg(log_tail(log)));
    AlbumRun run;
    run.timing = *timing;
    run.file = folder + QStringLiteral("/album") + mcl::album_format(format.type)->extension;
    read_timings(log, run);
    if (frames > 0)
        run.frames = frames;
    if (run.frames <= 0)
        die(QStringLiteral("velmora-make printed no timings:\n%1").arg(log_tail(log)));
    return run;
}

// ---- The encoders alone -----------------------------------------------------------------------

// The output settings the album is written with, and FFmpeg's own thread count for the encoder.
mcl::OutputPlan album_plan(const Format& format, const QString& song, const QString& path) {
    mcl::OutputPlan plan;
    plan.format = mcl::album_format(format.type);
    plan.path = path;
    plan.width = 1920;
    plan.height = 1088;
    plan.video_kbps = mcl::limited_video_kbps(*plan.format, kHighKbps);
    plan.quality_crf = mcl::quality_crf(*plan.format, true);
    plan.songs = {song};
    plan.encoder_threads = 0;
    return plan;
}

Timing rusage_now(QElapsedTimer& clock) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {clock.nsecsElapsed() / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime), 0};
}

// Decodes the album's frames a batch at a time, untimed, and times their encoding. The encoder
// threads wait while a batch is decoded, so the processor time measured is the encoding's.
Timing encoders_alone(const Format& format, const QString& album, const QString& song, const QString& out) {
    QElapsedTimer clock;
    clock.start();
    Timing total;
    const auto timed = [&](const auto& work) {
        const Timing before = rusage_now(clock);
        work();
        const Timing after = rusage_now(clock);
        total.wall_s += after.wall_s - before.wall_s;
        total.cpu_s += after.cpu_s - before.cpu_s;
    };
    test::VideoFrames decoder(album);
    std::optional<mcl::OutputFile> output;
    timed([&] { output.emplace(album_plan(format, song, out)); });
    for (std::vector<av::FramePtr> batch;; batch.clear()) {
        for (av::FramePtr frame; int(batch.size()) < kEncoderBatch && decoder.next_decoded(frame);) {
            // A decoded frame carries the type it was coded as, which an encoder would obey.
            frame->pict_type = AV_PICTURE_TYPE_NONE;
            batch.push_back(std::move(frame));
        }
        if (batch.empty())
            break;
        timed([&] {
            for (av::FramePtr& frame : batch)
                output->write_frame(std::move(frame));
        });
    }
    timed([&] { output->finish(); });
    return total;
}

// ---- melt -----------------------------------------------------------------------------------

// melt's avformat consumer options for the encoders the album is written with, read from the
// encoders themselves so that both tools get the same settings.
QStringList melt_consumer_settings(const Format& format, const QString& song, const QString& work) {
    const mcl::OutputPlan plan = album_plan(format, song, work + QStringLiteral("/settings_probe") +
                                                              mcl::album_format(format.type)->extension);
    const mcl::OutputFile probe(plan);
    const AVCodecContext& v = probe.video_encoder();
    const AVCodecContext& a = probe.audio_encoder();
    QStringList settings{QStringLiteral("f=%1").arg(QLatin1String(plan.format->muxer)),
                         QStringLiteral("vcodec=%1").arg(QLatin1String(v.codec->name)),
                         QStringLiteral("g=%1").arg(v.gop_size), QStringLiteral("bf=%1").arg(v.max_b_frames),
                         QStringLiteral("acodec=%1").arg(QLatin1String(a.codec->name)),
                         QStringLiteral("ab=%1").arg(a.bit_rate), QStringLiteral("ar=%1").arg(a.sample_rate),
                         QStringLiteral("ac=2")};
    if (v.bit_rate > 0)
        settings << QStringLiteral("vb=%1").arg(v.bit_rate);
    if (v.rc_max_rate > 0)
        settings << QStringLiteral("maxrate=%1").arg(v.rc_max_rate);
    if (v.rc_buffer_size > 0)
        settings << QStringLiteral("bufsize=%1").arg(v.rc_buffer_size);
    for (const char* option : {"preset", "crf"}) {
        uint8_t* value = nullptr;
        // Unset numbers read as -1.
        if (v.priv_data && av_opt_get(v.priv_data, option, 0, &value) >= 0 && value && *value
            && QByteArray(reinterpret_cast<char*>(value)).toDouble() != -1)
            settings << QStringLiteral("%1=%2").arg(QLatin1String(option), QString::fromUtf8(reinterpret_cast<char*>(value)));
        av_free(value);
    }
    QFile::remove(plan.path);
    return settings;
}

QString melt_profile(const QString& work) {
    const QString path = work + QStringLiteral("/melt_profile_1920x1088");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("description=1920x1088 25 fps\nframe_rate_num=25\nframe_rate_den=1\nwidth=1920\nheight=1088\n"
               "progressive=1\nsample_aspect_num=1\nsample_aspect_den=1\ndisplay_aspect_num=30\n"
               "display_aspect_den=17\ncolorspace=601\n");
    return path;
}

// The photos one after another with crossfades, as long as the album, with the song under them.
QStringList melt_arguments(const QString& melt, const Inputs& inputs, int frames, const QString& profile,
                           const QStringList& consumer, const QString& out) {
    const int count = int(inputs.photos.size());
    const int shown = frames + (count - 1) * kCrossfadeFrames;   // the fades overlap two photos
    QStringList arguments{melt, "-silent", "-profile", profile};
    for (int i = 0; i < count; ++i) {
        const int length = shown / count + (i < shown % count ? 1 : 0);
        arguments << inputs.photos[i] << QStringLiteral("out=%1").arg(length - 1);
        if (i > 0)
            arguments << "-mix" << QString::number(kCrossfadeFrames) << "-mixer" << "luma";
    }
    arguments << "-audio-track" << inputs.song << QStringLiteral("out=%1").arg(frames - 1);
    arguments << "-consumer" << QStringLiteral("avformat:%1").arg(out) << consumer;
    return arguments;
}

// ---- Rounds and figures -----------------------------------------------------------------------

QString uptime() {
    QProcess process;
    process.start(QStringLiteral("uptime"), {});
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void print_run(const char* what, const Timing& t, int frames) {
    std::printf("  %-34s wall %6.1f s  processor %6.1f s  (%5.1f ms a frame)", what, t.wall_s, t.cpu_s,
                frames > 0 ? t.cpu_s * 1000 / frames : 0.0);
    if (t.peak_mib > 0)
        std::printf("  peak %4.0f MiB", t.peak_mib);
    std::printf("\n");
    std::fflush(stdout);
}

struct Series {
    std::vector<double> wall, cpu, peak;
    void add(const Timing& t) {
        wall.push_back(t.wall_s);
        cpu.push_back(t.cpu_s);
        peak.push_back(t.peak_mib);
    }
    bool empty() const { return wall.empty(); }
    double wall_s() const { return median(wall); }
    double cpu_s() const { return median(cpu); }
    double peak_mib() const { return peak.empty() ? 0 : *std::max_element(peak.begin(), peak.end()); }
};

struct Results {
    Series album, encoders, melt, no_effects, with_pictures, compared;
    std::vector<AlbumRun> album_runs, compared_runs;
};

double median_stage_ms(const std::vector<AlbumRun>& runs, Stage stage) {
    std::vector<double> values;
    for (const AlbumRun& run : runs)
        values.push_back(run.stage_ms.count(to_text(stage)) ? run.stage_ms.at(to_text(stage)) : 0);
    return median(values);
}

// The stages of the album runs, and of the compared runs beside them when there are any.
void print_stages(const Results& r) {
    const int frames = r.album_runs.front().frames;
    const bool compared = !r.compared_runs.empty();
    const bool compared_stages = compared && !r.compared_runs.front().stage_ms.empty();
    std::printf("  processor time a frame by stage (median of the album runs%s):\n",
                compared_stages ? "; the compared velmora-make's beside it" : "");
    double staged = 0, staged_compared = 0;
    for (const Stage stage : kStages) {
        staged += median_stage_ms(r.album_runs, stage);
        std::printf("    %-20s %6.2f ms", to_text(stage), median_stage_ms(r.album_runs, stage));
        if (compared && compared_stages) {
            staged_compared += median_stage_ms(r.compared_runs, stage);
            std::printf("   %6.2f ms", median_stage_ms(r.compared_runs, stage));
        }
        std::printf("\n");
    }
    std::printf("    %-20s %6.2f ms", "other", r.album.cpu_s() * 1000 / frames - staged);
    if (compared_stages)
        std::printf("   %6.2f ms", r.compared.cpu_s() * 1000 / frames - staged_compared);
    std::printf("  (in no stage: preparing the workspace, loading templates, snapshots, ...)\n");
    std::printf("    %-20s %6.2f ms", "all", r.album.cpu_s() * 1000 / frames);
    if (compared)
        std::printf("   %6.2f ms", r.compared.cpu_s() * 1000 / frames);
    std::printf("\n");
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void print_summary(const Format& format, const Results& r) {
    std::printf("\n%s, medians of %zu rounds (wall, processor):\n", format.name, r.album.wall.size());
    const auto line = [&](const char* what, const Series& s) {
        if (!s.empty())
            std::printf("  %-34s %6.1f s  %6.1f s\n", what, s.wall_s(), s.cpu_s());
    };
    line("album (velmora-make)", r.album);
    line("FFmpeg's encoders alone", r.encoders);
    line("melt with crossfades", r.melt);
    if (!r.melt.empty())
        std::printf("  album wall / melt wall:             %.2f  (target <= 1.00: %s)\n",
                    r.album.wall_s() / r.melt.wall_s(), verdict(r.album.wall_s() <= r.melt.wall_s()));
    else
        std::printf("  melt is not installed (bench/setup.sh installs it): no comparison with melt\n");
    const double speed = r.encoders.wall_s() / r.album.wall_s();
    std::printf("  album speed / encoders' speed:      %.2f  (target >= 0.80: %s)\n", speed, verdict(speed >= 0.8));
    std::printf("  album processor / encoders':        %.2f\n", r.album.cpu_s() / r.encoders.cpu_s());
    std::printf("  peak memory of the album:           %.0f MiB  (target < 600: %s)\n", r.album.peak_mib(),
                verdict(r.album.peak_mib() < 600));
    if (!r.compared.empty())
        std::printf("  the compared velmora-make:          %6.1f s  %6.1f s  (this one's speed / its: %.2f)\n",
                    r.compared.wall_s(), r.compared.cpu_s(), r.compared.wall_s() / r.album.wall_s());
    print_stages(r);
    if (!r.no_effects.empty() && !r.with_pictures.empty()) {
        std::printf("  effects: no effects %.1f s, text effects %.1f s, text + 婚纱特效组合 %.1f s\n",
                    r.no_effects.wall_s(), r.album.wall_s(), r.with_pictures.wall_s());
        const double text = r.no_effects.wall_s() / r.album.wall_s();
        const double pictures = r.no_effects.wall_s() / r.with_pictures.wall_s();
        std::printf("  text effects' speed / without:      %.2f  (target >= 0.90: %s)\n", text, verdict(text >= 0.9));
        std::printf("  with 婚纱特效组合 speed / without:   %.2f  (target >= 0.70: %s)\n", pictures,
                    verdict(pictures >= 0.7));
    }
    std::fflush(stdout);
}

struct Options {
    int rounds = 3;
    std::vector<Format> formats{{mcl::AlbumType::dvd, "DVD"}, {mcl::AlbumType::mp4, "MP4"}};
    bool all_templates = false;
    QString keep;
    QString compare;   // another velmora-make to measure beside this one
};

Options parse_options(const QStringList& arguments) {
    Options o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (a == QLatin1String("--all-templates")) {
            o.all_templates = true;
        } else if (a == QLatin1String("--rounds") && value.toInt() > 0) {
            o.rounds = value.toInt();
            ++i;
        } else if (a == QLatin1String("--compare") && QFileInfo(value).isExecutable()) {
            o.compare = QFileInfo(value).absoluteFilePath();
            ++i;
        } else if (a == QLatin1String("--keep") && !value.isEmpty()) {
            o.keep = value;
            ++i;
        } else if (a == QLatin1String("--formats") && !value.isEmpty()) {
            o.formats.clear();
            for (const QString& name : value.split(QLatin1Char(','))) {
                if (name == QLatin1String("DVD"))
                    o.formats.push_back({mcl::AlbumType::dvd, "DVD"});
                else if (name == QLatin1String("MP4"))
                    o.formats.push_back({mcl::AlbumType::mp4, "MP4"});
                else
                    die(QStringLiteral("--formats takes DVD and MP4, not %1").arg(name));
            }
            ++i;
        } else {
            die(QStringLiteral("usage: bench_production [--rounds N] [--formats DVD,MP4] [--all-templates] [--keep DIR] "
                               "[--compare VELMORA_MAKE]"));
        }
    }
    return o;
}

void measure(const Options& options, const QString& catalogue, const QString& data_root, const Inputs& inputs,
             const QString& work) {
    const QString melt = QStandardPaths::findExecutable(QStringLiteral("melt"));
    const QString profile = melt_profile(work);
    const bool compared_timings = options.compare.isEmpty() || prints_timings(options.compare);
    for (const Format& format : options.formats) {
        std::printf("\n== %s, 1920 x 1088, gaoqing, 60-s album of %d photos of 12 MP, %s ==\n", format.name, kPhotos,
                    catalogue.toUtf8().constData());
        const QStringList consumer = melt_consumer_settings(format, inputs.song, work);
        std::printf("encoder settings (melt gets the same): %s\n", consumer.join(QLatin1Char(' ')).toUtf8().constData());
        Results r;
        for (int round = 1; round <= options.rounds; ++round) {
            std::printf("round %d: %s\n", round, uptime().toUtf8().constData());
            const QString folder = work + QStringLiteral("/%1_round%2").arg(QLatin1String(format.name)).arg(round);
            const AlbumRun album = make_album(kMake, format, Effects::Text, data_root, inputs, folder + "/text");
            print_run("album (velmora-make)", album.timing, album.frames);
            if (!album.effects_installed && round == 1)
                std::printf("  note: the data folder has no installed effect: every album is made without effects\n");
            r.album.add(album.timing);
            r.album_runs.push_back(album);
            if (!options.compare.isEmpty()) {
                const AlbumRun other = make_album(options.compare, format, Effects::Text, data_root, inputs,
                                                  folder + "/compared", compared_timings ? 0 : album.frames);
                print_run("album (the compared velmora-make)", other.timing, other.frames);
                r.compared.add(other.timing);
                r.compared_runs.push_back(other);
            }
            const Timing encoders = encoders_alone(format, album.file, inputs.song,
                                                   folder + "/encoders" + mcl::album_format(format.type)->extension);
            print_run("FFmpeg's encoders alone", encoders, album.frames);
            r.encoders.add(encoders);
            if (!melt.isEmpty()) {
                const QString out = folder + "/melt" + mcl::album_format(format.type)->extension;
                const std::optional<Timing> timing = run_process(
                    melt_arguments(melt, inputs, album.frames, profile, consumer, out), folder + "/melt.log");
                if (!timing)
                    die(QStringLiteral("melt failed:\n%1").arg(log_tail(folder + "/melt.log")));
                print_run("melt with crossfades", *timing, album.frames);
                r.melt.add(*timing);
            }
            if (format.type == mcl::AlbumType::dvd) {
                const AlbumRun none = make_album(kMake, format, Effects::None, data_root, inputs, folder + "/none");
                print_run(qPrintable(QStringLiteral("album, %1").arg(to_text(Effects::None))), none.timing, none.frames);
                r.no_effects.add(none.timing);
                const AlbumRun pictures = make_album(kMake, format, Effects::TextAndPictures, data_root, inputs, folder + "/pictures");
                print_run(qPrintable(QStringLiteral("album, %1").arg(to_text(Effects::TextAndPictures))), pictures.timing,
                          pictures.frames);
                r.with_pictures.add(pictures.timing);
            }
            if (options.keep.isEmpty())
                for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    QDir(folder + QLatin1Char('/') + name).removeRecursively();
        }
        print_summary(format, r);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);   // the decoder's notes on the album's first timestamps
    const Options options = parse_options(app.arguments());
    QTemporaryDir temporary;
    const QString work = options.keep.isEmpty() ? temporary.path() : options.keep;
    QDir().mkpath(work);
    std::printf("bench_production: %d rounds; machine: %d processors\n", options.rounds, QThread::idealThreadCount());
    if (!options.compare.isEmpty())
        std::printf("comparing with %s%s\n", options.compare.toUtf8().constData(),
                    prints_timings(options.compare) ? "" : " (it prints no stage times: timed as a whole)");
    const Inputs inputs = make_inputs(work + QStringLiteral("/inputs"));
    const QString pinned = pinned_data_root(work);
    measure(options, QStringLiteral("the %1 pinned templates").arg(kPinnedTemplates.size()), pinned, inputs, work);
    if (options.all_templates)
        measure(options, QStringLiteral("the whole catalogue"), QStringLiteral(VELMORA_DATA_ROOT), inputs, work);
    return 0;
}
