/*
 * Sorts the image assets of a Lottie movie by what they are for. movie_pictures takes each asset
 * with "p" and no "layers" in asset order; picture_of gives a role from the file name and checks
 * its folder, settle_derived turns derived pictures with no matching slot into strays, and
 * find_beside turns strays that exist as readable images in the movie's folder into beside
 * pictures. catalogue_pictures keeps the slot and derived pictures, sorted by name with numbers
 * compared by value.
 */
#include "templates/movie_pictures.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "templates/template_params.h"

namespace velmora {
namespace {

std::string text_of(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    // A missing key or one of another type gives an empty string, and number_of gives 0.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double number_of(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool is_image_asset(const LottieJson& asset) {
    // Assets with "layers" are nested compositions, not pictures.
    return asset.is_object() && asset.contains("p") && !asset.contains("layers");
}

// Slot, derived and background pictures are written beside the movie.
bool is_beside(const QString& folder_part) {
    return folder_part.isEmpty() || folder_part == QLatin1String("./");
}

PictureRole role_by_name(const QString& file_name, const QString& stem) {
    if (file_name == QLatin1String("wj_y_l_b_j.jpg"))
        return PictureRole::Background;
    if (file_name == QLatin1String("picture_0.jpg"))
        return PictureRole::PreviousFrame;
    // The two fixed names are tested first; anything not ending in .jpg, or named only ".jpg", is
    // a stray.
    if (!file_name.endsWith(QLatin1String(".jpg")) || stem.isEmpty())
        return PictureRole::Stray;
    // Names with an underscore that are not slots count as derived only until settle_derived finds
    // the slot they repeat.
    return is_photo_slot(stem) ? PictureRole::Slot : stem.contains(QLatin1Char('_')) ? PictureRole::Derived
                                                                                     : PictureRole::Stray;
}

MoviePicture picture_of(const LottieJson& asset) {
    MoviePicture picture;
    picture.id = text_of(asset, "id");
    picture.width = number_of(asset, "w");
    picture.height = number_of(asset, "h");
    const QString p = QString::fromStdString(text_of(asset, "p"));
    if (p.startsWith(QLatin1String("data:"))) {
        picture.file = QStringLiteral("data:");
        // Embedded data carry no file name, so no name or folder test applies.
        picture.role = PictureRole::Embedded;
        return picture;
    }
    const QString u = QString::fromStdString(text_of(asset, "u"));
    // The reference joins "u" and "p", so "./" and "a.jpg" give "./a.jpg", which find_beside
    // resolves against the movie's folder.
    picture.file = u + p;
    const QString file_name = QFileInfo(p).fileName();
    picture.name = file_name.endsWith(QLatin1String(".jpg")) ? file_name.chopped(4) : file_name;
    picture.role = role_by_name(file_name, picture.name);
    // The previous frame must sit under "../../pic/"; strays pass; every other picture must be
    // beside the movie with "p" a bare file name, so "sub/a.jpg" fails.
    picture.folder_ok = picture.role == PictureRole::PreviousFrame ? u == QLatin1String("../../pic/")
                        : picture.role == PictureRole::Stray      ? true
                                                                  : is_beside(u) && file_name == p;
    return picture;
}

// A derived picture needs the slot whose photo it repeats; without one it shows nothing.
void settle_derived(std::vector<MoviePicture>& pictures) {
    for (MoviePicture& derived : pictures) {
        if (derived.role != PictureRole::Derived)
            continue;
        const bool repeats_a_slot = std::any_of(pictures.begin(), pictures.end(), [&](const MoviePicture& slot) {
            // A derived picture matches any slot whose name its own name contains.
            return slot.role == PictureRole::Slot && derived.name.contains(slot.name);
        });
        if (!repeats_a_slot)
            derived.role = PictureRole::Stray;
    }
}

void find_beside(std::vector<MoviePicture>& pictures, const QString& folder) {
    // Without a folder nothing is looked up and no picture becomes Beside.
    if (folder.isEmpty())
        return;
    for (MoviePicture& picture : pictures) {
        const QString path = QDir::cleanPath(QDir(folder).filePath(picture.file));
        // Only strays are looked up. The found path is kept even for a file that is not a readable
        // image, which leaves it a stray.
        if (picture.role != PictureRole::Stray || picture.file.isEmpty() || !QFileInfo(path).isFile())
            continue;
        picture.found_beside = path;
        if (QImageReader(path).canRead())
            picture.role = PictureRole::Beside;
    }
}

// Text and numbers in turn, numbers compared by value: "picture_2" < "picture_10".
bool natural_less(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // "picture_2" and "picture_10" match as text up to "_", then 2 < 10 decides; "a01" and
        // "a1" compare equal here and go on.
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const qlonglong x = a.mid(i, ei - i).toLongLong(), y = b.mid(j, ej - j).toLongLong();
            if (x != y)
                return x < y;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one side runs out, the one with less left over comes first; equal remainders give
    // false.
    return a.size() - i < b.size() - j;
}

} // namespace

std::vector<MoviePicture> movie_pictures(const LottieJson& movie, const QString& folder) {
    std::vector<MoviePicture> pictures;
    const auto assets = movie.find("assets");
    if (assets == movie.end() || !assets->is_array())
        return pictures;
    for (const LottieJson& asset : *assets)
        if (is_image_asset(asset))
            pictures.push_back(picture_of(asset));
    settle_derived(pictures);
    find_beside(pictures, folder);
    return pictures;
}

std::vector<MoviePicture> catalogue_pictures(const std::vector<MoviePicture>& pictures) {
    std::vector<MoviePicture> listed;
    for (const MoviePicture& p : pictures)
        if (p.role == PictureRole::Slot || p.role == PictureRole::Derived)
            listed.push_back(p);
    // stable_sort keeps the asset order for names natural_less cannot tell apart, such as "a01"
    // and "a1".
    std::stable_sort(listed.begin(), listed.end(),
                     [](const MoviePicture& a, const MoviePicture& b) { return natural_less(a.name, b.name); });
    return listed;
}

} // namespace velmora
