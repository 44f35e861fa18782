#include "preview/movie_renderer.h"

#include "preview/movie_fixture.h"
#include "support/test_support.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <rlottie.h>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

const QColor kGreen(30, 200, 60);

// The fixture movie with a background that grows 100 -> 108 % over the movie and a half
// transparent slot picture moving over it, under the still white mark: the background and the
// still top are drawn apart, and blended. A fixed mask (left unapplied: the layer does not say
// "hasMask") keeps the picture with rlottie; pictures laid apart have tests of their own.
TemplateMovie drifting_movie(test::TempFolder& folder) {
    Json root = Json::parse(test::movie_json().toStdString());
    for (Json& layer : root["layers"]) {
        const std::string name = layer.value("nm", std::string());
        if (name == TemplateMovie::kBackgroundLayer)
            layer["ks"]["s"] = {{"a", 1},
                                {"k", Json::array({Json{{"t", 0}, {"s", {100, 100, 100}}, {"e", {108, 108, 100}},
                                                        {"i", {{"x", {1}}, {"y", {1}}}},
                                                        {"o", {{"x", {0}}, {"y", {0}}}}},
                                                   Json{{"t", 49}, {"s", {108, 108, 100}}}})}};
        if (name == "photo_1") {
            layer["ks"]["o"] = {{"a", 0}, {"k", 50}};
            layer["masksProperties"] = Json::array({test::rectangle_mask(QRectF(0, 0, 960, 540))});
            layer["ks"]["p"] = {{"a", 1},
                                {"k", Json::array({Json{{"t", 0}, {"s", {480, 270, 0}}, {"e", {700, 400, 0}},
                                                        {"i", {{"x", {1}}, {"y", {1}}}},
                                                        {"o", {{"x", {0}}, {"y", {0}}}}},
                                                   Json{{"t", 49}, {"s", {700, 400, 0}}}})}};
        }
    }
    folder.write("picture_1.jpg", test::two_tone_jpeg({960, 540}, Qt::red, Qt::yellow));
    folder.write("wj_y_l_b_j.jpg", test::two_tone_jpeg({1920, 1080}, kGreen, Qt::darkCyan));
    return TemplateMovie::read(folder.write("movie.rar", QByteArray::fromStdString(root.dump())));
}

// A movie without a background picture: a still colour wash from the top to the bottom of the
// canvas (which rlottie draws at alpha 254) under a square moving across it.
TemplateMovie washed_movie(test::TempFolder& folder) {
    const auto still = [](Json value) { return Json{{"a", 0}, {"k", std::move(value)}}; };
    const auto shape_layer = [&](int index, const char* name, Json transform, Json shapes) {
        return Json{{"ddd", 0}, {"ind", index}, {"ty", 4}, {"nm", name}, {"sr", 1}, {"ks", std::move(transform)},
                    {"ao", 0}, {"shapes", std::move(shapes)}, {"ip", 0}, {"op", 50}, {"st", 0}, {"bm", 0}};
    };
    const auto transform = [&](Json position) {
        return Json{{"o", still(100)}, {"r", still(0)}, {"p", std::move(position)}, {"a", still({0, 0, 0})},
                    {"s", still({100, 100, 100})}};
    };
    const Json wash_rect{{"ty", "rc"}, {"d", 1}, {"s", still({1920, 1080})}, {"p", still({960, 540})}, {"r", still(0)}};
    const Json stops = still({0, 0.1, 0.1, 0.2, 1, 0.5, 0.3, 0.4});   // two opaque colours
    const Json wash_fill{{"ty", "gf"}, {"t", 1}, {"o", still(100)}, {"r", 1}, {"s", still({0, 0})},
                         {"e", still({0, 1080})}, {"g", {{"p", 2}, {"k", stops}}}};
    const Json square{{"ty", "rc"}, {"d", 1}, {"s", still({200, 200})}, {"p", still({0, 0})}, {"r", still(0)}};
    const Json red{{"ty", "fl"}, {"c", still({1, 0, 0, 1})}, {"o", still(100)}, {"r", 1}};
    const Json crossing = transform(test::moving({300, 500, 0}, {1600, 500, 0}));
    const Json root{{"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", 50}, {"w", 1920}, {"h", 1080}, {"ddd", 0},
                    {"assets", Json::array()},
                    {"layers", Json::array({shape_layer(1, "square", crossing, Json::array({square, red})),
                                            shape_layer(2, "wash", transform(still({0, 0, 0})),
                                                        Json::array({wash_rect, wash_fill}))})}};
    return TemplateMovie::read(folder.write("movie.rar", QByteArray::fromStdString(root.dump())));
}

