#include "previous_frame_exit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "card_turn.h"
#include "lottie_shapes.h"
#include "movie_markers.h"
#include "outline_shapes.h"
#include "page_fold.h"

namespace velmora::databuild {
namespace {

constexpr double kW = 1920, kH = 1080;

LayerTransform full_frame() {
    LayerTransform t;
    t.anchor = {kW / 2, kH / 2};
    t.position = {{0, {kW / 2, kH / 2}, Ease::Hold}};
    return t;
}

// The frame's layers end once it has gone, so no hairline of it stays.
void add_leaving(Movie& movie, json layer, double gone, std::optional<int> parent = std::nullopt) {
    layer["op"] = std::min(movie.frames(), int(std::ceil(gone)) + 1);
    movie.add_layer(std::move(layer), parent);
}

json previous_frame(const LayerTransform& t) {
    return image_layer("previous frame", kPreviousFrameId, t);
}

void fade(Movie& movie, double frames) {
    LayerTransform t = full_frame();
    t.scale = {{0, {100, 100}, Ease::Smooth}, {frames, {106, 106}}};
    t.opacity = {{0, {100}, Ease::Smooth}, {frames, {0}}};
    add_leaving(movie, previous_frame(t), frames);
}

void slide(Movie& movie, double frames) {
    LayerTransform t = full_frame();
    t.position = {{0, {kW / 2, kH / 2}, Ease::Smooth}, {frames, {-kW / 2, kH / 2}}};
    t.opacity = {{0, {100}, Ease::Smooth}, {frames, {60}}};
    add_leaving(movie, previous_frame(t), frames);
}

// The old frame lifts away upwards, as a sheet pulled off a pad.
void lift(Movie& movie, double frames) {
    LayerTransform t = full_frame();
    t.position = {{0, {kW / 2, kH / 2}, Ease::In}, {frames, {kW / 2, -kH / 2 - 60}}};
    t.rotation = {{0, {0}, Ease::In}, {frames, {-4}}};
    add_leaving(movie, previous_frame(t), frames);
}

// The old frame closes into a shrinking outline that drifts back as it goes.
void close_into(Movie& movie, double frames, const std::string& outline) {
    LayerTransform t = full_frame();
    t.scale = {{0, {100, 100}, Ease::In}, {frames, {90, 90}}};
    json layer = previous_frame(t);
    // Just large enough at the start to hold the whole frame: a circle through its corners, a
    // heart whose sides pass outside its lower corners.
    const double open = outline == "circle" ? std::hypot(kW, kH) + 8 : kW * 1.78;
    const BezierContour full = named_outline(outline, open, open, {kW / 2, kH / 2});
    add_mask(layer, mask(animated_mask_path({{0, full}, {frames, stretched(full, 0.0001, 0.0001, {kW / 2, kH / 2})}},
                                            Ease::Smooth)));
    add_leaving(movie, std::move(layer), frames);
}

// One copy of the frame per strip, each closing towards its right edge a little after the
// one before: rlottie applies only one mask per layer, so each strip is its own layer.
void blinds(Movie& movie, double frames) {
    constexpr int kStrips = 8;
    const double strip = kW / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        const double left = strip * i, delay = frames * 0.06 * i;
        json layer = previous_frame(full_frame());
        add_mask(layer, mask(animated_mask_path({{delay, rect_contour(left, 0, strip, kH)},
                                                 {delay + frames * 0.55, rect_contour(left + strip, 0, 0.1, kH)}},
                                                Ease::Smooth)));
        add_leaving(movie, std::move(layer), delay + frames * 0.55 - 1);
    }
}

void wipe(Movie& movie, double frames) {
    json layer = previous_frame(full_frame());
    add_mask(layer, mask(animated_mask_path({{0, rect_contour(0, 0, kW, kH)}, {frames, rect_contour(0, 0, 0.1, kH)}},
                                            Ease::Smooth)));
    add_leaving(movie, std::move(layer), frames);
}

// The camera rushes on through the old frame: it grows past the viewer as it fades.
void zoom(Movie& movie, double frames) {
    LayerTransform t = full_frame();
    t.scale = {{0, {100, 100}, Ease::In}, {frames, {340, 340}}};
    t.opacity = {{0, {100}, Ease::In}, {frames, {0}}};
    add_leaving(movie, previous_frame(t), frames);
}

// Turn transforms between a layer and its parent; returns the innermost.
int add_turn(Movie& movie, const std::vector<Keyframe>& degrees, int parent, double perspective) {
    const TurnTransforms turn = turn_transforms(degrees, TurnAxis::Vertical, perspective);
    LayerTransform outer, stretch, inner;
    outer.rotation = turn.outer_rotation;
    stretch.scale = turn.scale;
    inner.rotation = turn.inner_rotation;
    const int a = movie.add_layer(null_layer("previous frame turn", outer), parent);
    const int b = movie.add_layer(null_layer("previous frame turn stretch", stretch), a);
    return movie.add_layer(null_layer("previous frame turn inner", inner), b);
}

// The old frame turns away about its middle like a card, darkening as it goes edge-on.
void flip(Movie& movie, double frames) {
    LayerTransform hinge;
    hinge.position = {{0, {kW / 2, kH / 2}, Ease::Smooth}, {frames, {kW / 2 - 120, kH / 2}}};
    hinge.scale = {{0, {100, 100}, Ease::Smooth}, {frames, {86, 86}}};
    const int first = movie.layer_count() + 1;
    const int holder = movie.add_layer(null_layer("previous frame hinge", hinge));
    const int parent = add_turn(movie, {{0, {0}, Ease::In}, {frames, {86}}}, holder, 0.22);
    movie.limit_layers(first, 0, std::min(double(movie.frames()), std::ceil(frames) + 1));
    LayerTransform t;
    t.anchor = {kW / 2, kH / 2};
    t.opacity = {{frames * 0.55, {100}, Ease::In}, {frames, {0}}};
    add_leaving(movie, previous_frame(t), frames, parent);
}

// The old frame opens in the middle like a pair of doors, each half turning on its outer edge.
void doors(Movie& movie, double frames) {
    for (int side = 0; side < 2; ++side) {
        const double hinge_x = side == 0 ? 0 : kW;
        LayerTransform hinge;
        hinge.position = {{0, {hinge_x, kH / 2}, Ease::Hold}};
        const int first = movie.layer_count() + 1;
        const int holder = movie.add_layer(null_layer("previous frame door", hinge));
        const double sign = side == 0 ? 1 : -1;
        const int parent = add_turn(movie, {{0, {0}, Ease::In}, {frames, {84 * sign}}}, holder, 0.2 * sign);
        movie.limit_layers(first, 0, std::min(double(movie.frames()), std::ceil(frames) + 1));
        LayerTransform t;
        t.anchor = {hinge_x, kH / 2};
        t.opacity = {{frames * 0.6, {100}, Ease::In}, {frames, {0}}};
        json layer = previous_frame(t);
        add_mask(layer, mask(static_mask_path(rect_contour(side == 0 ? 0 : kW / 2, 0, kW / 2, kH))));
        add_leaving(movie, std::move(layer), frames, parent);
    }
}

// The old frame is tossed aside like a print: it shrinks, tips and flies off to the lower left.
void toss(Movie& movie, double frames) {
    LayerTransform t = full_frame();
    t.position = {{0, {kW / 2, kH / 2}, Ease::In}, {frames * 0.45, {kW * 0.42, kH * 0.52}, Ease::In},
                  {frames, {-kW * 0.35, kH * 1.1}}};
    t.scale = {{0, {100, 100}, Ease::Out}, {frames * 0.45, {58, 58}, Ease::Linear}, {frames, {46, 46}}};
    t.rotation = {{0, {0}, Ease::Out}, {frames * 0.45, {-8}, Ease::In}, {frames, {-28}}};
    add_leaving(movie, previous_frame(t), frames);
}

// The old frame breaks into tiles that shrink away one after another from the top left.
void tiles(Movie& movie, double frames) {
    constexpr int kColumns = 4, kRows = 3;
    const double tw = kW / kColumns, th = kH / kRows, each = frames * 0.5;
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kColumns; ++col) {
            const double delay = (frames - each) * (r + col) / (kRows + kColumns - 2);
            const Point centre{tw * (col + 0.5), th * (r + 0.5)};
            LayerTransform t;
            t.anchor = {centre.x, centre.y};
            t.position = {{0, {centre.x, centre.y}, Ease::Hold}};
            t.scale = {{delay, {100, 100}, Ease::In}, {delay + each, {0, 0}}};
            t.rotation = {{delay, {0}, Ease::In}, {delay + each, {(r + col) % 2 == 0 ? 25.0 : -25.0}}};
            json layer = previous_frame(t);
            add_mask(layer, mask(static_mask_path(rect_contour(tw * col, th * r, tw, th))));
            add_leaving(movie, std::move(layer), delay + each - 1);
        }
}

