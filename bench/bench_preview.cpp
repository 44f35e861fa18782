// Album preview benchmark: plays a 60-second album of 12 painted photos, with a song, its lyric
// file and the default automatic text effects, through the preview path (AlbumPreview at
// 800 x 450, the album's own frame step) for its whole length; the song goes to a silent sink,
// which keeps the sound's clock in real time.
//
// Targets: at least 95 % of the frames shown; no frame step at a template switch longer than
// 200 ms; away from the switches, the 99th-percentile lateness at most 40 ms. A frame passed
// over still runs both effect steps (effects follow the frame number), so effects keep their
// length whatever is passed over.
//
// Usage: bench_preview [--data-root DIR] [--fixture-effects]
//   --data-root DIR    play with the templates and effects of DIR (default: the built data folder)
//   --fixture-effects  install a few generated text effects first, for a data folder without any
#include <QAudioDevice>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_data.h"
#include "core/jpeg_writer.h"
#include "core/scripted_ui.h"
#include "core/system_settings.h"
#include "effects/album_effects.h"
#include "effects/effect_catalogue.h"
#include "effects/effect_fixture.h"
#include "effects/effect_layer.h"
#include "media/media_player.h"
#include "media/sine_song.h"
#include "preview/album_preview.h"
#include "preview/sample_photo.h"
#include "production/album_lyrics.h"
#include "templates/photo_list.h"
#include "templates/template_assignment.h"

using namespace velmora;

