/*
 * Checks a Lottie template movie, given as JSON bytes, and records each problem as a refusal or a
 * warning through Findings, which appends to a caller's list. The JSON is depth-checked and parsed
 * first. check_movie then stops at a malformed top level; otherwise it checks canvas and timing,
 * the load marker, every picture asset, every layer of the movie and its precompositions
 * (gathering what they show into Shown), and what a template needs. A new movie then has its
 * fields derived, an installed one is compared with its parameter file, and both get the
 * either-way window check.
 */
#include "templates/template_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <QFile>
#include <QFileInfo>

#include "core/data_error.h"
#include "core/file_utils.h"
#include "core/json_depth.h"
#include "core/movie_markers.h"
#include "templates/bar_list.h"
#include "templates/movie_pictures.h"
#include "templates/movie_template_fields.h"

namespace velmora {
namespace {

// Checks compare these exactly against numbers read as doubles, so 1920.0 passes and 1919.5 does
// not.
constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080, kFrameRate = 25;
// Larger picture assets are damage; the player refuses them.
constexpr double kMaxAssetSide = 8192;
// The name the background layer must carry; see check_reference and check_template_pictures.
const QString kBackgroundLayer = QStringLiteral("wj_y_l_b_j");

// The layer types rlottie 0.1 draws: precomposition, solid, image, null, shape.
bool is_drawn_type(int type) { return type >= 0 && type <= 4; }

// Only types 5, 6 and 13 are named; any other number, including -1 for a missing type, is shown as
// it is.
QString type_name(int type) {
    switch (type) {
    case 5: return QStringLiteral("a text layer");
    case 6: return QStringLiteral("an audio layer");
    case 13: return QStringLiteral("a camera layer");
    default: return QStringLiteral("a layer of type %1").arg(type);
    }
}

// A key that is missing or holds no number gives the fallback, so a string "25" reads as 0 and
// fails the exact checks.
double number(const LottieJson& object, const char* key, double fallback = 0.0) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// Missing or non-string values give an empty string.
QString text(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool non_empty_array(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_array() && !it->empty();
}

// Collects problems with the subject each concerns.
class Findings {
public:
    // Holds a reference, so the list must outlive the Findings object.
    explicit Findings(TemplateProblems& problems) : problems_(problems) {}
    void refuse(const QString& subject, const QString& what) {
        problems_.push_back({TemplateProblem::Weight::Refusal, subject, what});
    }
    void warn(const QString& subject, const QString& what) {
        problems_.push_back({TemplateProblem::Weight::Warning, subject, what});
    }

private:
    TemplateProblems& problems_;
};

QString asset_subject(const MoviePicture& p) {
    return QStringLiteral("asset \"%1\" (%2)").arg(QString::fromStdString(p.id), p.file);
}

// --- The movie as a whole ---------------------------------------------------------------------

bool check_shape(const LottieJson& root, Findings& found) {
    // Everything after this indexes root["layers"] and iterates root["assets"] as arrays, so a
    // false result stops all further checks.
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array()) {
        found.refuse(QStringLiteral("movie"), QStringLiteral("is no Lottie animation: it has no layers"));
        return false;
    }
    if (root.contains("assets") && !root["assets"].is_array()) {
        found.refuse(QStringLiteral("movie"), QStringLiteral("its assets are no list"));
        return false;
    }
    return true;
}

void check_canvas_and_time(const LottieJson& root, Findings& found) {
    // A missing w, h or fr reads as 0 and is refused.
    const double w = number(root, "w"), h = number(root, "h"), fr = number(root, "fr");
    if (w != kCanvasWidth || h != kCanvasHeight)
        found.refuse(QStringLiteral("movie"), QStringLiteral("its canvas is %1 x %2: templates are drawn on 1920 x 1080")
                                                  .arg(w).arg(h));
    if (fr != kFrameRate)
        found.refuse(QStringLiteral("movie"),
                     QStringLiteral("runs at %1 frames a second: albums run at 25, so set the frame rate to 25").arg(fr));
    const double ip = number(root, "ip"), op = number(root, "op");
    if (ip != 0)
        found.refuse(QStringLiteral("movie"), QStringLiteral("starts at frame %1: a template starts at frame 0 (ip 0)").arg(ip));
    // ip must already be 0, so op alone decides: op 125 gives 125 frames and passes, while op 0 or
    // a fractional op such as 12.5 is refused.
    if (op - ip < 1 || op - ip > kMaxTemplateFrames || op != std::floor(op))
        found.refuse(QStringLiteral("movie"), QStringLiteral("lasts %1 frames: a template lasts a whole number of "
                                                             "frames from 1 to %2 (op - ip)").arg(op - ip).arg(kMaxTemplateFrames));
}

void check_load_marker(const LottieJson& root, Findings& found) {
    const QString wanted = QStringLiteral("%1=%2").arg(QLatin1String(kTemplateMarker), QLatin1String(kTemplateMarkerAnswer));
    // Only a markers array is searched. Spaces are stripped from each comment, so spaces around
    // the = still match, and the first match ends the check.
    if (root.contains("markers") && root["markers"].is_array())
        for (const LottieJson& marker : root["markers"])
            if (marker.is_object() && text(marker, "cm").remove(QLatin1Char(' ')) == wanted)
                return;
    found.refuse(QStringLiteral("movie"),
                 QStringLiteral("has no marker whose comment is %1: the player refuses a template movie without it").arg(wanted));
}

// --- Pictures ---------------------------------------------------------------------------------

void check_picture(const MoviePicture& p, Findings& found) {
    const QString subject = asset_subject(p);
    // The size is checked for every role, so a stray picture can be refused twice.
    if (p.width < 1 || p.height < 1 || p.width > kMaxAssetSide || p.height > kMaxAssetSide)
        found.refuse(subject, QStringLiteral("has no usable size (w and h from 1 to 8192)"));
    switch (p.role) {
    case PictureRole::Stray:
        // found_beside names a file lying beside the movie that cannot be read as a picture, and
        // it gets its own message instead of the general one.
        if (!p.found_beside.isEmpty()) {
            found.refuse(subject, QStringLiteral("lies beside the movie (%1) but cannot be read as a picture").arg(p.found_beside));
            return;
        }
        found.refuse(subject, QStringLiteral(
            "is no picture the program places or the movie carries: a slot is NAME.jpg with one \"_\" in NAME "
            "(picture_1.jpg), a derived picture a slot's name with more after it (picture_1_b.jpg), the background "
            "wj_y_l_b_j.jpg, the previous frame ../../pic/picture_0.jpg; any other picture is embedded or lies "
            "beside the movie"));
        return;
    case PictureRole::PreviousFrame:
        if (!p.folder_ok)
            found.refuse(subject, QStringLiteral("the previous template's last frame lies in ../../pic/: set u to \"../../pic/\""));
        return;
    case PictureRole::Slot:
    case PictureRole::Derived:
    case PictureRole::Background:
        if (!p.folder_ok)
            found.refuse(subject, QStringLiteral("slot and background pictures are written beside the movie: "
                                                 "set u to \"\" and p to the bare file name"));
        return;
    // Embedded and beside pictures have no folder rule.
    case PictureRole::Embedded:
    case PictureRole::Beside:
        return;
    }
}

// --- Layers -----------------------------------------------------------------------------------

// What the layers show, gathered while they are checked.
struct Shown {
    // Ids of the image assets that some image layer, in the movie or in any precomposition, refers
    // to.
    std::set<std::string> assets;
    bool background_layer = false;
};

using Pictures = std::vector<MoviePicture>;

// Returns the first asset with the id; the pointer is into `pictures` and is valid only while it
// lives.
const MoviePicture* picture_with_id(const Pictures& pictures, const std::string& id) {
    const auto it = std::find_if(pictures.begin(), pictures.end(), [&](const MoviePicture& p) { return p.id == id; });
    return it == pictures.end() ? nullptr : &*it;
}

// A precomposition is an asset with a layers member; assets is an array when present, as
// check_shape ensured.
bool is_precomp(const LottieJson& root, const std::string& id) {
    if (root.contains("assets"))
        for (const LottieJson& asset : root["assets"])
            if (asset.is_object() && asset.contains("layers") && text(asset, "id").toStdString() == id)
                return true;
    return false;
}

// Every property computed by an expression: rlottie ignores expressions, so it would stand still.
void find_expressions(const LottieJson& value, const QString& path, QStringList& found) {
    // Any object with a string "x" counts as computed. Paths join keys with dots and indexes with
    // brackets, for example ks.o or shapes[0].it[1].c, and the layer object itself is reported as
    // (layer).
    if (value.is_object()) {
        const auto x = value.find("x");
        if (x != value.end() && x->is_string())
            found << (path.isEmpty() ? QStringLiteral("(layer)") : path);
        for (const auto& [key, item] : value.items())
            if (item.is_structured())
                find_expressions(item, path.isEmpty() ? QString::fromStdString(key) : path + QLatin1Char('.') + QString::fromStdString(key), found);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (value[i].is_structured())
                find_expressions(value[i], path + QStringLiteral("[%1]").arg(i), found);
    }
}

// Looks for a shape of type mm at any depth, following groups through their it lists.
bool has_merge_paths(const LottieJson& shapes) {
    if (!shapes.is_array())
        return false;
    for (const LottieJson& shape : shapes)
        if (shape.is_object() && (text(shape, "ty") == QLatin1String("mm") || (shape.contains("it") && has_merge_paths(shape["it"]))))
            return true;
    return false;
}

// rlottie 0.1 applies one mask per layer and draws an inverted one as it is.
void check_masks(const LottieJson& layer, const QString& subject, Findings& found) {
    const auto masks = layer.find("masksProperties");
    if (masks == layer.end() || !masks->is_array())
        return;
    // Gives one warning for the count and at most one for inversion, however many masks are
    // inverted.
    if (masks->size() > 1)
        found.warn(subject, QStringLiteral("has %1 masks: rlottie applies only one; give each mask a layer of its own")
                                .arg(masks->size()));
    for (const LottieJson& mask : *masks)
        if (mask.is_object() && mask.contains("inv") && mask["inv"] == true) {
            found.warn(subject, QStringLiteral("has an inverted mask: rlottie draws it as not inverted; cut a hole with "
                                               "one outline that runs round the hole the other way"));
            return;
        }
}

void check_drawing(const LottieJson& layer, const QString& subject, Findings& found) {
    QStringList expressions;
    find_expressions(layer, QString(), expressions);
    // Each expression is a refusal; the other findings below are warnings.
    for (const QString& property : expressions)
        found.refuse(subject, QStringLiteral("property %1 is computed by an expression: rlottie ignores expressions, "
                                             "so bake it into keyframes").arg(property));
    if (non_empty_array(layer, "ef"))
        found.warn(subject, QStringLiteral("has layer effects (ef): rlottie does not draw them"));
    if (non_empty_array(layer, "sy"))
        found.warn(subject, QStringLiteral("has layer styles (sy): rlottie does not draw them"));
    // A missing bm or ddd reads as 0, which gives no warning.
    if (number(layer, "bm") != 0)
        found.warn(subject, QStringLiteral("has blend mode %1: rlottie draws it as normal").arg(number(layer, "bm")));
    if (number(layer, "ddd") != 0)
        found.warn(subject, QStringLiteral("is a 3D layer: rlottie draws it flat"));
    check_masks(layer, subject, found);
    if (layer.contains("shapes") && has_merge_paths(layer["shapes"]))
        found.warn(subject, QStringLiteral("has merge paths: rlottie 0.1 draws the shapes unmerged"));
}

void check_reference(const LottieJson& root, const LottieJson& layer, int type, const Pictures& pictures,
                     const QString& subject, Shown& shown, Findings& found) {
    const std::string ref = text(layer, "refId").toStdString();
    // Type 2 is an image layer and type 0 a precomposition; the other drawn types refer to nothing
    // here.
    if (type == 2) {
        const MoviePicture* picture = picture_with_id(pictures, ref);
        // A missing refId reads as an empty id; a layer whose id names no asset is refused and
        // does not count as showing anything.
        if (!picture) {
            found.refuse(subject, QStringLiteral("shows picture \"%1\", which the movie has no image asset for")
                                      .arg(QString::fromStdString(ref)));
            return;
        }
        shown.assets.insert(ref);
        // Only a layer named wj_y_l_b_j that shows the background asset sets the flag; the same
        // name on another picture is refused.
        if (text(layer, "nm") == kBackgroundLayer) {
            if (picture->role == PictureRole::Background)
                shown.background_layer = true;
            else
                found.refuse(subject, QStringLiteral("is named wj_y_l_b_j, the background layer, but shows %1 "
                                                     "instead of wj_y_l_b_j.jpg").arg(picture->file));
        }
    } else if (type == 0 && !is_precomp(root, ref)) {
        found.refuse(subject, QStringLiteral("shows precomposition \"%1\", which the movie does not have")
                                  .arg(QString::fromStdString(ref)));
    }
}

// How a problem names layer `index` of a layer list: by its name, else by its place.
QString layer_subject(const QString& within, const LottieJson& layer, std::size_t index) {
    // The place is 1-based: the third unnamed layer of precomposition "p" reads precomposition "p"
    // › layer 3.
    const QString name = text(layer, "nm");
    return within + (name.isEmpty() ? QStringLiteral("layer %1").arg(index + 1) : QStringLiteral("layer \"%1\"").arg(name));
}

// Calls `visit` with the movie's layer list and each precomposition's, and how problems name
// where a list lies.
void for_each_layer_list(const LottieJson& root, const std::function<void(const LottieJson&, const QString&)>& visit) {
    // The movie's own list comes first with no prefix; check_shape has ensured it is an array.
    visit(root["layers"], QString());
    if (!root.contains("assets"))
        return;
    for (const LottieJson& asset : root["assets"])
        if (asset.is_object() && asset.contains("layers"))
            visit(asset["layers"], QStringLiteral("precomposition \"%1\" › ").arg(text(asset, "id")));
}

void check_layers(const LottieJson& root, const LottieJson& layers, const QString& within, const Pictures& pictures,
                  Shown& shown, Findings& found) {
    if (!layers.is_array())
        return;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LottieJson& layer = layers[i];
        if (!layer.is_object())
            continue;
        const QString subject = layer_subject(within, layer, i);
        // A missing ty gives -1, which is no drawn type and is refused as a layer of type -1.
        const double ty = number(layer, "ty", -1);
        // No layer type is that large; such a number names none (and would not fit an int).
        const int type = ty >= -1 && ty <= 1000 ? int(ty) : 1000;
        // Audio and camera layers only warn, and they skip the reference and drawing checks.
        if (type == 6 || type == 13) {
            found.warn(subject, QStringLiteral("is %1, which a template movie ignores").arg(type_name(type)));
            continue;
        }
        if (!is_drawn_type(type)) {
            found.refuse(subject, type == 5 ? QStringLiteral("is a text layer: rlottie draws no text, so turn the "
                                                             "text into shapes (outlines) before export")
                                            : QStringLiteral("is %1, which rlottie does not draw").arg(type_name(type)));
            continue;
        }
        // Only drawn layers reach these, so Shown collects the assets of drawn image layers only.
        check_reference(root, layer, type, pictures, subject, shown, found);
        check_drawing(layer, subject, found);
    }
}

void check_all_layers(const LottieJson& root, const Pictures& pictures, Shown& shown, Findings& found) {
    for_each_layer_list(root, [&](const LottieJson& layers, const QString& within) {
        check_layers(root, layers, within, pictures, shown, found);
    });
}

// --- What a template needs --------------------------------------------------------------------

void check_template_pictures(const Pictures& pictures, const Shown& shown, Findings& found) {
    // Any slot asset suffices here; whether a layer shows it is checked per asset below.
    const bool has_slot = std::any_of(pictures.begin(), pictures.end(),
                                      [](const MoviePicture& p) { return p.role == PictureRole::Slot; });
    if (!has_slot)
        found.refuse(QStringLiteral("movie"), QStringLiteral("has no slot picture: an image asset NAME.jpg with one "
                                                             "\"_\" in NAME (picture_1.jpg) that a layer shows"));
    bool has_background = false, has_previous = false;
    for (const MoviePicture& p : pictures) {
        const bool is_shown = shown.assets.count(p.id) > 0;
        has_background = has_background || p.role == PictureRole::Background;
        // The previous frame counts only when a layer shows it, while the background asset counts
        // whenever it exists, because its layer is checked separately.
        has_previous = has_previous || (p.role == PictureRole::PreviousFrame && is_shown);
        if ((p.role == PictureRole::Slot || p.role == PictureRole::Derived) && !is_shown)
            found.refuse(asset_subject(p), QStringLiteral("no layer shows it: the photo placed in it would never appear"));
        // Background and previous-frame assets warn, not refuse, when they are not 1920 x 1080.
        if ((p.role == PictureRole::Background || p.role == PictureRole::PreviousFrame)
            && (p.width != kCanvasWidth || p.height != kCanvasHeight))
            found.warn(asset_subject(p), QStringLiteral("is %1 x %2: the picture written there is a whole 1920 x 1080 frame")
                                             .arg(p.width).arg(p.height));
    }
    // The message depends on whether the asset is missing altogether or only lacks a correctly
    // named layer.
    if (!shown.background_layer)
        found.refuse(QStringLiteral("movie"),
                     has_background ? QStringLiteral("no layer named wj_y_l_b_j shows wj_y_l_b_j.jpg: the background "
                                                     "layer must carry that name, so that its transparency can be set")
                                    : QStringLiteral("has no background layer: an image layer named wj_y_l_b_j showing "
                                                     "the asset wj_y_l_b_j.jpg (1920 x 1080)"));
    if (!has_previous)
        found.warn(QStringLiteral("movie"), QStringLiteral("does not show the previous template's last frame "
                                                           "(../../pic/picture_0.jpg): the album cuts into this template"));
}

// --- An either-way picture --------------------------------------------------------------------

// An either-way template holds portrait photos too: a 2:3 photo fills x 600 to 1320 of the
// 1920 x 1080 picture, white beside it. A layer that shows more shows those white sides.
constexpr double kPortraitMiddleLeft = 600, kPortraitMiddleRight = 1320;

// A horizontal extent in the picture's own x units; once set, left is never above right.
struct Reach {
    double left = 0, right = 0;
};

// Widens `reach` by one outline: its vertices and their tangent points, which bound the curve.
void widen_by_outline(const LottieJson& outline, std::optional<Reach>& reach) {
    // An outline without a v array adds nothing.
    if (!outline.is_object() || !outline.contains("v") || !outline["v"].is_array())
        return;
    const LottieJson& v = outline["v"];
    const auto widen = [&](double x) {
        // The first point sets both edges; later points only move them outward.
        reach = reach ? Reach{std::min(reach->left, x), std::max(reach->right, x)} : Reach{x, x};
    };
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (!v[k].is_array() || v[k].empty() || !v[k][0].is_number())
            continue;
        const double x = v[k][0].get<double>();
        widen(x);
        // Tangents are offsets from their vertex, so a vertex at x 700 with an in tangent of -40
        // widens the reach to 660.
        for (const char* tangent : {"i", "o"})
            if (outline.contains(tangent) && outline[tangent].is_array() && k < outline[tangent].size()
                && outline[tangent][k].is_array() && !outline[tangent][k].empty() && outline[tangent][k][0].is_number())
                widen(x + outline[tangent][k][0].get<double>());
    }
}

