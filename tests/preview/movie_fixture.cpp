/*
 * Builds Lottie-format movie JSON in memory for preview tests, plus picture bytes and pixel
 * checks. movie_json assembles a 1920x1080, 25 fps movie of four layers: a white mark, the photo
 * at kSlotRect, a full-canvas background image whose opacity may fade, and a solid backdrop, with
 * markers from the options. The other builders make animated values, rectangle fills, ring shadows
 * and masks for tests to splice into their own layers. colour_at and expect_colour map canvas
 * coordinates onto a frame of any size before comparing.
 */
#include "preview/movie_fixture.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::test {
namespace {

using Json = nlohmann::ordered_json;

// A non-animated Lottie property: flag a is 0 and the value sits under k.
Json still(Json value) {
    return Json{{"a", 0}, {"k", std::move(value)}};
}

// With the anchor at the origin and 100% scale, the layer's origin lands exactly at position.
Json transform_at(QPoint position, Json opacity) {
    return Json{{"o", std::move(opacity)},
                {"r", still(0)},
                {"p", still({position.x(), position.y(), 0})},
                {"a", still({0, 0, 0})},
                {"s", still({100, 100, 100})}};
}

// Every layer lives from frame 0 to frames; type follows Lottie (1 solid, 2 image, 4 shape).
Json layer(int index, int type, const char* name, Json transform, int frames) {
    return Json{{"ddd", 0}, {"ind", index}, {"ty", type}, {"nm", name}, {"sr", 1},
                {"ks", std::move(transform)}, {"ao", 0}, {"ip", 0}, {"op", frames},
                {"st", 0}, {"bm", 0}};
}

Json image_layer(int index, const char* name, const char* asset, QPoint at, Json opacity, int frames) {
    Json result = layer(index, 2, name, transform_at(at, std::move(opacity)), frames);
    result["refId"] = asset;
    return result;
}

// "ty" first in each shape item, as every exporter writes it.
Json mark_layer(int frames) {
    const QPointF centre = QRectF(kMarkRect).center();
    Json rect{{"ty", "rc"}, {"d", 1}, {"s", still({kMarkRect.width(), kMarkRect.height()})},
              {"p", still({centre.x(), centre.y()})}, {"r", still(0)}, {"nm", "mark"}};
    Json fill{{"ty", "fl"}, {"c", still({1, 1, 1, 1})}, {"o", still(100)}, {"r", 1}, {"nm", "white"}};
    // Index 1 and first in the layer list, so the mark is drawn above the other layers.
    Json result = layer(1, 4, "mark", transform_at({0, 0}, still(100)), frames);
    result["shapes"] = Json::array({rect, fill});
    return result;
}

Json backdrop_layer(int frames) {
    Json result = layer(4, 1, "backdrop", transform_at({0, 0}, still(100)), frames);
    // The solid's colour as a hex name, sized to the whole canvas.
    result["sc"] = kBackdrop.name().toStdString();
    result["sw"] = 1920;
    result["sh"] = 1080;
    return result;
}

// Two keyframes with linear tangents: 100% at frame 0 falling to 0% at frame 10, then held.
Json background_opacity(const MovieOptions& options) {
    if (!options.background_fades_itself)
        return still(100);
    return Json{{"a", 1},
                {"k", Json::array({Json{{"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}},
                                        {"t", 0}, {"s", {100}}, {"e", {0}}},
                                   Json{{"t", 10}, {"s", {0}}}})}};
}

Json picture_asset(const char* id, QSize size, const char* file) {
    return Json{{"id", id}, {"w", size.width()}, {"h", size.height()}, {"u", ""}, {"p", file}, {"e", 0}};
}

QByteArray jpeg_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

} // namespace

// Every marker sits at time 0 with zero duration, carrying only its comment.
QByteArray movie_json(const MovieOptions& options) {
    Json markers = Json::array();
    for (const std::string& comment : options.marker_comments)
        markers.push_back(Json{{"tm", 0}, {"cm", comment}, {"dr", 0}});
    const Json movie{
        {"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", options.frames}, {"w", 1920}, {"h", 1080},
        {"nm", "fixture"}, {"ddd", 0},
        {"assets", Json::array({picture_asset("picture_1", kSlotRect.size(), "picture_1.jpg"),
                                picture_asset("background", {1920, 1080}, "wj_y_l_b_j.jpg")})},
        {"layers", Json::array({mark_layer(options.frames),
                                image_layer(2, "photo_1", "picture_1", kSlotRect.topLeft(), still(100), options.frames),
                                image_layer(3, "wj_y_l_b_j", "background", {0, 0}, background_opacity(options), options.frames),
                                backdrop_layer(options.frames)})},
        {"markers", markers}};
    // ordered_json keeps keys in the order written, which is how "ty" stays first in each shape
    // item.
    return QByteArray::fromStdString(movie.dump());
}

// Linear from `from` at frame 0 to `to` at frame 49 and held there: 50 frames, two seconds at 25
// fps.
Json moving(Json from, Json to) {
    return {{"a", 1},
            {"k", Json::array({Json{{"t", 0}, {"s", std::move(from)}, {"e", to},
                                    {"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}}},
                               Json{{"t", 49}, {"s", to}}})}};
}

// The colour's alpha goes into the fill opacity as a percent while the fill colour itself stays
// opaque: alpha 0.5 gives o of 50.
Json rectangle_shapes(QRectF rect, QColor colour) {
    Json shape{{"ty", "rc"}, {"d", 1}, {"s", still({rect.width(), rect.height()})},
               {"p", still({rect.center().x(), rect.center().y()})}, {"r", still(0)}};
    Json fill{{"ty", "fl"}, {"c", still({colour.redF(), colour.greenF(), colour.blueF(), 1})},
              {"o", still(colour.alphaF() * 100)}, {"r", 1}};
    return Json::array({shape, fill});
}

// Rings are emitted outermost first, each 6 px wider per step on every side. With 3 rings, the
// first group spans the card grown by 18 px, and overlap makes the shadow darkest next to the
// card.
Json soft_shadow_shapes(QRectF card, int rings, double opacity_percent) {
    Json groups = Json::array();
    for (int ring = rings; ring >= 1; --ring) {
        QColor black(Qt::black);
        black.setAlphaF(opacity_percent / 100);
        Json items = rectangle_shapes(card.adjusted(-6 * ring, -6 * ring, 6 * ring, 6 * ring), black);
        items.push_back(Json{{"ty", "tr"}, {"p", still({0, 0})}, {"a", still({0, 0})}, {"s", still({100, 100})},
                             {"r", still(0)}, {"o", still(100)}});
        groups.push_back(Json{{"ty", "gr"}, {"it", items}, {"nm", "ring"}});
    }
    return groups;
}

// A rectangular mask in add mode. With opens_by above 0 it grows from a 1 px sliver at the left
// edge to the full rectangle by frame opens_by.
Json rectangle_mask(QRectF to, int opens_by) {
    const auto outline = [](QRectF r) {
        const Json corners = Json::array({{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
        // Zero tangents keep every edge a straight line between the corners.
        const Json straight = Json::array({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
        return Json{{"i", straight}, {"o", straight}, {"v", corners}, {"c", true}};
    };
    Json path = still(outline(to));
    if (opens_by > 0) {
        const QRectF sliver(to.topLeft(), QSizeF(1, to.height()));
        path = {{"a", 1},
                {"k", Json::array({Json{{"t", 0}, {"s", Json::array({outline(sliver)})}, {"e", Json::array({outline(to)})},
                                        {"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}}},
                                   Json{{"t", opens_by}, {"s", Json::array({outline(to)})}}})}};
    }
    return Json{{"inv", false}, {"mode", "a"}, {"pt", path}, {"o", still(100)}, {"x", still(0)}, {"nm", "mask"}};
}

// The right colour starts at width / 2, so an odd width gives it the extra column: 101 splits into
// 50 left and 51 right.
QByteArray two_tone_jpeg(QSize size, QColor left, QColor right) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    return jpeg_of(image);
}

QByteArray plain_jpeg(QSize size, QColor colour) {
    return two_tone_jpeg(size, colour, colour);
}

QColor colour_at(const QImage& frame, QPointF canvas_point) {
    // Scales canvas coordinates to the frame and truncates: canvas (960, 540) on a 480x270 frame
    // reads pixel (240, 135).
    const int x = static_cast<int>(canvas_point.x() * frame.width() / 1920);
    const int y = static_cast<int>(canvas_point.y() * frame.height() / 1080);
    return frame.pixelColor(x, y);
}

void expect_colour(const QImage& frame, QPointF canvas_point, QColor expected, int tolerance) {
    const QColor actual = colour_at(frame, canvas_point);
    const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    // Alpha must be at least 250, so a nearly transparent pixel fails even when its colour is
    // within tolerance.
    EXPECT_TRUE(actual.alpha() >= 250 && near(actual.red(), expected.red())
                && near(actual.green(), expected.green()) && near(actual.blue(), expected.blue()))
        << "at canvas (" << canvas_point.x() << ", " << canvas_point.y() << ") of a "
        << frame.width() << "x" << frame.height() << " frame: expected "
        << expected.name().toStdString() << ", got " << actual.name(QColor::HexArgb).toStdString();
}

} // namespace velmora::test