// What rlottie alone makes of the whole movie.
QImage whole_movie_frame(const TemplateMovie& movie, int frame, QSize size, int background_opacity_percent = 100) {
    auto animation = rlottie::Animation::loadFromData(movie.lottie_json(background_opacity_percent), std::string(),
                                                      std::string(), false);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), size_t(size.width()),
                             size_t(size.height()), size_t(image.bytesPerLine()));
    animation->renderSync(size_t(frame), surface);
    return image;
}

int largest_difference(const QImage& a, const QImage& b, QRect area = {}) {
    if (area.isNull())
        area = a.rect();
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

TEST(MovieRenderer, PartsDrawnApartMatchTheWholeMovie) {
    test::TempFolder folder;
    const TemplateMovie movie = drifting_movie(folder);
    const MovieRenderer renderer(movie, 100);
    ASSERT_TRUE(renderer.draws_background_apart());
    ASSERT_TRUE(renderer.draws_still_top_apart());
    for (const QSize size : {QSize(800, 450), QSize(1920, 1080)})
        for (const int frame : {0, 24, 49}) {
            const QImage apart = renderer.render(frame, size);
            ASSERT_EQ(apart.size(), size);
            EXPECT_EQ(apart.format(), QImage::Format_RGB32) << "the background covers the frame: it is opaque";
            EXPECT_LE(largest_difference(apart, whole_movie_frame(movie, frame, size)), 3)
                << "frame " << frame << " at " << size.width() << " x " << size.height();
        }
}

TEST(MovieRenderer, AHostOfAnotherAspectKeepsTransparentMargins) {
    test::TempFolder folder;
    const TemplateMovie movie = drifting_movie(folder);
    const MovieRenderer renderer(movie, 100);
    const QImage frame = renderer.render(0, {400, 400});
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(frame.pixel(200, 5), 0u) << "the margin above the canvas";
    EXPECT_EQ(frame.pixel(200, 395), 0u) << "the margin below it";
    EXPECT_EQ(qAlpha(frame.pixel(5, 200)), 255) << "the canvas itself";
    // The canvas's edge rows may fall a row apart where the centring leaves half a pixel.
    EXPECT_LE(largest_difference(frame, whole_movie_frame(movie, 0, {400, 400}), QRect(0, 92, 400, 216)), 3);
}

// Shown through, the background is rendered with the scene over the backdrop, which never
// changes and is rendered once.
TEST(MovieRenderer, ABackgroundThatShowsThroughIsRenderedWithTheMovie) {
    test::TempFolder folder;
    const TemplateMovie movie = drifting_movie(folder);
    const MovieRenderer renderer(movie, 60);
    EXPECT_FALSE(renderer.draws_background_apart());
    EXPECT_TRUE(renderer.draws_still_bottom_apart());
    for (const int frame : {0, 49}) {
        const QImage apart = renderer.render(frame, {960, 540});
        EXPECT_EQ(apart.format(), QImage::Format_RGB32) << "the backdrop covers the frame";
        EXPECT_LE(largest_difference(apart, whole_movie_frame(movie, frame, {960, 540}, 60)), 3) << frame;
    }
}

// A frame starts from the still bottom layers; the wash rlottie leaves a shade short of opaque is
// taken as opaque, as every frame is laid over black in the end.
TEST(MovieRenderer, StillBottomLayersAreRenderedOnceAndEachFrameStartsFromThem) {
    test::TempFolder folder;
    const TemplateMovie movie = washed_movie(folder);
    const MovieRenderer renderer(movie, 100);
    ASSERT_TRUE(renderer.draws_still_bottom_apart());
    for (const QSize size : {QSize(640, 360), QSize(1920, 1080)})
        for (const int frame : {0, 25, 49}) {
            const QImage apart = renderer.render(frame, size);
            const QImage whole = whole_movie_frame(movie, frame, size);
            EXPECT_EQ(apart.format(), QImage::Format_RGB32);
            QImage whole_over_black(size, QImage::Format_RGB32);
            whole_over_black.fill(Qt::black);
            QPainter(&whole_over_black).drawImage(0, 0, whole);
            EXPECT_LE(largest_difference(apart, whole_over_black), 2) << "frame " << frame << " at " << size.width();
        }
    // In a host of another aspect, the margins stay clear and the frame is not taken as opaque.
    const QImage square = renderer.render(25, {400, 400});
    EXPECT_EQ(square.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(square.pixel(200, 5), 0u);
    EXPECT_GE(qAlpha(square.pixel(5, 200)), 254);
    EXPECT_LE(largest_difference(square, whole_movie_frame(movie, 25, {400, 400}), QRect(0, 92, 400, 216)), 3);
}

} // namespace
} // namespace velmora
