/*
 * Turns a template's element descriptions into layers of the Movie. add_element sends each element
 * by its "kind" to a builder, records the layer that builder returns under the element's "id", and
 * limits every layer the element added to its "frames". Shared helpers read the common keys:
 * motion_of and opacity_of give the transform, and parent_of picks the parent layer. Elements are
 * added in order, so a follower finds only the ids of elements added before it.
 */
#include "movie_elements.h"

#include <algorithm>

#include <cmath>
#include <stdexcept>

#include "element_motion.h"
#include "glow_element.h"
#include "light_element.h"
#include "lottie_shapes.h"
#include "outline_shapes.h"
#include "particles_element.h"
#include "photo_element.h"
#include "vignette_element.h"

namespace velmora::databuild {
// A missing key gives one held key at frame 0 holding the fallback. A two-item fallback marks a
// two-axis property, where a scalar key is doubled, so scale 80 becomes [80, 80].
std::vector<Keyframe> keys_or(const json& e, const char* key, std::vector<double> fallback) {
    if (!e.contains(key))
        return {{0, std::move(fallback), Ease::Hold}};
    std::vector<Keyframe> keys = keyframes_from_json(e.at(key));
    if (fallback.size() == 2)
        for (Keyframe& k : keys)
            if (k.value.size() == 1)
                k.value.push_back(k.value[0]); // a scalar scale applies to both axes
    return keys;
}

LayerTransform motion_of(const json& e) {
    LayerTransform t;
    // What follows another element sits on its origin unless placed; the rest in the middle.
    t.position = e.contains("follow") ? keys_or(e, "position", {0, 0}) : keys_or(e, "position", {kCanvasW / 2, kCanvasH / 2});
    t.scale = keys_or(e, "scale", {100, 100});
    t.rotation = keys_or(e, "rotation", {0});
    // The point that "position" places and that scale and rotation turn about, in the
    // element's own pixels: a print swinging from its peg turns about its top.
    t.anchor = e.value("pivot", std::vector<double>{0, 0});
    return t;
}

std::vector<Keyframe> opacity_of(const json& e) {
    return keys_or(e, "opacity", {100});
}

// Throws when the template lists no size for the picture id.
std::pair<int, int> picture_size(const ElementContext& c, const std::string& id) {
    const auto it = c.picture_sizes.find(id);
    if (it == c.picture_sizes.end())
        throw std::runtime_error("element shows picture " + id + ", which the template does not list");
    return it->second;
}

std::optional<int> parent_of(const ElementContext& c, const json& e) {
    if (e.contains("follow")) {
        const std::string id = e.at("follow").get<std::string>();
        const auto it = c.anchors.find(id);
        if (it == c.anchors.end())
            throw std::runtime_error("element follows " + id + ", which no earlier element is");
        return it->second;
    }
    // "stays": true leaves the layer unparented. Otherwise it takes c.stage as its parent.
    return e.value("stays", false) ? std::nullopt : c.stage;
}

namespace {

// A reflection: the picture flipped below the holder's origin, cut to the upper `length` of
// its height, seen at `strength`, darkening downwards into `fade_colour` and crossed by a few
// faint ripples. (rlottie 0.1 draws no track mattes, so the fade is an overlay.)
int add_mirror(ElementContext& c, const json& e) {
    const std::string id = e.at("picture").get<std::string>();
    const auto [aw, ah] = picture_size(c, id);
    const double width = e.at("width").get<double>();
    // Scale percent that makes the picture `width` pixels wide: a picture 800 wide shown 400 wide
    // gives 50.
    const double base = width / aw * 100.0;
    const double strength = e.value("strength", 0.35);
    const double length = e.value("length", 0.5);
    // The reflection's height on screen. Width 400 of an 800×600 picture with length 0.5 gives
    // 150.
    const double shown = width * ah / aw * length;
    const std::vector<Keyframe> opacity = opacity_of(e);

    // The null layer carries the element's motion, and both the picture and the water overlay are
    // parented to it.
    const int holder = c.movie.add_layer(null_layer(id + " motion", motion_of(e)), parent_of(c, e));
    LayerTransform image;
    image.anchor = {aw / 2.0, double(ah)}; // flipped about its bottom edge, which meets the water line
    // The negative y scale flips the picture about its anchor.
    image.scale = {{0, {base, -base}, Ease::Hold}};
    // Opacity 100 at strength 0.35 gives 35.
    image.opacity = scaled_keys(opacity, {strength});
    json layer = image_layer(id, id, image);
    // The mask works in the picture's own pixels, before the flip, and spans a band of the
    // picture's height set by `length`.
    add_mask(layer, mask(static_mask_path(rect_contour(0, ah * (1 - length), aw, ah * length))));
    c.movie.add_layer(std::move(layer), holder);

    const Colour deep = Colour::from_hex(e.value("fade_colour", std::string("#101820")));
    const Colour light{1, 1, 1};
    // The rectangle is 2 pixels larger each way and centred at shown / 2, so it covers 0..shown
    // below the origin. It darkens from 0.1 to 0.6 of `deep`.
    std::vector<json> overlay = {group({rect_shape(width + 2, shown + 2, 0, 0, shown / 2),
                                        gradient_fill({{0, deep, 0.1}, {1, deep, 0.6}}, {0, 0}, {0, shown})})};
    for (int i = 1; i <= 4; ++i) {
        // For i = 1..4, y is 0.9 × shown × (0.32, 0.52, 0.72, 0.92). The ripples narrow from 0.78
        // to 0.42 of the width and fade from opacity 15 to 6.
        const double y = shown * (0.12 + 0.2 * i) * 0.9;
        overlay.push_back(group({rect_shape(width * (0.9 - 0.12 * i), 2, 1, 0, y), fill(light, 18.0 - 3 * i)}));
    }
    LayerTransform t;
    // The overlay follows the element's opacity unscaled by strength.
    t.opacity = opacity;
    c.movie.add_layer(shape_layer(id + " water", std::move(overlay), t), holder);
    return holder;
}

json paint_of(const json& e) {
    const Colour colour = Colour::from_hex(e.value("colour", std::string("#ffffff")));
    if (e.contains("gradient")) { // top to bottom across the shape's size
        const std::vector<std::string> colours = e.at("gradient").get<std::vector<std::string>>();
        // "alpha" is a percentage here, divided to the 0..1 that gradient stops take. A stroke or
        // fill passes it on as a percentage.
        const double half = e.at("size").at(1).get<double>() / 2, alpha = e.value("alpha", 100.0) / 100;
        return gradient_fill({{0, Colour::from_hex(colours.at(0)), alpha}, {1, Colour::from_hex(colours.at(1)), alpha}},
                             {0, -half}, {0, half});
    }
    if (e.contains("stroke")) {
        json paint = stroke(colour, e.at("stroke").get<double>(), e.value("alpha", 100.0));
        if (e.contains("dash")) // [dash, gap] in pixels
            add_dashes(paint, e.at("dash").at(0).get<double>(), e.at("dash").at(1).get<double>());
        return paint;
    }
    return fill(colour, e.value("alpha", 100.0));
}

json geometry_of(const json& e) {
    const std::string shape = e.at("shape").get<std::string>();
    const std::vector<double> size = e.at("size").get<std::vector<double>>();
    const std::vector<double> at = e.value("at", std::vector<double>{0, 0}); // offset from the layer's origin
    if (shape == "circle" || shape == "ring")
        return ellipse_shape(size.at(0), size.at(1), at.at(0), at.at(1));
    if (shape == "rect")
        return rect_shape(size.at(0), size.at(1), e.value("radius", 0.0), at.at(0), at.at(1));
    if (shape == "polygon") {
        BezierContour outline;
        for (const json& point : e.at("points"))
            outline.add_corner({point.at(0).get<double>() - size.at(0) / 2, point.at(1).get<double>() - size.at(1) / 2});
        return path_shape(outline);
    }
    if (shape == "outline") // a named outline: heart, star, petal, ... (outline_shapes.h)
        return path_shape(named_outline(e.at("outline").get<std::string>(), size.at(0), size.at(1),
                                        {at.at(0), at.at(1)}, e.value("seed", 1)));
    if (shape == "line") {
        // An open horizontal segment as long as the width, centred on the origin. The height is
        // not used.
        BezierContour line;
        line.closed = false;
        line.add_corner({-size.at(0) / 2, 0});
        line.add_corner({size.at(0) / 2, 0});
        return path_shape(line);
    }
    throw std::runtime_error("unknown shape " + shape);
}

int add_shape(ElementContext& c, const json& e) {
    std::vector<json> items = {geometry_of(e)};
    // "trim_span" keeps only that part of the outline (start..end percent); "draw" [from, to]
    // draws it on over those frames.
    const std::vector<double> part = e.value("trim_span", std::vector<double>{0, 100});
    if (e.contains("draw")) {
        const std::vector<double> span = e.at("draw").get<std::vector<double>>();
        // The trim start stays at part[0] while the end grows from part[0] to part[1] between the
        // two frames. Without "trim_span" the outline draws from 0 to 100.
        items.push_back(trim_paths({{0, {part.at(0)}}}, {{span.at(0), {part.at(0)}, Ease::Smooth}, {span.at(1), {part.at(1)}}}));
    } else if (e.contains("trim_span")) {
        // A fixed trim held from frame 0.
        items.push_back(trim_paths({{0, {part.at(0)}}}, {{0, {part.at(1)}}}));
    }
    json paint = paint_of(e);
    if (e.contains("hole")) { // [w, h, dx, dy]: a window left unpainted, where a picture lies over it
        const std::vector<double> hole = e.at("hole").get<std::vector<double>>();
        // The hole goes right after the geometry, so the one paint covers both paths, and even-odd
        // leaves their overlap unpainted.
        items.insert(items.begin() + 1, rect_shape(hole.at(0), hole.at(1), 0, hole.at(2), hole.at(3)));
        paint["r"] = 2; // even-odd
    }
    items.push_back(std::move(paint));
    std::vector<json> shapes = {group(std::move(items))};
    if (e.contains("repeat")) {
        const json& r = e.at("repeat");
        shapes.push_back(repeater(r.at("copies").get<int>(), r.value("step", std::vector<double>{0, 0}),
                                  r.value("rotation", 0.0)));
        // The repeater copies the items before it in its own group, so the shape group and the
        // repeater are wrapped together in an outer group.
        shapes = {group(std::move(shapes))};
    }
    LayerTransform t = motion_of(e);
    t.opacity = opacity_of(e);
    return c.movie.add_layer(shape_layer(e.value("name", std::string("decoration")), std::move(shapes), t), parent_of(c, e));
}

// Letters fade in and rise one after another from `enter`, `stagger` frames apart.
int add_title(ElementContext& c, const json& e) {
    const QRawFont font = c.fonts.font(e.value("font", std::string("serif")), e.value("weight", std::string("regular")),
                                       e.at("size").get<double>());
    const TextOutline text = outline_text(QString::fromStdString(e.at("text").get<std::string>()), font,
                                          e.value("tracking", 0.0));
    const Colour colour = Colour::from_hex(e.value("colour", std::string("#ffffff")));
    const double enter = e.value("enter", 0.0), stagger = e.value("stagger", 3.0);
    const double rise = e.value("rise", 26.0), fade = e.value("fade_frames", 18.0);
    const double cap = font.capHeight();

    std::vector<json> letters;
    for (size_t i = 0; i < text.glyphs.size(); ++i) {
        std::vector<json> items;
        for (const BezierContour& contour : text.glyphs[i].contours)
            items.push_back(path_shape(contour));
        items.push_back(fill(colour, 100, true));
        GroupTransform g;
        if (e.value("letters_enter", true)) {
            // With enter 10 and stagger 3, the letter at index 2 starts at frame 16. It rises 26
            // pixels over 25.2 frames (fade × 1.4) and fades in over 18.
            const double start = enter + stagger * double(i);
            g.position = {{start, {0, rise}, Ease::Out}, {start + fade * 1.4, {0, 0}}};
            g.opacity = {{start, {0}, Ease::Smooth}, {start + fade, {100}}};
        }
        letters.push_back(group(std::move(items), g));
    }
    LayerTransform t = motion_of(e);
    t.anchor = {text.width / 2, -cap / 2}; // the position names the middle of the capitals
    t.opacity = opacity_of(e);
    return c.movie.add_layer(shape_layer("title " + e.at("text").get<std::string>(), std::move(letters), t),
                             parent_of(c, e));
}

int build_element(ElementContext& c, const json& e) {
    const std::string kind = e.at("kind").get<std::string>();
    if (kind == "photo") return add_photo(c, e);
    if (kind == "mirror") return add_mirror(c, e);
    if (kind == "shape") return add_shape(c, e);
    if (kind == "glow") return add_glow(c, e);
    if (kind == "light") return add_light(c, e);
    if (kind == "particles") return add_particles(c, e);
    if (kind == "title") return add_title(c, e);
    if (kind == "vignette") return add_vignette(c, e);
    throw std::runtime_error("unknown element kind " + kind);
}

} // namespace

void add_element(ElementContext& context, const json& element) {
    // The index the element's first layer will get. A builder may add several layers, as the
    // mirror adds three.
    const int first = context.movie.layer_count() + 1;
    // For the mirror this is the holder layer, so followers move with the whole reflection.
    const int anchor = build_element(context, element);
    if (element.contains("id"))
        context.anchors[element.at("id").get<std::string>()] = anchor;
    if (element.contains("frames")) {
        const std::vector<double> span = element.at("frames").get<std::vector<double>>();
        // Every layer added by this element, children included, shows only from span[0] to
        // span[1].
        context.movie.limit_layers(first, span.at(0), span.at(1));
    }
}

// A full-canvas gradient from `top` to `bottom`, centred on the canvas with no parent. It is drawn
// beneath only the layers added after it.
void add_base_wash(Movie& movie, const json& colours) {
    const Colour top = Colour::from_hex(colours.at(0).get<std::string>());
    const Colour bottom = Colour::from_hex(colours.at(1).get<std::string>());
    LayerTransform t;
    t.position = {{0, {kCanvasW / 2, kCanvasH / 2}, Ease::Hold}};
    json shape = group({rect_shape(kCanvasW, kCanvasH, 0),
                        gradient_fill({{0, top, 1}, {1, bottom, 1}}, {0, -kCanvasH / 2}, {0, kCanvasH / 2})});
    movie.add_layer(shape_layer("base", {shape}, t));
}

} // namespace velmora::databuild
