#include "photo_element.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "card_turn.h"
#include "element_motion.h"
#include "lottie_shapes.h"
#include "outline_shapes.h"

namespace velmora::databuild {
namespace {

constexpr double kGrowFrom = 0.001;  // a window opens from (next to) nothing
constexpr double kGrowStep = 2;      // frames between the samples of an opening window
constexpr double kPanStep = 25;      // frames between the samples of a pan: it moves evenly

// A window in the picture: a named outline of w x h asset pixels about the picture's middle.
struct Window {
    std::string shape;
    double w = 0, h = 0;
    int seed = 1;
    int strips = 1;        // "strips": the window is this many upright strips side by side
    double gap = 0;        // between strips, in asset pixels
    std::optional<std::pair<double, double>> grow; // frames over which it opens
    double stagger = 0;    // frames between the openings of neighbouring strips
};

// One piece of a window: its outline about its own middle, where that middle lies (about the
// picture's middle), and when it opens.
struct Piece {
    std::string shape;
    double w = 0, h = 0;
    Point at;
    std::optional<std::pair<double, double>> grow;
};

// A pan inside the window: scale (a factor) and offset (fractions of the picture's size).
struct Pan {
    std::vector<Keyframe> keys; // values: scale percent, x, y
};

struct Card {
    std::string id;
    int aw = 0, ah = 0;        // the asset's size
    double width = 0, height = 0, base = 0; // as shown, and the asset's scale in percent
    double border = 0, radius = 0;
    // A mat wider on some sides (a print with a deep lower margin): left, top, right, bottom.
    double mat_left = 0, mat_top = 0, mat_right = 0, mat_bottom = 0;
    std::optional<Window> window;
    std::optional<Pan> pan;

    Point centre() const { return {aw / 2.0, ah / 2.0}; }
    // A mat drawn as a rectangle around its one piece (rather than grown from an outline), so
    // its corners keep their radius and its sides may differ.
    bool rect_mat() const { return !window || (window->shape == "rect" && window->strips == 1); }

