/*
 * Tests SceneCanvas, which draws one frame of an rlottie animation into an image and is also
 * handed the render tree rlottie builds for that frame. The helpers build small Lottie documents
 * from JSON pieces: shape and picture layers, rectangles, fills, strokes, gradients and transforms
 * whose properties can be held or keyframed. Each document also carries an embedded PNG asset.
 * Every frame the canvas returns is compared pixel for pixel with a fresh render of the same JSON.
 * canvas.spared() is checked against the number of frames after the first that stay as they were.
 */
#include "preview/scene_canvas.h"

#include "preview/embedded_picture.h"
#include "preview/rlottie_frames.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <rlottie.h>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// Used both as the document's "w"/"h" and as the size of every rendered image, so canvas and
// reference always match in size.
const QSize kSize(200, 150);
// Lottie keyframe easing with the out tangent at (0,0) and the in tangent at (1,1), which makes
// the move between two keyframes linear.
const Json kEase = {{"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}}};

// An unanimated Lottie property ("a": 0): the value in "k" holds on every frame.
Json still(Json value) {
    return {{"a", 0}, {"k", std::move(value)}};
}

// Holds `from` over frames 0 .. 10, moves to `to` over 10 .. 20 and holds it from there on.
Json held_then_moved(const Json& from, const Json& to) {
    // The first keyframe starts and ends at `from`, so frames 0 to 10 hold it. The second goes
    // from `from` to `to` over 10 to 20. The last keyframe only gives a start value, so `to` holds
    // from 20 on. With the linear easing, a position going from 60 to 100 is 76 at frame 14.
    Json first{{"t", 0}, {"s", from}, {"e", from}}, second{{"t", 10}, {"s", from}, {"e", to}};
    // Only the two keyframes that are followed by another one get easing; the closing keyframe has
    // nothing to ease toward.
    first.update(kEase);
    second.update(kEase);
    return {{"a", 1}, {"k", Json::array({first, second, Json{{"t", 20}, {"s", to}}})}};
}

// By default the layer sits at (60, 40) with full opacity, no rotation, its anchor at the origin
// and 100% scale. Either the position or the opacity can be swapped for a keyframed property.
Json transform(Json position = still({60, 40, 0}), Json opacity = still(100)) {
    return {{"o", std::move(opacity)}, {"r", still(0)}, {"p", std::move(position)}, {"a", still({0, 0, 0})},
            {"s", still({100, 100, 100})}};
}

Json rectangle(Json size = still({80, 60})) {
    return {{"ty", "rc"}, {"d", 1}, {"s", std::move(size)}, {"p", still({40, 30})}, {"r", still(0)}, {"nm", "box"}};
}

// Lottie colours are RGBA in 0..1. "r": 1 selects the non-zero fill rule.
Json fill(Json colour = still({0.8, 0.2, 0.1, 1})) {
    return {{"ty", "fl"}, {"c", std::move(colour)}, {"o", still(100)}, {"r", 1}, {"nm", "fill"}};
}

// A black stroke with round caps ("lc": 2), round joins ("lj": 2) and a miter limit of 4.
// Keyframing `width` makes the outline thicken.
Json stroke(Json width = still(4)) {
    return {{"ty", "st"}, {"c", still({0, 0, 0, 1})}, {"o", still(100)}, {"w", std::move(width)},
            {"lc", 2}, {"lj", 2}, {"ml", 4}, {"nm", "stroke"}};
}

// A linear gradient ("t": 1) with two colour stops ("p": 2) running from (0, 0) to `end`. Moving
// `end` from (80, 0) to (0, 60) turns its direction.
Json gradient(Json end = still({80, 0})) {
    return {{"ty", "gf"}, {"o", still(100)}, {"r", 1}, {"t", 1}, {"s", still({0, 0})}, {"e", std::move(end)},
            {"g", {{"p", 2}, {"k", still({0, 0, 0.5, 1, 1, 1, 1, 0})}}}, {"nm", "gradient"}};
}

// Lottie layer type 4 is a shape layer. The layer shows from "ip" 0 up to "op" `out`. The default
// of 30 matches the movie's out point, so the layer shows for the whole movie. The name is taken
// from `index`, so every layer is told apart.
Json shape_layer(int index, Json shapes, Json ks = transform(), int out = 30) {
    return {{"ddd", 0}, {"ind", index}, {"ty", 4}, {"nm", "shape" + std::to_string(index)}, {"sr", 1},
            {"ks", std::move(ks)}, {"ao", 0}, {"shapes", std::move(shapes)}, {"ip", 0}, {"op", out}, {"st", 0}, {"bm", 0}};
}

// Layer type 2 is an image layer drawing the asset with id "picture". Index 9 keeps it apart from
// the shape layers' indices.
Json picture_layer(Json position) {
    return {{"ddd", 0}, {"ind", 9}, {"ty", 2}, {"nm", "picture"}, {"refId", "picture"}, {"sr", 1},
            {"ks", transform(std::move(position))}, {"ao", 0}, {"ip", 0}, {"op", 30}, {"st", 0}, {"bm", 0}};
}

// Builds a 30-frame, 25 fps document at kSize whose only asset is a 40 x 30 dark green PNG. The
// asset is present even when no layer refers to it.
std::string movie(Json layers) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The PNG bytes become the URI stored in "p". "e": 1 marks the asset as embedded, which is why
    // the folder in "u" is left empty.
    const QByteArray uri = embedded_picture(png, picture.size());
    Json asset{{"id", "picture"}, {"w", 40}, {"h", 30}, {"u", ""}, {"p", uri.toStdString()}, {"e", 1}};
    return Json{{"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", 30}, {"w", kSize.width()}, {"h", kSize.height()},
                {"nm", "canvas"}, {"ddd", 0}, {"assets", Json::array({asset})}, {"layers", std::move(layers)}}
        .dump();
}

// Parses the JSON anew on every call, so the reference image never draws on anything kept from an
// earlier frame.
QImage rendered_afresh(const std::string& json, int frame) {
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    render_animation(*animation_from_json(json), frame, image);
    return image;
}

// Frames asked for in this order: holds before and after the move, and a jump back.
const int kFrames[] = {0, 3, 9, 10, 14, 20, 25, 29, 5};

// Whatever changes between frames, each frame shows exactly what rlottie draws of it afresh,
// and the canvas is drawn again only when something did change.
TEST(SceneCanvas, AFrameIsDrawnAgainExactlyWhenSomethingOnItChanged) {
    // Only the fill colour is keyframed here; the rectangle stays where it is.
    const Json moving_fill = Json::array({rectangle(), fill(held_then_moved({0.8, 0.2, 0.1, 1}, {0.1, 0.2, 0.8, 1}))});
    const struct {
        const char* what;
        Json layers;
        // Worked through for "a layer moves": 3, 9 and 10 match the frame before them. 14 and 20
        // differ, and 25 and 29 match 20. The jump back to 5 differs from 29. That leaves 3 + 2 =
        // 5 spared.
        int spared;   // of the kFrames after the first
    } cases[] = {
        // 3, 9, 10 hold the first pose, 25, 29 the last one; 14, 20 and 5 differ from the one before.
        {"a layer moves", Json::array({shape_layer(1, Json::array({rectangle(), fill()}),
                                                   transform(held_then_moved({60, 40, 0}, {100, 70, 0})))}), 5},
        {"a colour changes", Json::array({shape_layer(1, moving_fill)}), 5},
        {"a layer fades", Json::array({shape_layer(1, Json::array({rectangle(), fill()}),
                                                   transform(still({60, 40, 0}), held_then_moved(100, 30)))}), 5},
        {"an outline grows", Json::array({shape_layer(1, Json::array({rectangle(held_then_moved({80, 60}, {90, 70})), fill()}))}), 5},
        {"a stroke thickens", Json::array({shape_layer(1, Json::array({rectangle(), stroke(held_then_moved(4, 9))}))}), 5},
        {"a gradient turns", Json::array({shape_layer(1, Json::array({rectangle(), gradient(held_then_moved({80, 0}, {0, 60}))}))}), 5},
        {"a picture moves", Json::array({picture_layer(held_then_moved({20, 20, 0}, {90, 60, 0}))}), 5},
        // Over a still layer, another shows up to frame 15: 3, 9, 10, 14 and 25, 29 hold.
        {"a layer ends", Json::array({shape_layer(1, Json::array({rectangle(), fill()}), transform(), 15),
                                      shape_layer(2, Json::array({rectangle(), stroke()}))}), 6},
        {"nothing moves", Json::array({shape_layer(1, Json::array({rectangle(), fill()}))}), 8},
    };
    // Each case gets a fresh canvas, so nothing carries over from the previous case's animation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string json = movie(c.layers);
        // The canvas draws `drawn`, while the render tree comes from `twin`, a separate parse of
        // the same JSON. The two are distinct objects holding the same animation.
        const auto drawn = animation_from_json(json), twin = animation_from_json(json);
        ASSERT_TRUE(drawn && twin);
        SceneCanvas canvas;
        for (const int frame : kFrames) {
            // The tree for this frame is built at the canvas size, the same size the canvas is
            // asked to draw at.
            const LOTLayerNode* tree = twin->renderTree(size_t(frame), size_t(kSize.width()), size_t(kSize.height()));
            // QImage equality compares every pixel, so any picture the canvas keeps must equal
            // rlottie's fresh render exactly.
            EXPECT_TRUE(canvas.draw(*drawn, frame, tree, kSize) == rendered_afresh(json, frame)) << "frame " << frame;
        }
        // For "a layer ends", layer 1 stops at 15. That leaves 3, 9, 10, 14 holding, 20 changed,
        // 25 and 29 holding, and 5 changed, for 6 spared.
        EXPECT_EQ(canvas.spared(), c.spared);
    }
}