// How far across its picture a layer can show, over every keyframe of its masks; nothing when
// that cannot be told from the layer alone (a track matte, a mask that subtracts or inverts).
std::optional<Reach> shown_reach(const LottieJson& layer, double picture_width) {
    // A track matte makes what shows depend on another layer, so no reach is claimed.
    if (number(layer, "tt") != 0)
        return std::nullopt;
    const auto masks = layer.find("masksProperties");
    if (masks == layer.end() || !masks->is_array() || masks->empty())
        return Reach{0, picture_width};
    std::optional<Reach> reach;
    for (const LottieJson& mask : *masks) {
        // Any mask that is not additive, or that is inverted, makes the reach unknown for the
        // whole layer.
        if (!mask.is_object() || text(mask, "mode") != QLatin1String("a") || (mask.contains("inv") && mask["inv"] == true))
            return std::nullopt;
        const LottieJson* path = mask.contains("pt") && mask["pt"].is_object() && mask["pt"].contains("k")
                                     ? &mask["pt"]["k"] : nullptr;
        // A mask without a path adds nothing; if no mask has one, the reach stays empty and the
        // layer is not judged.
        if (!path)
            continue;
        // A static path is one outline; an animated path is a keyframe list whose s and e values
        // each hold outlines, and all of them widen the reach.
        if (path->is_object())
            widen_by_outline(*path, reach);
        else if (path->is_array())
            for (const LottieJson& key : *path)
                for (const char* end : {"s", "e"})
                    if (key.is_object() && key.contains(end) && key[end].is_array())
                        for (const LottieJson& outline : key[end])
                            widen_by_outline(outline, reach);
    }
    return reach;
}