    // The window's pieces in asset pixels (about the picture's middle); the whole picture
    // when there is no window.
    std::vector<Piece> pieces() const {
        if (!window)
            return {{radius > 0 ? "rounded" : "rect", double(aw), double(ah), {0, 0}, std::nullopt}};
        const Window& w = *window;
        const double strip = (w.w - w.gap * (w.strips - 1)) / w.strips;
        std::vector<Piece> out;
        for (int i = 0; i < w.strips; ++i) {
            Piece p{w.shape, w.strips > 1 ? strip : w.w, w.h, {-w.w / 2 + strip / 2 + (strip + w.gap) * i, 0}, w.grow};
            if (p.grow)
                p.grow = std::make_pair(p.grow->first + w.stagger * i, p.grow->second + w.stagger * i);
            out.push_back(p);
        }
        return out;
    }
};

Window window_of(const json& j, int aw, int ah) {
    Window w;
    w.shape = j.at("shape").get<std::string>();
    const std::vector<double> size = j.value("size", std::vector<double>{double(aw), double(ah)});
    w.w = size.at(0);
    w.h = size.at(1);
    if (w.w > aw + 0.5 || w.h > ah + 0.5)
        throw std::runtime_error("a window lies within its picture");
    w.seed = j.value("seed", 1);
    w.strips = j.value("strips", 1);
    w.gap = j.value("gap", 0.0);
    w.stagger = j.value("stagger", 0.0);
    if (w.strips < 1 || w.strips > 8 || (w.strips > 1 && w.shape != "rect"))
        throw std::runtime_error("a window of strips has 1 to 8 upright rects");
    if (j.contains("grow")) {
        const std::vector<double> span = j.at("grow").get<std::vector<double>>();
        w.grow = std::make_pair(span.at(0), span.at(1));
    }
    return w;
}

// The pan's two ends must keep the picture over the whole window.
Pan pan_of(const json& j) {
    const std::vector<double> span = j.at("frames").get<std::vector<double>>();
    Pan pan;
    for (const char* end : {"from", "to"}) {
        const std::vector<double> v = j.at(end).get<std::vector<double>>();
        const double s = v.at(0) / 100;
        if (s < 1 || std::abs(v.at(1)) > (s - 1) / 2 + 1e-9 || std::abs(v.at(2)) > (s - 1) / 2 + 1e-9)
            throw std::runtime_error("a pan keeps the picture over its whole window: scale >= 100, offsets within the overhang");
        pan.keys.push_back({std::string(end) == "from" ? span.at(0) : span.at(1), v, Ease::Linear});
    }
    return pan;
}

Card card_of(const ElementContext& c, const json& e) {
    Card card;
    card.id = e.at("picture").get<std::string>();
    std::tie(card.aw, card.ah) = picture_size(c, card.id);
    card.width = e.at("width").get<double>();
    card.height = card.width * card.ah / card.aw;
    card.base = card.width / card.aw * 100.0;
    if (e.contains("border") && e.at("border").is_array()) {
        const std::vector<double> sides = e.at("border").get<std::vector<double>>();
        card.mat_left = sides.at(0);
        card.mat_top = sides.at(1);
        card.mat_right = sides.at(2);
        card.mat_bottom = sides.at(3);
        card.border = std::max({card.mat_left, card.mat_top, card.mat_right, card.mat_bottom});
        if (e.contains("reveal"))
            throw std::runtime_error("a mat with sides of their own does not open by a reveal");
    } else {
        card.border = e.value("border", 0.0);
        card.mat_left = card.mat_top = card.mat_right = card.mat_bottom = card.border;
    }
    card.radius = e.value("radius", 0.0);
    if (e.contains("window"))
        card.window = window_of(e.at("window"), card.aw, card.ah);
    if (e.contains("pan"))
        card.pan = pan_of(e.at("pan"));
    if (e.contains("reveal") && (card.window || card.pan))
        throw std::runtime_error("a card opens by its reveal or by its window, not both");
    const bool even = card.mat_left == card.mat_top && card.mat_top == card.mat_right && card.mat_right == card.mat_bottom;
    if (!even && !card.rect_mat())
        throw std::runtime_error("a mat with sides of their own goes around a plain card or a rect window");
    return card;
}

// A piece's outline in the holder's pixels, about the piece's own middle, grown by `margin`.
BezierContour shown_outline(const Card& card, const Piece& piece, double margin) {
    const double k = card.base / 100, w = piece.w * k, h = piece.h * k;
    const int seed = card.window ? card.window->seed : 1;
    const BezierContour outline = named_outline(piece.shape, w, h, {0, 0}, seed);
    return margin == 0 ? outline : grown(outline, w, h, margin, {0, 0});
}

// A piece's group: where it sits on the card, growing from its middle as it opens.
GroupTransform piece_transform(const Card& card, const Piece& piece) {
    const double k = card.base / 100;
    GroupTransform g;
    g.position = {{0, {piece.at.x * k, piece.at.y * k}, Ease::Hold}};
    if (piece.grow)
        g.scale = {{piece.grow->first, {kGrowFrom * 100, kGrowFrom * 100}, Ease::Out}, {piece.grow->second, {100, 100}}};
    return g;
}

// A soft shadow: outlines growing outwards at falling opacity, offset downwards. Each is a ring
// around the card it lies under: the card hides the middle, and filling only the ring spares
// the renderer most of its pixels on every frame.
std::vector<json> soft_shadow_shapes(const Card& card, double strength, double spread) {
    constexpr double kHoleInset = 2;
    constexpr int kSteps = 7;
    std::vector<json> pieces;
    for (const Piece& piece : card.pieces()) {
        std::vector<json> rings;
        for (int i = kSteps; i >= 1; --i) {
            const double g = spread * i / kSteps;
            json outer, hole;
            if (card.rect_mat()) { // rounded rects keep their corners round as they grow
                const double k = card.base / 100;
                const double w = piece.w * k + card.mat_left + card.mat_right, h = piece.h * k + card.mat_top + card.mat_bottom;
                const double cx = (card.mat_right - card.mat_left) / 2, cy = (card.mat_bottom - card.mat_top) / 2;
                outer = rect_shape(w + g * 2, h + g * 2, card.radius + g, cx, cy + spread * 0.45);
                hole = rect_shape(w - 2 * kHoleInset, h - 2 * kHoleInset, std::max(card.radius - kHoleInset, 0.0), cx, cy);
            } else {
                outer = path_shape(moved(shown_outline(card, piece, card.border + g), 0, spread * 0.45));
                hole = path_shape(shown_outline(card, piece, card.border - kHoleInset));
            }
            rings.push_back(group({std::move(outer), std::move(hole), fill(Colour{0.02, 0.02, 0.05}, strength * 100.0 / kSteps, true)}));
        }
        pieces.push_back(group(std::move(rings), piece_transform(card, piece)));
    }
    return pieces;
}

// A legacy reveal mask in the picture's own pixels: "wipe" opens left to right, "iris" grows a
// circle from the middle, "rise" opens bottom to top, "split" opens from the middle outwards.
json reveal_mask(const json& reveal, double left, double top, double w, double h) {
    const std::string style = reveal.at("style").get<std::string>();
    const double from = reveal.at("from").get<double>(), to = reveal.at("to").get<double>();
    std::vector<std::pair<double, BezierContour>> frames;
    if (style == "wipe")
        frames = {{from, rect_contour(left, top, 0.1, h)}, {to, rect_contour(left, top, w, h)}};
    else if (style == "rise")
        frames = {{from, rect_contour(left, top + h, w, 0.1)}, {to, rect_contour(left, top, w, h)}};
    else if (style == "split")
        frames = {{from, rect_contour(left + w / 2, top, 0.1, h)}, {to, rect_contour(left, top, w, h)}};
    else if (style == "iris") {
        const double r = std::hypot(w, h) / 2 + 2;
        frames = {{from, ellipse_contour(left + w / 2, top + h / 2, 0.1, 0.1)},
                  {to, ellipse_contour(left + w / 2, top + h / 2, r, r)}};
    } else
        throw std::runtime_error("unknown reveal style " + style);
    return mask(animated_mask_path(frames, Ease::Out));
}

std::vector<Keyframe> grow_keys(const std::pair<double, double>& grow) {
    return {{grow.first, {kGrowFrom}, Ease::Out}, {grow.second, {1}}};
}

void add_samples(std::set<double>& frames, double first, double last, double step) {
    for (double f = first;; f = std::min(f + step, last)) {
        frames.insert(f);
        if (f >= last)
            break;
    }
}

// The frames where a piece's mask is sampled: through its opening and along the pan.
std::vector<double> mask_samples(const Card& card, const Piece& piece) {
    std::set<double> frames;
    if (piece.grow)
        add_samples(frames, piece.grow->first, piece.grow->second, kGrowStep);
    if (card.pan)
        add_samples(frames, card.pan->keys.front().frame, card.pan->keys.back().frame, kPanStep);
    if (frames.empty())
        frames.insert(0);
    return {frames.begin(), frames.end()};
}

// A piece of the window at frame `f` in the picture's own pixels, which the pan moves and
// scales: the window stays where it is on the frame while the picture moves behind it.
BezierContour window_in_picture(const Card& card, const Piece& piece, double f) {
    const Point c{card.aw / 2.0 + piece.at.x, card.ah / 2.0 + piece.at.y};
    BezierContour outline = named_outline(piece.shape, piece.w, piece.h, c, card.window ? card.window->seed : 1);
    if (piece.grow) {
        const double open = value_at(grow_keys(*piece.grow), f).at(0);
        outline = stretched(outline, open, open, c);
    }
    if (!card.pan)
        return outline;
    const std::vector<double> p = value_at(card.pan->keys, f);
    const double s = p.at(0) / 100;
    return moved(stretched(outline, 1 / s, 1 / s, card.centre()), -p.at(1) * card.aw / s, -p.at(2) * card.ah / s);
}

json piece_mask(const Card& card, const Piece& piece) {
    std::vector<std::pair<double, BezierContour>> frames;
    for (double f : mask_samples(card, piece))
        frames.emplace_back(f, window_in_picture(card, piece, f));
    if (frames.size() == 1)
        return mask(static_mask_path(frames.front().second));
    return mask(animated_mask_path(frames, Ease::Linear));
}

// The picture itself, anchored at its middle, panned inside its window where asked, shown
// through `piece` of the window. A picture that "develops" [from, to] fades in on its mat as an
// instant print does.
json picture_layer(const Card& card, const json& e, const std::vector<Keyframe>& opacity, const Piece* piece) {
    LayerTransform t;
    t.anchor = {card.aw / 2.0, card.ah / 2.0};
    t.scale = {{0, {card.base, card.base}, Ease::Hold}};
    t.opacity = opacity;
    if (e.contains("develop")) {
        const std::vector<double> span = e.at("develop").get<std::vector<double>>();
        t.opacity = {{span.at(0), {0}, Ease::Smooth}, {span.at(1), {100}}};
    }
    if (card.pan) {
        t.scale.clear();
        t.position.clear();
        for (const Keyframe& k : card.pan->keys) {
            const double s = card.base * k.value.at(0) / 100;
            t.scale.push_back({k.frame, {s, s}, Ease::Linear});
            t.position.push_back({k.frame, {k.value.at(1) * card.width, k.value.at(2) * card.height}, Ease::Linear});
        }
    }
    json layer = image_layer(card.id, card.id, t);
    if (e.contains("reveal"))
        add_mask(layer, reveal_mask(e.at("reveal"), 0, 0, card.aw, card.ah));
    else if (piece)
        add_mask(layer, piece_mask(card, *piece));
    return layer;
}

// The layer the card's parts hang from: the holder itself, or the innermost of the three
// transforms that turn the card in depth.
int turn_parent(ElementContext& c, const Card& card, const json& e, int holder) {
    if (!e.contains("turn"))
        return holder;
    const std::string axis = e.value("turn_axis", std::string("vertical"));
    if (axis != "vertical" && axis != "horizontal")
        throw std::runtime_error("turn_axis is vertical or horizontal");
    const TurnTransforms turn = turn_transforms(keyframes_from_json(e.at("turn")),
                                                axis == "vertical" ? TurnAxis::Vertical : TurnAxis::Horizontal,
                                                e.value("perspective", 0.18));
    LayerTransform outer, stretch, inner;
    outer.rotation = turn.outer_rotation;
    stretch.scale = turn.scale;
    inner.rotation = turn.inner_rotation;
    const int a = c.movie.add_layer(null_layer(card.id + " turn", outer), holder);
    const int b = c.movie.add_layer(null_layer(card.id + " turn stretch", stretch), a);
    return c.movie.add_layer(null_layer(card.id + " turn inner", inner), b);
}

void add_shadow(ElementContext& c, const Card& card, const json& e, const std::vector<Keyframe>& opacity, int parent) {
    LayerTransform t;
    t.opacity = opacity;
    const double spread = e.value("shadow_spread", 36.0);
    json shadow = shape_layer(card.id + " shadow", soft_shadow_shapes(card, e.at("shadow").get<double>(), spread), t);
    if (e.contains("reveal")) // the shadow opens with the picture, margin and all
        add_mask(shadow, reveal_mask(e.at("reveal"), -card.width / 2 - card.border - spread,
                                     -card.height / 2 - card.border - spread, card.width + 2 * (card.border + spread),
                                     card.height + 2 * (card.border + spread) + spread));
    c.movie.add_layer(std::move(shadow), parent);
}

void add_mat(ElementContext& c, const Card& card, const json& e, const std::vector<Keyframe>& opacity, int parent) {
    LayerTransform t;
    t.opacity = opacity;
    const Colour mat = Colour::from_hex(e.value("border_colour", std::string("#ffffff")));
    std::vector<json> pieces;
    for (const Piece& piece : card.pieces()) {
        const double k = card.base / 100;
        const json outline = !card.rect_mat() ? path_shape(shown_outline(card, piece, card.border))
                                              : rect_shape(piece.w * k + card.mat_left + card.mat_right,
                                                           piece.h * k + card.mat_top + card.mat_bottom, card.radius,
                                                           (card.mat_right - card.mat_left) / 2, (card.mat_bottom - card.mat_top) / 2);
        pieces.push_back(group({outline, fill(mat)}, piece_transform(card, piece)));
    }
    json frame = shape_layer(card.id + " frame", std::move(pieces), t);
    if (e.contains("reveal"))
        add_mask(frame, reveal_mask(e.at("reveal"), -card.width / 2 - card.border, -card.height / 2 - card.border,
                                    card.width + 2 * card.border, card.height + 2 * card.border));
    c.movie.add_layer(std::move(frame), parent);
}

} // namespace

int add_photo(ElementContext& c, const json& e) {
    const Card card = card_of(c, e);
    const std::vector<Keyframe> opacity = opacity_of(e);
    const int holder = c.movie.add_layer(null_layer(card.id + " motion", motion_of(e)), parent_of(c, e));
    const int parent = turn_parent(c, card, e, holder);
    if (e.contains("shadow"))
        add_shadow(c, card, e, opacity, parent);
    if (card.border > 0)
        add_mat(c, card, e, opacity, parent);
    // One layer per piece of the window: rlottie applies one mask of a layer.
    if (card.window || card.pan)
        for (const Piece& piece : card.pieces())
            c.movie.add_layer(picture_layer(card, e, opacity, &piece), parent);
    else
        c.movie.add_layer(picture_layer(card, e, opacity, nullptr), parent);
    return parent; // what follows the card moves and turns with it
}

} // namespace velmora::databuild