// The old frame is turned like a page from its lower right corner: the page's back sweeps
// over it and the fold casts a soft shadow on what it uncovers.
void page(Movie& movie, double frames) {
    const PageFold fold = page_fold(frames, kW, kH);
    json layer = previous_frame(full_frame());
    add_mask(layer, mask(animated_mask_path(fold.page, Ease::Hold)));
    add_leaving(movie, std::move(layer), frames);
    LayerTransform still;
    for (int band = 0; band < int(fold.shadow.size()); ++band) {
        json shadow = shape_layer("page shadow", {group({animated_path_shape(fold.shadow[band], Ease::Hold),
                                                         fill(Colour{0.02, 0.02, 0.04}, 16)})}, still);
        add_leaving(movie, std::move(shadow), frames);
    }
    json back = shape_layer("page back", {group({animated_path_shape(fold.back, Ease::Hold),
                                                 gradient_fill({{0, Colour{0.83, 0.81, 0.78}, 1}, {1, Colour{0.99, 0.98, 0.96}, 1}},
                                                               {0, kH}, {kW, 0})})},
                            still);
    add_leaving(movie, std::move(back), frames);
}

using ExitBuilder = std::function<void(Movie&, double)>;

const std::map<std::string, ExitBuilder>& exits() {
    static const std::map<std::string, ExitBuilder> table = {
        {"fade", fade},
        {"slide", slide},
        {"lift", lift},
        {"iris", [](Movie& m, double f) { close_into(m, f, "circle"); }},
        {"heart", [](Movie& m, double f) { close_into(m, f, "heart"); }},
        {"blinds", blinds},
        {"wipe", wipe},
        {"zoom", zoom},
        {"flip", flip},
        {"doors", doors},
        {"toss", toss},
        {"tiles", tiles},
        {"page", page},
    };
    return table;
}

} // namespace

void add_previous_frame_exit(Movie& movie, const std::string& style, double frames) {
    const auto it = exits().find(style);
    if (it == exits().end())
        throw std::runtime_error("unknown intro style " + style);
    movie.add_image_asset(kPreviousFrameId, int(kW), int(kH), "../../pic/", "picture_0.jpg");
    it->second(movie, frames);
}

} // namespace velmora::databuild