// What the canvas holds is only reused for the same animation at the same size, with a tree.
TEST(SceneCanvas, AnotherAnimationSizeOrNoTreeDrawsAgain) {
    // One still rectangle, so every frame asked for below is frame 0 and nothing on it ever
    // changes.
    const std::string json = movie(Json::array({shape_layer(1, Json::array({rectangle(), fill()}))}));
    // `first` and `second` are separate parses of the same JSON, which lets the canvas be handed a
    // different animation object with identical content.
    const auto first = animation_from_json(json), second = animation_from_json(json), twin = animation_from_json(json);
    // Always builds frame 0's tree from `twin`, at whatever size is asked for.
    const auto tree_at = [&](QSize size) { return twin->renderTree(0, size_t(size.width()), size_t(size.height())); };
    SceneCanvas canvas;
    canvas.draw(*first, 0, tree_at(kSize), kSize);
    // A different animation object at the same size and frame is drawn again, so spared stays at
    // 0.
    canvas.draw(*second, 0, tree_at(kSize), kSize);
    const QSize larger = kSize * 2;
    // Doubling the size from 200 x 150 to 400 x 300 draws anew at the new size.
    EXPECT_EQ(canvas.draw(*second, 0, tree_at(larger), larger).size(), larger);
    // Without a tree, the canvas draws again both times.
    canvas.draw(*second, 0, nullptr, larger);
    canvas.draw(*second, 0, nullptr, larger);
    EXPECT_EQ(canvas.spared(), 0);
    // The first draw after the tree-less ones is drawn afresh. The second repeats the same
    // animation, size and frame with a tree, so only it is spared, giving 1.
    canvas.draw(*second, 0, tree_at(larger), larger);
    canvas.draw(*second, 0, tree_at(larger), larger);
    EXPECT_EQ(canvas.spared(), 1);
}

} // namespace
} // namespace velmora
