#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

namespace velmora {

using LottieJson = nlohmann::ordered_json;

// What an image asset of a template movie shows, read from its file name (`u` + `p`).
enum class PictureRole {
    Slot,          // NAME.jpg beside the movie, one "_" in NAME: a photo slot
    Derived,       // NAME.jpg beside the movie, more "_" in NAME and a slot's name inside: repeats that photo
    Background,    // wj_y_l_b_j.jpg beside the movie
    PreviousFrame, // ../../pic/picture_0.jpg: the last frame of the template before
    Embedded,      // carried in the movie as a data URI
    Beside,        // another picture file beside the movie that can be read (kept with it when it is added)
    Stray,         // none of these: nothing would ever be there
};

// One image asset of a movie.
struct MoviePicture {
    std::string id;       // the asset id layers refer to
    QString file;         // `u` + `p` as written; "data:" for an embedded picture
    QString name;         // the file name without its folder and without ".jpg"
    double width = 0;     // the asset's declared w x h, in canvas pixels
    double height = 0;
    PictureRole role = PictureRole::Stray;
    bool folder_ok = true; // false: a slot, derived or background picture not beside the movie,
                           // or a previous frame not in ../../pic/
    QString found_beside;  // the file's path when it lies beside the movie (Beside, or Stray when
                           // it cannot be read as a picture)
};

// The image assets of `movie` (objects with "p" and no "layers"), one each, in asset order. `folder` is
// the movie's own folder, where pictures it names beside itself are looked for; empty: none
// are looked for, and such pictures are Stray.
std::vector<MoviePicture> movie_pictures(const LottieJson& movie, const QString& folder);

// The slot and derived pictures in the order the catalogue lists them: by name, numbers
// compared by value (picture_2 before picture_10, picture_2_b right after picture_2).
std::vector<MoviePicture> catalogue_pictures(const std::vector<MoviePicture>& pictures);

} // namespace velmora
