// Photos of 12 megapixels (4000 x 3000 JPEGs), 1000 of them, once from files that carry a
// camera's embedded EXIF thumbnail (160 x 120, as cameras write) and once from files without:
// - the adding job with the default settings (template rotation over the shipped catalogue),
//   which also fills the photos' thumbnail memos the pages and the list then use;
// - the processor time of one place picture from the file and from its memo;
// - the main window's photo pages: page 0 shown, the next page, paging on through 20 pages
//   (each command to the page's nine pictures shown, the worker window's wait included);
// - the thumbnail list of the enlarged mode (1920 x 1080 screen) opened until its first screen
//   is drawn;
// - memory with 30000 photos, each with its own file and memo, in the pages and the list,
//   visiting the list from end to end.
// Targets: adding under 15 s; each page within 150 ms of its command; the list's first screen
// within 300 ms; peak memory under 600 MiB.
//
// The source pictures are made once into /tmp/velmora-bench-photos and reused by later runs.
// Run with QT_QPA_PLATFORM=offscreen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <tuple>
#include <time.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_data.h"
#include "core/app_state.h"
#include "core/jpeg_writer.h"
#include "core/main_window_layout.h"
#include "core/scripted_ui.h"
#include "core/system_settings.h"
#include "templates/photo_fixtures.h"
#include "templates/photo_list.h"
#include "templates/photo_pages.h"
#include "templates/template_assignment.h"
#include "templates/photo_measure.h"
#include "templates/thumbnail_list_view.h"
#include "templates/thumbnail_memo.h"
#include "templates/thumbnail_service.h"

namespace {

constexpr int kPhotos = 1000;
constexpr int kDistinct = 4;
constexpr int kManyPhotos = 30000;
constexpr int kPagedPages = 20;
const char* const kCacheFolder = "/tmp/velmora-bench-photos";

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A photo-like picture: smooth gradients with grain, so the JPEG has a camera's entropy.
QImage camera_like_picture(int seed) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::mt19937 noise{std::uint32_t(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(noise() % 24);
            line[x] = qRgb((x / 16 + seed * 60 + grain) & 0xFF, (y / 12 + grain) & 0xFF, ((x + y) / 28 + grain) & 0xFF);
        }
    }
    return image;
}