void check_either_way_layers(const LottieJson& layers, const QString& within, const MoviePicture& slot, Findings& found) {
    if (!layers.is_array())
        return;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LottieJson& layer = layers[i];
        // Only image layers showing the one slot picture are measured.
        if (!layer.is_object() || number(layer, "ty", -1) != 2 || text(layer, "refId").toStdString() != slot.id)
            continue;
        const std::optional<Reach> reach = shown_reach(layer, slot.width);
        // The middle is the 2:3 photo scaled to the 1080 height: 720 wide, centred from (1920 -
        // 720) / 2 = 600 to 1320. Half a pixel of slack is allowed, so a mask from 599.6 to 1320.4
        // passes and one from 590 to 1330 warns; an unknown reach is not judged.
        if (!reach || (reach->left >= kPortraitMiddleLeft - 0.5 && reach->right <= kPortraitMiddleRight + 0.5))
            continue;
        found.warn(layer_subject(within, layer, i),
                   QStringLiteral("shows x %1 to %2 of its either-way picture: a portrait photo fills only the middle "
                                  "(x 600 to 1320 for a 2:3 photo) with white beside it, so show the picture through "
                                  "a window within that middle").arg(reach->left).arg(reach->right));
    }
}

// The layers that show the one picture of an either-way template show no more than a portrait
// photo fills.
void check_either_way_window(const LottieJson& root, const Pictures& pictures, const QString& orientations,
                             Findings& found) {
    // Applies only when the whole orientation list, after trimming, is the single entry shuheng.
    if (orientations.trimmed() != QLatin1String("|shuheng|"))
        return;
    const Pictures listed = catalogue_pictures(pictures);
    // The check needs exactly one picture from catalogue_pictures; with none or several it does
    // not apply.
    if (listed.size() != 1)
        return;
    for_each_layer_list(root, [&](const LottieJson& layers, const QString& within) {
        check_either_way_layers(layers, within, listed.front(), found);
    });
}

