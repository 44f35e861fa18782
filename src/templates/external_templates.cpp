/*
 * Brings the person's own template movies into the catalogue. add_external_templates takes the
 * files in turn: a file whose canonical path is already among the sources is refused,
 * check_template_movie decides whether it is usable, and add_one rebuilds the movie with its
 * beside pictures embedded, packs it into the work folder's external_templates folder under its
 * new xuhao and only then appends its fields and source path. mobancanshu and external_sources
 * thus grow together, the external templates being the last entries, which
 * leave_out_installed_templates relies on.
 */
#include "templates/external_templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include "core/file_utils.h"
#include "core/packed_file.h"
#include "templates/movie_pictures.h"
#include "templates/template_check.h"

namespace velmora {
namespace {

QString external_folder(const DataRoot& root) { return root.work_dir() + QStringLiteral("/external_templates"); }

QString file_text(const QString& path, const QStringList& lines) {
    return QDir::toNativeSeparators(path) + QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "));
}

// The picture a movie names beside itself, carried in the movie from now on: the workspace
// holds only the movie and the pictures the program writes.
bool embed_beside_picture(LottieJson& asset, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray format = QImageReader::imageFormat(path);
    // The empty "u" and the data URL in "p" make picture_of read this asset as Embedded, so the
    // packed movie names no file beside itself.
    asset["u"] = "";
    asset["p"] = ("data:image/" + format + ";base64," + file.readAll().toBase64()).toStdString();
    asset["e"] = 1;
    return true;
}

QByteArray dumped(const LottieJson& movie) {
    // Dumped on one line with non-ASCII text kept as UTF-8; invalid UTF-8 is replaced rather than
    // throwing.
    return QByteArray::fromStdString(movie.dump(-1, ' ', false, LottieJson::error_handler_t::replace));
}

// The movie as it is packed: its own content with every picture beside it embedded.
std::optional<QByteArray> self_contained(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    LottieJson movie;
    try {
        const QByteArray text = read_at_most(file, kMaxTemplateMovieBytes);
        movie = LottieJson::parse(text.cbegin(), text.cend());
    } catch (const LottieJson::exception& e) {
        error = QString::fromUtf8(e.what()); // changed since it was checked
        return std::nullopt;
    }
    // A movie without assets has nothing to embed and is packed as it was parsed.
    if (!movie.is_object() || !movie.contains("assets"))
        return dumped(movie);
    // movie_pictures takes the image assets with the same test as the loop below (an object with
    // "p" and no "layers"), in asset order, so `k` walks both lists in step.
    const std::vector<MoviePicture> pictures = movie_pictures(movie, QFileInfo(path).absolutePath());
    // The pictures come in the order of the image assets.
    std::size_t k = 0;
    for (LottieJson& asset : movie["assets"]) {
        if (!asset.is_object() || !asset.contains("p") || asset.contains("layers") || k >= pictures.size())
            continue;
        const MoviePicture& picture = pictures[k++];
        // Only pictures found beside the movie as readable images are embedded; every other asset
        // keeps its reference.
        if (picture.role == PictureRole::Beside && !embed_beside_picture(asset, picture.found_beside)) {
            error = QStringLiteral("cannot read %1").arg(picture.found_beside);
            return std::nullopt;
        }
    }
    return dumped(movie);
}

bool write_packed(const QString& target, const QByteArray& content, QString& error) {
    // The folder is made on the first add. QSaveFile writes aside and replaces the target only on
    // commit, so a failed write leaves no partial file there.
    QDir().mkpath(QFileInfo(target).path());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(pack_nested(content, rounds::kTemplateMovie, 1)) < 0
        || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool already_added(const TemplateCatalogue& catalogue, const QString& path) {
    // Canonical paths make the same file count as added whether reached through a link or another
    // relative path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString& source : catalogue.external_sources)
        if (QFileInfo(source).canonicalFilePath() == canonical)
            return true;
    return false;
}

// Adds one checked movie; the reason when it cannot be packed.
QString add_one(TemplateCatalogue& catalogue, const DataRoot& root, const QString& path, TemplateParams fields) {
    QString error;
    const std::optional<QByteArray> content = self_contained(path, error);
    // The new number is the current count, so numbers run 0 to n-1 in catalogue order: with 40
    // templates the movie becomes 40.rar with xuhao 40.
    const int xuhao = int(catalogue.mobancanshu.size());
    const QString packed = external_folder(root) + QStringLiteral("/%1.rar").arg(xuhao);
    // On any failure the catalogue is left untouched.
    if (!content || !write_packed(packed, *content, error))
        return QStringLiteral("refused  movie: cannot be prepared for the album: %1").arg(error);
    fields.weizhi = packed;
    fields.xuhao = xuhao;
    catalogue.mobancanshu.push_back(std::move(fields));
    // The absolute source path is what later duplicate tests compare against.
    catalogue.external_sources.append(QFileInfo(path).absoluteFilePath());
    return {};
}

} // namespace

ExternalAdding add_external_templates(TemplateCatalogue& catalogue, const DataRoot& root, const QStringList& files) {
    ExternalAdding adding;
    for (const QString& path : files) {
        if (already_added(catalogue, path)) {
            adding.refusals << file_text(path, {QStringLiteral("refused  movie: it was added already")});
            continue;
        }
        const TemplateCheck check = check_template_movie(path);
        const QStringList lines = problem_lines(check.problems);
        // Problems that leave the movie usable are reported as warnings once it is added.
        if (!check.usable()) {
            adding.refusals << file_text(path, lines);
            continue;
        }
        if (const QString error = add_one(catalogue, root, path, check.fields); !error.isEmpty()) {
            adding.refusals << file_text(path, {error});
            continue;
        }
        // back() is the entry add_one has just appended.
        adding.added.push_back(catalogue.mobancanshu.back().xuhao);
        if (!lines.isEmpty())
            adding.warnings << file_text(path, lines);
    }
    // The lists are refreshed once for all files, and only when at least one was added.
    if (!adding.added.empty())
        refresh_template_lists(catalogue);
    return adding;
}

void leave_out_installed_templates(TemplateCatalogue& catalogue) {
    // The external templates are the last external_sources.size() entries; with 40 installed and 2
    // external the first 40 are erased and the rest renumbered 0 and 1, while their weizhi still
    // names the packed files 40.rar and 41.rar.
    const std::size_t installed = catalogue.mobancanshu.size() - std::size_t(catalogue.external_sources.size());
    catalogue.mobancanshu.erase(catalogue.mobancanshu.begin(), catalogue.mobancanshu.begin() + std::ptrdiff_t(installed));
    for (std::size_t k = 0; k < catalogue.mobancanshu.size(); ++k)
        catalogue.mobancanshu[k].xuhao = int(k);
    refresh_template_lists(catalogue);
}

QString external_refusal_message(const ExternalAdding& adding) {
    // The heading line comes before one block per refused file.
    return QStringLiteral("以下模板文件不能作为模板使用，没有添加：\n") + adding.refusals.join(QLatin1Char('\n'));
}

} // namespace velmora