// A photo file as a camera writes it: the picture with its 160 x 120 EXIF thumbnail.
void save_camera_photo(const QImage& picture, const QString& path) {
    const QByteArray thumbnail =
        velmora::encode_jpeg(picture.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(velmora::test::jpeg_with(picture, velmora::test::exif_segment_with_thumbnail(1, thumbnail))) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The kDistinct source pictures in both kinds, made once into the cache folder.
void make_sources() {
    QDir().mkpath(QString::fromLatin1(kCacheFolder));
    for (int i = 0; i < kDistinct; ++i) {
        const QString camera = QStringLiteral("%1/camera_%2.jpg").arg(kCacheFolder).arg(i);
        const QString plain = QStringLiteral("%1/plain_%2.jpg").arg(kCacheFolder).arg(i);
        if (QFileInfo::exists(camera) && QFileInfo::exists(plain))
            continue;
        const QImage picture = camera_like_picture(i);
        save_camera_photo(picture, camera + QStringLiteral(".part"));
        velmora::save_jpeg(picture, plain + QStringLiteral(".part"));
        QFile::rename(camera + QStringLiteral(".part"), camera);
        QFile::rename(plain + QStringLiteral(".part"), plain);
    }
}

// kPhotos files of one kind in `folder`, linked (or copied) from the sources in turn.
QStringList link_photos(const QString& folder, const QString& kind) {
    QStringList files;
    for (int i = 0; i < kPhotos; ++i) {
        const QString source = QStringLiteral("%1/%2_%3.jpg").arg(kCacheFolder, kind).arg(i % kDistinct);
        files.append(QStringLiteral("%1/%2_%3.jpg").arg(folder, kind).arg(i, 4, 10, QLatin1Char('0')));
        std::error_code error;
        std::filesystem::create_hard_link(source.toStdString(), files.back().toStdString(), error);
        if (error)
            std::filesystem::copy_file(source.toStdString(), files.back().toStdString());
    }
    return files;
}

// The main window as the pages see it, without a window: counts the pictures shown.
struct CountingView : velmora::PhotoPagesView {
    int pictures = 0;
    void show_place(int, const QPixmap& picture, const QString&, const QString&) override { pictures += !picture.isNull(); }
    void show_place_picture(int, const QPixmap&) override { ++pictures; }
    void show_large_photo(const QPixmap&, QPoint) override {}
    void move_large_photo(QPoint) override {}
    void show_idle_photo() override {}
};

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The processor time one place picture costs, made on this thread, from the file (`memo`
// null) or from the photo's memo: what a page of nine needs on an idle machine, whatever the
// load while the bench runs.
void bench_one_picture(const velmora::Album& album, const velmora::ThumbnailMemo* memo, const char* kind) {
    const velmora::ThumbnailService thumbnails;
    const double cpu = thread_cpu_ms();
    const auto started = Clock::now();
    for (int i = 0; i < velmora::kPhotosPerPage; ++i) {
        const velmora::PhotoEntry& photo = album.photos[std::size_t(i)];
        const QSize size = velmora::place_picture_size(photo, velmora::MainWindowLayout::kThumbnailPlace);
        velmora::PhotoPages::place_picture(memo, thumbnails, {photo.location, photo.location, size});
    }
    std::printf("one place picture, photos %s, %s: %.2f ms of processor time, %.2f ms on the clock "
                "(mean of %d, one thread)\n",
                kind, memo ? "from the memo" : "from the file", (thread_cpu_ms() - cpu) / velmora::kPhotosPerPage,
                ms_since(started) / velmora::kPhotosPerPage, velmora::kPhotosPerPage);
}

// Pages 0, 1, then on through kPagedPages pages, each command timed until its nine pictures
// are shown; `pause_ms` of idle time (events running) between commands.
void bench_pages(const velmora::Album& album, const velmora::ThumbnailMemo& memo, const char* kind, int pause_ms) {
    velmora::AppState state;
    velmora::SystemSettings settings;
    velmora::ScriptedUi ui;
    CountingView view;
    const velmora::ThumbnailService thumbnails;
    velmora::PhotoPages pages({album, state, settings, ui, view, thumbnails, {}, &memo});
    const auto pause = [pause_ms] {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < pause_ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    double cpu = thread_cpu_ms();
    auto started = Clock::now();
    pages.photos_added();
    const double page0 = ms_since(started);
    const double page0_cpu = thread_cpu_ms() - cpu;
    pause();
    started = Clock::now();
    pages.step(velmora::PageStep::Next);
    const double page1 = ms_since(started);
    double total = 0, worst = 0, total_cpu = 0;
    for (int i = 0; i < kPagedPages; ++i) {
        pause();
        cpu = thread_cpu_ms();
        started = Clock::now();
        pages.step(velmora::PageStep::Next);
        const double ms = ms_since(started);
        total_cpu += thread_cpu_ms() - cpu;
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("pages, photos %s, %d ms between commands: page 0 %.1f ms (%.1f ms processor time on the interface "
                "thread), next page %.1f ms, %d more pages mean %.1f ms (%.1f ms processor time), worst %.1f ms "
                "(target < 150 ms each)\n",
                kind, pause_ms, page0, page0_cpu, page1, kPagedPages, total / kPagedPages, total_cpu / kPagedPages,
                worst);
}

// The enlarged mode's thumbnail list on a 1920 x 1080 screen, from the command to its first
// screen drawn.
void bench_list(const velmora::Album& album, const velmora::ThumbnailMemo& memo, const char* kind) {
    const velmora::MainWindowLayout layout =
        velmora::main_window_layout(velmora::WindowMode::Enlarged, QRect(0, 0, 1920, 1080));
    velmora::ThumbnailListModel model(album, &memo, QColor(238, 238, 238));
    velmora::ThumbnailListView view;
    view.set_list(&model);
    view.resize(layout.thumbnail_list.size());
    view.show();
    velmora::ScriptedUi ui;
    const double cpu = thread_cpu_ms();
    const auto started = Clock::now();
    view.load({}, ui);
    const QPixmap drawn = view.grab();
    const double ms = ms_since(started);
    const auto [first, last] = view.visible_rows();
    std::printf("thumbnail list, photos %s: first screen (%d cells in %d x %d) drawn %.1f ms after the command, "
                "%.1f ms processor time on the interface thread (target < 300 ms)\n",
                kind, last - first + 1, layout.thumbnail_list.width(), layout.thumbnail_list.height(), ms,
                thread_cpu_ms() - cpu);
    (void)drawn;
}

// 30000 photos, each its own file (links to the plain sources) with its own memo, made from
// the pictures the check of each source decodes: the pages, then the list visited at 60
// places from end to end, each screen waited for; the peak memory of the whole run.
void bench_many(const QString& folder) {
    QDir().mkpath(folder);
    std::vector<QImage> checked;
    for (int i = 0; i < kDistinct; ++i) {
        const QString source = QStringLiteral("%1/plain_%2.jpg").arg(kCacheFolder).arg(i);
        double cpu = thread_cpu_ms();
        const velmora::CheckedPhoto photo = velmora::check_photo(source);
        const double check_cpu = thread_cpu_ms() - cpu;
        velmora::ThumbnailMemo one;
        cpu = thread_cpu_ms();
        one.remember(source, photo.picture);
        std::printf("the adding job's check of plain_%d.jpg: %.1f ms processor time, keeping its memo from the "
                    "%d x %d check picture %.2f ms more\n",
                    i, check_cpu, photo.picture.width(), photo.picture.height(), thread_cpu_ms() - cpu);
        checked.push_back(photo.picture.scaled(velmora::ThumbnailMemo::memo_size(photo.picture.size()),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    velmora::Album album;
    velmora::ThumbnailMemo memo;
    album.photos.reserve(kManyPhotos);
    double remember_cpu = 0;
    for (int i = 0; i < kManyPhotos; ++i) {
        const QString source = QStringLiteral("%1/plain_%2.jpg").arg(kCacheFolder).arg(i % kDistinct);
        velmora::PhotoEntry photo;
        photo.name = QStringLiteral("many_%1").arg(i, 5, 10, QLatin1Char('0'));
        photo.format = QStringLiteral(".jpg");
        photo.width = 4000;
        photo.height = 3000;
        photo.location = QStringLiteral("%1/%2.jpg").arg(folder, photo.name);
        std::error_code error;
        std::filesystem::create_hard_link(source.toStdString(), photo.location.toStdString(), error);
        if (error)
            std::filesystem::copy_file(source.toStdString(), photo.location.toStdString());
        const double cpu = thread_cpu_ms();
        memo.remember(photo.location, checked[std::size_t(i % kDistinct)]);
        remember_cpu += thread_cpu_ms() - cpu;
        album.photos.push_back(photo);
    }
    std::printf("30000 photos: %d memos of %.1f MiB (%.1f KiB each), %.2f ms processor time to keep one\n",
                memo.count(), memo.bytes() / 1048576.0, memo.bytes() / 1024.0 / std::max(1, memo.count()),
                remember_cpu / kManyPhotos);
    velmora::AppState state;
    velmora::SystemSettings settings;
    velmora::ScriptedUi ui;
    CountingView view;
    const velmora::ThumbnailService thumbnails;
    velmora::PhotoPages pages({album, state, settings, ui, view, thumbnails, {}, &memo});
    pages.photos_added();
    for (int i = 0; i < kPagedPages; ++i)
        pages.step(velmora::PageStep::Next);
    pages.step(velmora::PageStep::Last);

    velmora::ThumbnailListModel model(album, &memo, QColor(238, 238, 238));
    velmora::ThumbnailListView list;
    list.set_list(&model);
    list.resize(1804, 390);
    list.show();
    const auto started = Clock::now();
    list.load({}, ui);
    for (int stop = 0; stop <= 60; ++stop) {
        const int row = std::min(kManyPhotos - 1, stop * (kManyPhotos / 60));
        list.scrollTo(model.index(row));
        QCoreApplication::processEvents();
        const auto [first, last] = list.visible_rows();
        model.wait_for_rows(first, last, ui);
        list.grab();
    }
    std::printf("30000 photos: list visited at 61 places in %.0f ms, %d cells held; peak memory %ld MiB "
                "(target < 600 MiB)\n",
                ms_since(started), model.pictures_held(), peak_rss_mib());
}

// The photos of one kind added by the adding job with the default settings, into `album`,
// filling `memo`.
bool add_photos(const QStringList& files, const char* kind, const QString& data_copy, velmora::Album& album,
                velmora::ThumbnailMemo& memo) {
    velmora::AppState state;
    velmora::ScriptedUi ui;
    ui.on_pump = [] { QCoreApplication::processEvents(); };
    velmora::NoAutoTextEffects effects;
    const velmora::RandomPick random = velmora::seeded_random_pick(1);
    velmora::PhotoList list(album, state, ui, random, effects, &memo);
    // The shipped catalogue, loaded from a copy: loading clears the data folder's work folder.
    const velmora::DataRoot root(data_copy);
    velmora::bench::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path());
    velmora::TemplateCatalogue catalogue;
    velmora::load_template_catalogue(root, catalogue);
    const velmora::SystemSettings settings;
    velmora::AssignmentState assignment;
    assignment.mobanfashi = velmora::AssignmentMode::Random;
    const velmora::AssignmentServices services{catalogue, settings, ui, root, random};
    const double cpu = thread_cpu_ms();
    const auto added = Clock::now();
    const velmora::AppendResult result = velmora::add_photos_job(
        list, files, {[&] { velmora::assign_templates(album, 0, assignment, services); }, {}});
    std::printf("adding job, photos %s: %d photos into %zu used templates in %.0f ms, %.0f ms processor time "
                "(target < 15000 ms); %d memos of %.1f MiB; peak memory %ld MiB (target < 600 MiB)\n",
                kind, result.added, album.used_templates.size(), ms_since(added), thread_cpu_ms() - cpu, memo.count(),
                memo.bytes() / 1048576.0, peak_rss_mib());
    return result.added == kPhotos;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto made = Clock::now();
    make_sources();
    const QStringList camera_files = link_photos(dir.path(), QStringLiteral("camera"));
    const QStringList plain_files = link_photos(dir.path(), QStringLiteral("plain"));
    std::printf("photo files ready: %d + %d (%d distinct of each kind, %lld bytes each) in %.0f ms\n", kPhotos, kPhotos,
                kDistinct, static_cast<long long>(QFileInfo(camera_files[0]).size()), ms_since(made));

    velmora::Album camera;
    velmora::Album plain;
    velmora::ThumbnailMemo camera_memo;
    velmora::ThumbnailMemo plain_memo;
    bool added = add_photos(camera_files, "with embedded thumbnails", dir.filePath(QStringLiteral("smxcwjj_1")),
                            camera, camera_memo);
    added = add_photos(plain_files, "without embedded thumbnails", dir.filePath(QStringLiteral("smxcwjj_2")), plain,
                       plain_memo) && added;
    for (const auto& [photos, memo, kind] : {std::tuple{&camera, &camera_memo, "with embedded thumbnails"},
                                             std::tuple{&plain, &plain_memo, "without embedded thumbnails"}}) {
        bench_one_picture(*photos, nullptr, kind);
        bench_one_picture(*photos, memo, kind);
        bench_pages(*photos, *memo, kind, 0);
        bench_pages(*photos, *memo, kind, 300);
        bench_list(*photos, *memo, kind);
    }
    bench_many(dir.filePath(QStringLiteral("many")));
    std::printf("peak memory at the end %ld MiB\n", peak_rss_mib());
    return added ? 0 : 1;
}