// The movie's contract checks; false when it is no Lottie animation at all.
bool check_movie(const LottieJson& root, const Pictures& pictures, Findings& found) {
    // Only a malformed top level returns false; the other checks record problems and still return
    // true, so callers go on to derive fields or compare.
    if (!check_shape(root, found))
        return false;
    check_canvas_and_time(root, found);
    check_load_marker(root, found);
    for (const MoviePicture& p : pictures)
        check_picture(p, found);
    Shown shown;
    // Layers are checked before check_template_pictures because it reads the Shown they fill.
    check_all_layers(root, pictures, shown, found);
    check_template_pictures(pictures, shown, found);
    return true;
}

std::optional<LottieJson> parsed(const QByteArray& content, Findings& found) {
    try {
        // The depth check runs before the parse. A DataError from it becomes a refusal, as a parse
        // error does, and other exceptions pass to the caller.
        require_json_depth(std::string_view(content.constData(), std::size_t(content.size())), QStringLiteral("the movie"));
        return LottieJson::parse(content.cbegin(), content.cend());
    } catch (const DataError& e) {
        found.refuse(QStringLiteral("movie"), e.message());
    } catch (const LottieJson::exception& e) {
        found.refuse(QStringLiteral("movie"), QStringLiteral("is no JSON: %1").arg(QString::fromUtf8(e.what())));
    }
    return std::nullopt;
}

