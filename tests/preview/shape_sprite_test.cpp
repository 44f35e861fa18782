/*
 * Tests ShapeSprite on one-layer movies whose layer sits at rest. ShapeSprite decides whether a
 * layer's shapes are worth drawing once into a picture, judged by how often rlottie would fill the
 * same pixels again. It also draws them into a premultiplied image, kept for each scale, together
 * with a transform from the image's pixels back to the layer's own coordinates. Text that does not
 * parse is refused by both entry points.
 */
#include "preview/shape_sprite.h"

#include "preview/movie_fixture.h"

#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// A movie of one shape layer at rest (no transform), as TemplateMovie hands it out.
std::string layer_at_rest(Json shapes) {
    // An unanimated Lottie property whose value holds on every frame.
    const auto still = [](Json value) { return Json{{"a", 0}, {"k", std::move(value)}}; };
    // Position and anchor at zero and 100% scale make layer coordinates equal canvas coordinates.
    // Shapes at negative coordinates therefore lie off the canvas to the left and above.
    const Json layer{{"ddd", 0}, {"ind", 1}, {"ty", 4}, {"nm", "shapes"}, {"sr", 1},
                     {"ks", {{"o", still(100)}, {"r", still(0)}, {"p", still({0, 0, 0})}, {"a", still({0, 0, 0})},
                             {"s", still({100, 100, 100})}}},
                     {"ao", 0}, {"shapes", std::move(shapes)}, {"ip", 0}, {"op", 50}, {"st", 0}, {"bm", 0}};
    // A 1920 x 1080 canvas of 50 frames with no assets, so the layer's shapes are all that can be
    // drawn.
    const Json movie{{"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", 50}, {"w", 1920}, {"h", 1080},
                     {"ddd", 0}, {"assets", Json::array()}, {"layers", Json::array({layer})}};
    return movie.dump();
}

TEST(ShapeSprite, DrawingOnceOnlyPaysWhereRlottieFillsThePixelsOverAndOver) {
    // Two white 100 x 100 squares 100 apart, so no pixel is covered by both.
    Json side_by_side = test::rectangle_shapes(QRectF(0, 0, 100, 100), Qt::white);
    for (const Json& item : test::rectangle_shapes(QRectF(200, 0, 100, 100), Qt::white))
        side_by_side.push_back(item);
    const struct {
        const char* name;
        Json shapes;
        bool pays;
    } cases[] = {
        {"a soft shadow's stacked rings", test::soft_shadow_shapes(QRectF(-200, -100, 400, 200)), true},
        {"two rings only", test::soft_shadow_shapes(QRectF(-200, -100, 400, 200), 2), false},
        {"a card's mat", test::rectangle_shapes(QRectF(-200, -100, 400, 200), Qt::white), false},
        {"shapes side by side", side_by_side, false},
        {"nothing", Json::array(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeSprite::pays_to_draw_apart(layer_at_rest(c.shapes)), c.pays) << c.name;
    // Text that is not JSON answers false instead of throwing.
    EXPECT_FALSE(ShapeSprite::pays_to_draw_apart("{ not a movie")) << "refused";
}

// A red rectangle around a point left of and above the layer's origin: the drawing holds it
// where its own coordinates say, at each scale of the frames.
TEST(ShapeSprite, TheDrawingLiesWhereTheLayersOwnCoordinatesSay) {
    // The rectangle spans x -150..-50 and y -80..-20, entirely left of and above the layer's
    // origin.
    const QRectF rect(-150, -80, 100, 60);
    const std::unique_ptr<ShapeSprite> sprite = ShapeSprite::load(layer_at_rest(test::rectangle_shapes(rect, Qt::red)));
    ASSERT_TRUE(sprite);
    // 800 / 1920 (about 0.417) is the ratio of an 800-wide preview to the 1920-wide movie.
    for (const double scale : {1.0, 800.0 / 1920}) {
        SCOPED_TRACE(scale);
        const ShapeSprite::Drawing& drawing = sprite->drawn_at(scale);
        ASSERT_EQ(drawing.pixels.format(), QImage::Format_ARGB32_Premultiplied);
        // At the smaller scale the rectangle is about 41.7 x 25 pixels. The tolerance of 6 leaves
        // room for the antialiased edge.
        EXPECT_NEAR(drawing.pixels.width(), rect.width() * scale, 6) << "the rectangle and its edge, no more";
        EXPECT_NEAR(drawing.pixels.height(), rect.height() * scale, 6);
        // to_layer maps image pixels to layer coordinates, so its inverse finds the pixel for a
        // layer point.
        const QTransform to_pixels = drawing.to_layer.inverted();
        const auto at = [&](QPointF layer_point) { return drawing.pixels.pixelColor(to_pixels.map(layer_point).toPoint()); };
        EXPECT_EQ(at(rect.center()), QColor(Qt::red));
        EXPECT_EQ(at(rect.topLeft() + QPointF(3, 3)), QColor(Qt::red));
        EXPECT_EQ(at(rect.bottomRight() - QPointF(3, 3)), QColor(Qt::red));
        // The drawing's own corner lies just outside the rectangle.
        EXPECT_EQ(drawing.pixels.pixelColor(0, 0).alpha(), 0);
        EXPECT_LT(drawing.to_layer.map(QPointF(0, 0)).x(), rect.left());
        // The lower bound allows 5 pixels of margin in layer units: 5 at scale 1 and 12 at scale
        // 0.417.
        EXPECT_GT(drawing.to_layer.map(QPointF(0, 0)).x(), rect.left() - 5 / scale);
    }
    // The same address on both calls shows the drawing for a given scale is kept and handed back
    // by reference.
    EXPECT_EQ(&sprite->drawn_at(1.0), &sprite->drawn_at(1.0));
}

// A layer with no shapes still yields an image, one transparent pixel rather than an empty QImage.
TEST(ShapeSprite, ALayerThatDrawsNothingGivesOneClearPixel) {
    const std::unique_ptr<ShapeSprite> sprite = ShapeSprite::load(layer_at_rest(Json::array()));
    ASSERT_TRUE(sprite);
    const QImage& pixels = sprite->drawn_at(1.0).pixels;
    EXPECT_EQ(pixels.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    EXPECT_FALSE(ShapeSprite::load("{ not a movie"));
}

} // namespace
} // namespace velmora
