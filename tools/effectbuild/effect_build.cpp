/*
 * Builds every installed effect from its sources into a staging folder and swaps that folder in,
 * and separately hard-links a built tree into a data folder. plan_jobs turns each wanted picture
 * or caption source into an EffectJob holding its folder, its GBK-encoded definition and an
 * EffectFrames object. build_effects writes the definitions on the calling thread, then
 * write_frames renders and encodes every frame of every job across a pool of threads, each frame
 * written as a production and a preview PNG. Any failure removes the staging folder and rethrows,
 * so the swap happens only after everything is written.
 */
#include "effect_build.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "../databuild/data_folder_writer.h"
#include "../databuild/glyph_outline.h"
#include "../databuild/ini_writer.h"
#include "caption_frames.h"
#include "core/data_root.h"
#include "effect_sources.h"
#include "picture_painter.h"
#include "png_encoder.h"

namespace velmora::effectbuild {
namespace {

namespace fs = std::filesystem;

// The two top folders of the data folder that hold the installed effects.
const QStringList kEffectTrees{QStringLiteral("wj_x_g_c_l_1"), QStringLiteral("wj_x_g_c_l_2")};

// Adapts a picture source to EffectFrames: the painter is made once here and reused for every
// frame, and the preview size is fixed.
class PictureFrames : public EffectFrames {
public:
    explicit PictureFrames(const PictureEffectSource& source) : source_(source), painter_(make_picture_painter(source)) {}
    int frame_count() const override { return source_.frames; }
    QImage production_frame(int frame) const override { return paint_picture_frame(*painter_, source_, frame); }
    QSize preview_size() const override { return {800, 450}; }
    PngColours png_colours() const override { return source_.colours; }

private:
    PictureEffectSource source_;
    std::unique_ptr<PicturePainter> painter_;
};

// One effect to build: where it goes, its definition and its frames.
struct EffectJob {
    QString id;           // "picture/N" or "text/G/K", as --only names it
    QString folder;
    QString definition_file;
    QByteArray definition;
    std::unique_ptr<EffectFrames> frames;
};

// The definition is kept as the GBK bytes that to_gbk returns, copied out so the job owns them.
QByteArray definition_bytes(const databuild::IniWriter& ini) {
    const std::string gbk = ini.to_gbk();
    return QByteArray(gbk.data(), qsizetype(gbk.size()));
}

// The keys that both kinds of definition share, holding the display name and the frame count.
databuild::IniWriter common_definition(const QString& name, int frames) {
    databuild::IniWriter ini;
    ini.section("wj_x_g_c_l_0");
    ini.set("wj_x_g_c_l_0", name.toStdString());
    ini.set("wj_x_g_c_l_sum", std::to_string(frames));
    return ini;
}

EffectJob picture_job(const DataRoot& root, const PictureEffectSource& p) {
    EffectJob job;
    job.id = QStringLiteral("picture/%1").arg(p.number);
    job.folder = root.picture_effect_folder(p.number);
    job.definition_file = job.folder + QStringLiteral("/wj_x_g_c_l_%1.ini").arg(p.number);
    try {
        job.definition = definition_bytes(common_definition(p.name, p.frames));
    } catch (const std::exception& e) {
        // Rethrown with the source file in front, so the message says which source failed.
        throw std::runtime_error(p.file + ": " + e.what());
    }
    job.frames = std::make_unique<PictureFrames>(p);
    return job;
}

EffectJob caption_job(const DataRoot& root, const CaptionSource& c, const CaptionFonts& fonts) {
    EffectJob job;
    job.id = QStringLiteral("text/%1/%2").arg(c.category).arg(c.number);
    job.folder = root.text_effect_folder(c.category, c.number);
    job.definition_file = job.folder + QStringLiteral("/wj_x_g_c_l_%1.ini").arg(c.number);
    try {
        // The frames are made first because the definition needs their still frame and canvas
        // position; a throw from either is caught below and tagged with file, number and title.
        auto frames = std::make_unique<CaptionFrames>(c, fonts);
        databuild::IniWriter ini = common_definition(c.name, c.frames);
        ini.set("wj_x_g_c_l_1", std::to_string(frames->still_frame()));
        ini.set("wj_x_g_c_l_wz", "n");
        ini.set("wj_x_g_c_l_wz1", std::to_string(frames->canvas_position().x()));
        ini.set("wj_x_g_c_l_wz2", std::to_string(frames->canvas_position().y()));
        ini.set("wxcs03", c.marks.toStdString());
        job.definition = definition_bytes(ini);
        job.frames = std::move(frames);
    } catch (const std::exception& e) {
        throw std::runtime_error(c.file + ": effect " + std::to_string(c.number) + " \"" + c.text.toStdString() +
                                 "\": " + e.what());
    }
    return job;
}

// Ids must match exactly; an empty list wants every effect.
bool wanted(const QString& id, const std::vector<std::string>& only) {
    if (only.empty())
        return true;
    for (const std::string& o : only)
        if (id == QString::fromStdString(o))
            return true;
    return false;
}

// Jobs come in source order, pictures first and then captions, and all are planned before anything
// is written, so a bad source fails before the build touches the disk.
std::vector<EffectJob> plan_jobs(const EffectSources& sources, const DataRoot& root, const EffectBuildOptions& options,
                                 const CaptionFonts& fonts) {
    std::vector<EffectJob> jobs;
    for (const PictureEffectSource& p : sources.pictures)
        if (wanted(QStringLiteral("picture/%1").arg(p.number), options.only))
            jobs.push_back(picture_job(root, p));
    for (const CaptionSource& c : sources.captions)
        if (wanted(QStringLiteral("text/%1/%2").arg(c.category).arg(c.number), options.only))
            jobs.push_back(caption_job(root, c, fonts));
    // Reached when --only names no existing id, for example a misspelt "text/2/99".
    if (jobs.empty())
        throw std::runtime_error("no effect matches --only");
    return jobs;
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, as does a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Frame `frame` of `job` in both sets.
void write_frame(const EffectJob& job, int frame) {
    const QImage production = job.frames->production_frame(frame);
    // The preview is the production frame squeezed to preview_size regardless of aspect, so both
    // sets show the same picture.
    const QImage preview = production.scaled(job.frames->preview_size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const PngColours colours = job.frames->png_colours();
    // File names count from 1: frame 0 becomes "2_1.png" and "1.png".
    write_file(job.folder + QStringLiteral("/2_%1.png").arg(frame + 1), encode_png(production, colours));
    write_file(job.folder + QStringLiteral("/%1.png").arg(frame + 1), encode_png(preview, colours));
}

// Every frame of every job on `threads` threads; the frames do not depend on each other, so
// the order they are made in changes nothing in what is written.
void write_frames(const std::vector<EffectJob>& jobs, int threads) {
    // One flat list of (job, frame) pairs forms the queue the threads share; jobs of 40 and 100
    // frames give 140 entries.
    std::vector<std::pair<std::size_t, int>> work;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        for (int f = 0; f < jobs[j].frames->frame_count(); ++f)
            work.emplace_back(j, f);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex failure_mutex;
    std::string failure;
    const auto worker = [&] {
        // Each thread claims the next index from the atomic counter until it passes the end, so no
        // pair is written twice.
        for (std::size_t i = next++; i < work.size(); i = next++) {
            try {
                write_frame(jobs[work[i].first], work[i].second);
            } catch (const std::exception& e) {
                std::lock_guard lock(failure_mutex);
                failure = jobs[work[i].first].id.toStdString() + ": " + e.what();
                // Pushing the counter to the end stops every thread from claiming more; frames
                // already under way still finish. If several fail, the last message stored under
                // the mutex is the one reported.
                next = work.size();
            }
            // Progress is printed every 500 frames and at the last one; failed frames count as
            // done too.
            const std::size_t d = ++done;
            if (d % 500 == 0 || d == work.size())
                std::fprintf(stderr, "velmora-effectbuild: %zu of %zu frames\n", d, work.size());
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is one of the workers, so threads - 1 extra threads are started; a count
    // of zero or less runs everything on the calling thread.
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    // failure is read only after every join, so no lock is needed here.
    if (!failure.empty())
        throw std::runtime_error(failure);
}

void remove_folder(const QString& path) {
    QDir dir(path);
    // A folder that is not there is not an error.
    if (dir.exists() && !dir.removeRecursively())
        throw std::runtime_error("cannot remove " + path.toStdString());
}

} // namespace

void build_effects(const EffectBuildOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const EffectSources sources = read_effect_sources(options.source_dir);
    const databuild::TitleFonts title_fonts(options.font_folder);
    // The fonts are loaded before the staging folder exists, so a font problem leaves nothing
    // behind.
    const CaptionFonts fonts(title_fonts);
    const QString staging = databuild::prepare_staging_folder(QString::fromStdString(options.output_root));
    try {
        const DataRoot root(staging);
        const std::vector<EffectJob> jobs = plan_jobs(sources, root, options, fonts);
        // Folders and definitions are made one job at a time on this thread before any frame, so
        // the frame threads only write into folders that exist.
        for (const EffectJob& job : jobs) {
            if (!QDir().mkpath(job.folder))
                throw std::runtime_error("cannot create " + job.folder.toStdString());
            write_file(job.definition_file, job.definition);
        }
        write_frames(jobs, options.threads);
    } catch (...) {
        // Any exception, of any type, clears the staging folder and is passed on; output_root is
        // only handed to swap_in after this block succeeds.
        QDir(staging).removeRecursively();
        throw;
    }
    databuild::swap_in(staging, QString::fromStdString(options.output_root));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The counts are of all sources read, even when --only built fewer.
    std::fprintf(stderr, "velmora-effectbuild: %zu picture and %zu text effects in %.1f s\n", sources.pictures.size(),
                 sources.captions.size(), seconds);
}

void install_effects(const std::string& built_root, const std::string& data_root) {
    const QString from = QDir::cleanPath(QString::fromStdString(built_root));
    const QString to = QDir::cleanPath(QString::fromStdString(data_root));
    // The data folder itself must exist; its effect trees need not.
    if (!QDir(to).exists())
        throw std::runtime_error("no data folder " + to.toStdString());
    for (const QString& tree : kEffectTrees) {
        // Each old tree is removed whole first, so files no longer built do not linger and the new
        // links never meet an existing file.
        remove_folder(to + QLatin1Char('/') + tree);
        QDirIterator it(from + QLatin1Char('/') + tree, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // cleanPath drops a trailing slash, so the remainder starts with "/": with from "/b"
            // and file "/b/T/3/1.png", the target is to + "/T/3/1.png".
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            std::error_code linked;
            // The error-code overload does not throw; when linking fails, for example across file
            // systems, the file is copied instead.
            fs::create_hard_link(fs::path(file.toStdString()), fs::path(target.toStdString()), linked);
            if (linked && !QFile::copy(file, target))
                throw std::runtime_error("cannot put " + file.toStdString() + " into " + target.toStdString());
        }
    }
}

} // namespace velmora::effectbuild