void compare_with_params(const LottieJson& root, const Pictures& pictures, const TemplateParams& params, Findings& found) {
    const QStringList names = split_bar_list(params.xpjpgmc), widths = split_bar_list(params.xpkd),
                      heights = split_bar_list(params.xpgd);
    for (qsizetype k = 0; k < names.size(); ++k) {
        const auto it = std::find_if(pictures.begin(), pictures.end(), [&](const MoviePicture& p) {
            // Only slot and derived assets can match a listed name, and the first such match is
            // used.
            return (p.role == PictureRole::Slot || p.role == PictureRole::Derived) && p.name == names[k];
        });
        const QString subject = QStringLiteral("picture \"%1\"").arg(names[k]);
        // Sizes are compared only when both size lists reach this position, and they are compared
        // as text, so a listed 0720 does not match 720.
        if (it == pictures.end())
            found.refuse(subject, QStringLiteral("the parameter file lists it, but the movie has no asset %1.jpg").arg(names[k]));
        else if (k < widths.size() && k < heights.size()
                 && (QString::number(it->width) != widths[k] || QString::number(it->height) != heights[k]))
            found.refuse(subject, QStringLiteral("the parameter file sizes it %1 x %2, the movie's asset %3 x %4")
                                      .arg(widths[k], heights[k]).arg(it->width).arg(it->height));
    }
    // The reverse check: every catalogue picture must appear in xpjpgmc.
    for (const MoviePicture& p : catalogue_pictures(pictures))
        if (!names.contains(p.name))
            found.refuse(asset_subject(p), QStringLiteral("the parameter file does not list it, so no photo is ever placed in it"));
    // Formatted with up to 12 significant digits, so 125.0 frames reads 125 and matches an mbdx of
    // 125; mbdx is trimmed before the comparison.
    const QString frames = QString::number(number(root, "op") - number(root, "ip"), 'g', 12);
    if (params.mbdx.trimmed() != frames)
        found.refuse(QStringLiteral("movie"), QStringLiteral("lasts %1 frames, its parameter file says %2 (mbdx)")
                                                  .arg(frames, params.mbdx));
}

} // namespace