namespace {

constexpr int kPhotos = 12;
constexpr int kSeconds = 60;
// Frames this close after a template switch count as the switch's.
constexpr int kSwitchFrames = 5;

// Captions for the marks the shipped templates keep free, drawn as the effect material is:
// production pictures for 1920 x 1080, preview pictures 2.4 times smaller.
void install_fixture_effects(const DataRoot& root) {
    const struct {
        const char* marks;
        QSize production;
        const char* left;
        const char* top;
        QColor colour;
    } captions[] = {{"A", {1440, 220}, "100", "20", QColor(250, 230, 120)},
                    {"F", {1200, 240}, "150", "260", QColor(140, 220, 255)},
                    {"BC", {800, 300}, "40", "30", QColor(255, 160, 200)},
                    {"DE", {800, 300}, "40", "240", QColor(180, 255, 170)}};
    int k = 1;
    for (const auto& c : captions) {
        test::EffectFixture f;
        f.name = QStringLiteral("字幕%1").arg(k);
        f.frame_count = QStringLiteral("75");
        f.marks = QString::fromLatin1(c.marks);
        f.left = QString::fromLatin1(c.left);
        f.top = QString::fromLatin1(c.top);
        f.production_size = c.production;
        f.preview_size = QSize(c.production.width() * 10 / 24, c.production.height() * 10 / 24);
        f.colour = c.colour;
        test::install_effect(root, EffectId::text(1, k++), f);
    }
}

QByteArray lyric_file() {
    QByteArray text;
    for (int s = 2; s < kSeconds; s += 3)
        text += QStringLiteral("[00:%1.00]第 %2 行歌词,预览测试\n").arg(s, 2, 10, QChar('0')).arg(s / 3 + 1).toUtf8();
    return text;
}

qint64 percentile(std::vector<qint64> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

QString load_average() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QStringLiteral("unknown");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QString source = QStringLiteral(VELMORA_DATA_ROOT);
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--data-root")); i > 0 && i + 1 < arguments.size())
        source = arguments[i + 1];
    QTemporaryDir dir;
    const DataRoot root(dir.filePath(QStringLiteral("smxcwjj")));
    bench::copy_tree(source, root.path());
    if (arguments.contains(QStringLiteral("--fixture-effects")))
        install_fixture_effects(root);
    const bool effects_installed =
        !list_text_effects(root, 0).ids.empty() || !list_picture_effects(root).ids.empty();

    TemplateCatalogue catalogue;
    load_template_catalogue(root, catalogue);
    QStringList files;
    for (int i = 0; i < kPhotos; ++i) {
        files.append(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        save_jpeg(paint_sample_photo(i % 4 == 3 ? QSize(1200, 1600) : QSize(1600, 1200), i + 1), files.back());
    }
    test::write_sine_mp3(dir.filePath(QStringLiteral("song.mp3")), kSeconds + 0.5);
    QFile lrc(dir.filePath(QStringLiteral("song.lrc")));
    lrc.open(QIODevice::WriteOnly);
    lrc.write(lyric_file());
    lrc.close();

    ScriptedUi ui;
    Album album;
    AppState state;
    MusicList music;
    music.add_songs({dir.filePath(QStringLiteral("song.mp3"))}, ffmpeg_song_length(), ui);
    LyricList lyrics;
    lyrics.add_lyrics({lrc.fileName()}, ui);
    AlbumEffects effects(album, catalogue);
    {
        const SystemSettings system;
        const RandomPick random = seeded_random_pick(11);
        PhotoList photos(album, state, ui, random, effects.text);
        AssignmentState assignment;
        assignment.mobanfashi = AssignmentMode::Random;
        const AutoEffectServices effect_services{root, catalogue, random, [] { return QTime(12, 0); }};
        const AssignmentServices services{catalogue, system, ui, root, random, [&](Album& placed) {
            run_automatic_effects({true, std::nullopt}, placed, effects, effect_services, state);
        }};
        add_photos_job(photos, files, {[&] { assign_templates(album, 0, assignment, services); }, {}});
    }
    OutputSettings settings;
    settings.sync_mode = SyncMode::Music;
    const ThumbnailService thumbnails;
    TimedLyricTable table;
    ScriptConversion scripts;
    AlbumLyrics lyric_layer(lyrics, table, scripts);
    EffectLayer effect_layer(root, effects.picture, effects.text.table(), FrameSet::Preview);
    LayerStack layers({&effect_layer, &lyric_layer});
    MediaPlayer silent{QAudioDevice()};

    AlbumPreviewHooks hooks;
    AlbumPreview* preview = nullptr;
    hooks.changed = [&] {
        if (preview && !preview->playing())
            app.quit();
    };
    AlbumPreview album_preview({root, album, catalogue, music, settings, thumbnails, layers, silent}, state, ui, hooks);
    preview = &album_preview;
    QElapsedTimer preparing;
    preparing.start();
    if (!album_preview.play()) {
        std::fprintf(stderr, "the preview did not start\n");
        for (const auto& m : ui.messages)
            std::fprintf(stderr, "  %s\n", m.text.toUtf8().constData());
        return 1;
    }
    const qint64 preparation_ms = preparing.elapsed();
    const int total = album_preview.state().zhizuo_zongzhen_sum;
    QElapsedTimer playing;
    playing.start();
    app.exec();

    const std::vector<PacingSample>& samples = album_preview.pacing();
    std::vector<qint64> away;
    qint64 worst = 0, worst_switch_step = 0;
    int last_switch = -1000;
    for (const PacingSample& s : samples) {
        worst = std::max(worst, s.lateness_ms);
        if (s.switched) {
            last_switch = s.frame;
            worst_switch_step = std::max(worst_switch_step, s.step_ms);
        }
        if (s.frame - last_switch > kSwitchFrames)
            away.push_back(s.lateness_ms);
    }
    const int shown = album_preview.frames_shown();
    std::printf("album: %d frames (%.1f s), %d used templates, %d text effects%s, lyrics, music sync\n", total,
                total / 25.0, int(album.used_templates.size()), effects.text.table().size(),
                effects_installed ? "" : " (no effect is installed: it ran without effects)");
    std::printf("workspace preparation: %lld ms; playing took %.1f s\n", preparation_ms, playing.elapsed() / 1000.0);
    std::printf("frames shown:       %d of %d (%.1f %%, target >= 95 %%)\n", shown, total, 100.0 * shown / total);
    std::printf("frames passed over: %d\n", album_preview.frames_passed());
    std::printf("worst lateness:     %lld ms\n", worst);
    std::printf("longest step at a template switch: %lld ms (target <= 200)\n", worst_switch_step);
    std::printf("lateness away from switches: p50 %lld ms, p99 %lld ms (target <= 40)\n", percentile(away, 0.5),
                percentile(away, 0.99));
    std::printf("load average: %s\n", load_average().toUtf8().constData());
    return 0;
}