bool TemplateCheck::usable() const {
    // Warnings alone leave a movie usable, and so does an empty problem list.
    return std::none_of(problems.begin(), problems.end(), [](const TemplateProblem& p) { return p.refuses(); });
}

TemplateCheck check_template_content(const QByteArray& content, const QString& folder, const QString& fallback_name) {
    TemplateCheck check;
    Findings found(check.problems);
    // A parse failure has already recorded its refusal, so the check returned here is not usable.
    const std::optional<LottieJson> root = parsed(content, found);
    if (!root)
        return check;
    // A non-object root yields no pictures; check_shape then refuses it.
    const Pictures pictures = root->is_object() ? movie_pictures(*root, folder) : Pictures();
    if (check_movie(*root, pictures, found)) {
        // Fields are derived only from a movie that passed check_shape, and movie_template_fields
        // may add its own problems. The either-way check uses the derived szhz, so this call must
        // come first.
        check.fields = movie_template_fields(*root, pictures, fallback_name, check.problems);
        check_either_way_window(*root, pictures, check.fields.szhz, found);
    }
    return check;
}

TemplateCheck check_template_movie(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TemplateCheck check;
        check.problems.push_back({TemplateProblem::Weight::Refusal, QStringLiteral("movie"),
                                  QStringLiteral("cannot be read: %1").arg(file.errorString())});
        return check;
    }
    // Reading one byte past the limit tells an oversize file apart from one exactly at the limit
    // without reading the rest.
    const QByteArray content = read_at_most(file, kMaxTemplateMovieBytes + 1);
    if (content.size() > kMaxTemplateMovieBytes) {
        TemplateCheck check;
        // The size in the message is in whole megabytes, rounded down.
        check.problems.push_back({TemplateProblem::Weight::Refusal, QStringLiteral("movie"),
                                  QStringLiteral("is larger than %1 MB").arg(kMaxTemplateMovieBytes / (1024 * 1024))});
        return check;
    }
    const QFileInfo info(path);
    // Pictures are resolved against the movie's folder, and the fallback name is the base name
    // without its last suffix: /a/b/spring.v2.json gives /a/b and spring.v2.
    return check_template_content(content, info.absolutePath(), info.completeBaseName());
}

TemplateProblems check_installed_template(const QByteArray& content, const TemplateParams& params) {
    TemplateProblems problems;
    Findings found(problems);
    const std::optional<LottieJson> root = parsed(content, found);
    if (!root)
        return problems;
    // An installed movie is checked with an empty folder.
    const Pictures pictures = root->is_object() ? movie_pictures(*root, QString()) : Pictures();
    if (check_movie(*root, pictures, found)) {
        // Instead of having fields derived, the installed movie is compared with its parameter
        // file, whose szhz drives the either-way check.
        compare_with_params(*root, pictures, params, found);
        check_either_way_window(*root, pictures, params.szhz, found);
    }
    return problems;
}

QStringList problem_lines(const TemplateProblems& problems) {
    QStringList lines;
    // Two passes over the list put all refusals before all warnings, with each group in the order
    // found.
    for (const bool refusals : {true, false})
        for (const TemplateProblem& p : problems)
            if (p.refuses() == refusals)
                lines << QStringLiteral("%1  %2: %3").arg(refusals ? QStringLiteral("refused") : QStringLiteral("warning"),
                                                          p.subject, p.text);
    return lines;
}

} // namespace velmora
