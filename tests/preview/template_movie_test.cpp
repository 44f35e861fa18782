/*
 * Tests TemplateMovie, which reads a movie file of Lottie JSON together with the pictures in its
 * folder. It rewrites the movie for rlottie at a given background opacity. The tests' own comments
 * treat 100 as fully opaque and 60 as showing through. lottie_json drops layers hidden beneath a
 * background that covers the whole canvas on every frame. parts splits the layers into several
 * documents: a covering background, unchanging layers on top and at the bottom, the scene that
 * changes from frame to frame, and pictures that can be drawn apart. A probe document tracks where
 * those pictures move. The fixture's layers, listed top first, are mark, photo_1, the background
 * layer and backdrop. That is why the "parent" values 1, 3 and 4 below refer to mark, the
 * background and backdrop.
 */
#include "preview/template_movie.h"

#include "preview/movie_fixture.h"
#include "support/test_support.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// The names of the layers rlottie is given for a fully opaque background.
std::vector<std::string> drawn_layers(const TemplateMovie& movie) {
    // Lottie lists layers from top to bottom, so the names come out in the same order. A layer
    // without "nm" gives an empty name.
    std::vector<std::string> names;
    const Json root = Json::parse(movie.lottie_json(100));
    for (const Json& layer : root["layers"])
        names.push_back(layer.value("nm", std::string()));
    return names;
}

bool draws_backdrop(const TemplateMovie& movie) {
    const auto names = drawn_layers(movie);
    return std::find(names.begin(), names.end(), "backdrop") != names.end();
}

// The fixture movie with its background layer changed by `edit`, and its pictures.
class BackgroundCover : public ::testing::Test {
protected:
    // Every call to movie or movie_edited writes its pictures and movie file into this one folder
    // again.
    test::TempFolder folder;

    // With no edit, the fixture's background layer is left as it is.
    TemplateMovie movie(const std::function<void(Json& background)>& edit = {},
                        QSize background_picture = {1920, 1080}) {
        return movie_edited(TemplateMovie::kBackgroundLayer, edit, background_picture);
    }

    // The fixture movie with its layer `name` changed by `edit`.
    TemplateMovie movie_edited(const std::string& name, const std::function<void(Json& layer)>& edit,
                               QSize background_picture = {1920, 1080}) {
        // The edit is applied to every layer whose name matches, and only when an edit was given.
        Json root = Json::parse(test::movie_json().toStdString());
        for (Json& layer : root["layers"])
            if (layer.value("nm", std::string()) == name && edit)
                edit(layer);
        // The slot picture is 960 x 540 red. The background picture defaults to 1920 x 1080, the
        // canvas size, so by default it fills the canvas exactly.
        folder.write("picture_1.jpg", test::plain_jpeg({960, 540}, Qt::red));
        folder.write("wj_y_l_b_j.jpg", test::plain_jpeg(background_picture, Qt::green));
        // The file named ".rar" holds the plain JSON dump; read is given the path it was written
        // to.
        return TemplateMovie::read(folder.write("movie.rar", QByteArray::fromStdString(root.dump())));
    }
};

// An empty string stands for a part that was not produced and gives no names instead of a parse
// error.
std::vector<std::string> layer_names(const std::string& json) {
    std::vector<std::string> names;
    if (json.empty())
        return names;
    const Json root = Json::parse(json);
    for (const Json& layer : root["layers"])
        names.push_back(layer.value("nm", std::string()));
    return names;
}

// At full opacity over a covering background, the backdrop is dropped, which leaves the background
// layer last in the list.
TEST_F(BackgroundCover, LayersUnderAnOpaqueCoveringBackgroundAreLeftOut) {
    const TemplateMovie plain = movie();
    EXPECT_FALSE(draws_backdrop(plain));
    const auto names = drawn_layers(plain);
    EXPECT_EQ(names.back(), TemplateMovie::kBackgroundLayer);
    // With any transparency the backdrop shows through, so it stays.
    EXPECT_NE(plain.lottie_json(60).find("backdrop"), std::string::npos);
}

TEST_F(BackgroundCover, ABackgroundThatMayLeaveAGapKeepsTheLayersUnderIt) {
    // Each edit breaks one condition for covering. A 90% scale leaves a border, and a 40-pixel
    // shift exposes a strip. A 5 degree turn uncovers the corners, and 80% opacity shows what lies
    // under. Starting at frame 10 leaves frames 0 to 9 uncovered, and "hd" hides the layer.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> cases = {
        {"shrinks below the canvas", [](Json& l) { l["ks"]["s"] = {{"a", 0}, {"k", {90, 90, 100}}}; }},
        {"moved off the edge", [](Json& l) { l["ks"]["p"] = {{"a", 0}, {"k", {40, 0, 0}}}; }},
        {"rotated", [](Json& l) { l["ks"]["r"] = {{"a", 0}, {"k", 5}}; }},
        {"not opaque", [](Json& l) { l["ks"]["o"] = {{"a", 0}, {"k", 80}}; }},
        {"starts late", [](Json& l) { l["ip"] = 10; }},
        {"hidden", [](Json& l) { l["hd"] = true; }},
        {"scale keyframes overshooting",
         [](Json& l) {
             // The out tangent's y of -0.4 makes the eased value dip below its start before rising
             // to 110%. For a while the scale is under 100%, which can leave a gap.
             l["ks"]["s"] = {{"a", 1},
                             {"k", Json::array({Json{{"t", 0}, {"s", {100, 100, 100}}, {"e", {110, 110, 100}},
                                                     {"i", {{"x", {0.5}}, {"y", {1.4}}}},
                                                     {"o", {{"x", {0.5}}, {"y", {-0.4}}}}},
                                                Json{{"t", 20}, {"s", {110, 110, 100}}}})}};
         }},
    };
    for (const auto& [name, edit] : cases) {
        EXPECT_TRUE(draws_backdrop(movie(edit))) << name;
        // When the background may leave a gap, no separate background document is made either.
        EXPECT_TRUE(movie(edit).parts(100).background.empty()) << name;
    }
    // A picture of another aspect is fitted with transparent margins.
    EXPECT_TRUE(draws_backdrop(movie({}, {1000, 1000})));
}

// The fixture: a still white mark over a still photo over the covering background.
TEST_F(BackgroundCover, ACoveringBackgroundAndStillTopLayersComeApart) {
    // This is the fixture as it is: everything still and a covering background, so the scene comes
    // out empty.
    const TemplateMovie::Parts parts = movie().parts(100);
    EXPECT_EQ(layer_names(parts.background), std::vector<std::string>{TemplateMovie::kBackgroundLayer});
    EXPECT_EQ(layer_names(parts.still_top), (std::vector<std::string>{"mark", "photo_1"}));
    EXPECT_TRUE(layer_names(parts.scene).empty());
    const Json background = Json::parse(parts.background);
    ASSERT_EQ(background["assets"].size(), 1u);
    // The background document carries only the background picture's asset, under the id
    // "background".
    EXPECT_EQ(background["assets"][0]["id"], "background");
    EXPECT_EQ(background["w"], 1920);
    // The background document has the same canvas width and out point as the scene, so they line
    // up in size and time.
    EXPECT_EQ(background["op"], Json::parse(parts.scene)["op"]);
    EXPECT_TRUE(Json::parse(parts.scene)["assets"].empty()) << "the scene shows no picture";
    EXPECT_EQ(Json::parse(parts.still_top)["assets"].size(), 1u) << "the still top shows the slot picture";

    // Shown through, the background is drawn with the rest; here all of it is still.
    const TemplateMovie::Parts faded = movie().parts(60);
    EXPECT_TRUE(faded.background.empty());
    EXPECT_EQ(layer_names(faded.still_top), (std::vector<std::string>{"mark", "photo_1", "wj_y_l_b_j", "backdrop"}));
}

// Each edit makes photo_1 something other than unchanging. The mark above it stays on top, and the
// photo moves into the scene.
TEST_F(BackgroundCover, OnlyUnchangingTopLayersCountAsStill) {
    const Json at_slot = {480, 270, 0};
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> moving_photo = {
        {"moves", [&](Json& l) { l["ks"]["p"] = test::moving(at_slot, {500, 270, 0}); }},
        {"keyframes without the animated flag", [&](Json& l) { l["ks"]["p"] = test::moving(at_slot, {500, 270, 0}); l["ks"]["p"].erase("a"); }},
        {"fades", [](Json& l) { l["ks"]["o"] = test::moving({100}, {0}); }},
        {"expression", [](Json& l) { l["ks"]["o"]["x"] = "time * 10"; }},
        {"starts late", [](Json& l) { l["ip"] = 5; }},
        {"ends early", [](Json& l) { l["op"] = 30; }},
        {"time remapped", [](Json& l) { l["tm"] = {{"a", 0}, {"k", 0}}; }},
        {"another blend", [](Json& l) { l["bm"] = 3; }},
        {"track matte", [](Json& l) { l["tt"] = 1; }},
    };
    for (const auto& [name, edit] : moving_photo) {
        const TemplateMovie::Parts parts = movie_edited("photo_1", edit).parts(100);
        EXPECT_EQ(layer_names(parts.still_top), std::vector<std::string>{"mark"}) << name;
        EXPECT_EQ(layer_names(parts.scene), std::vector<std::string>{"photo_1"}) << name;
    }
    // A layer that moves another keeps its place for the other's sake, and so does the other.
    const TemplateMovie::Parts parent = movie_edited("photo_1", [](Json& l) { l["parent"] = 1; }).parts(100);
    EXPECT_TRUE(layer_names(parent.still_top).empty());
    EXPECT_EQ(layer_names(parent.scene), (std::vector<std::string>{"mark", "photo_1"}));
    // Parented to the background layer (ind 3), the photo takes the background out of its separate
    // document and into the scene.
    const TemplateMovie::Parts on_background = movie_edited("photo_1", [](Json& l) { l["parent"] = 3; }).parts(100);
    EXPECT_TRUE(on_background.background.empty());
    EXPECT_EQ(layer_names(on_background.scene), (std::vector<std::string>{"photo_1", "wj_y_l_b_j"}));
    // When the top layer moves, nothing under it is still on top.
    const TemplateMovie::Parts moving_mark = movie_edited("mark", [](Json& l) { l["ks"]["o"] = test::moving({100}, {0}); }).parts(100);
    EXPECT_TRUE(moving_mark.still_top.empty());
    EXPECT_EQ(layer_names(moving_mark.scene), (std::vector<std::string>{"mark", "photo_1"}));
}

// Without a covering background, the unchanging layers at the bottom come apart as well.
TEST_F(BackgroundCover, StillBottomLayersComeApartWhenNoBackgroundCovers) {
    // A drifting background cannot count as covering. At 60 it sits in the scene, while the still
    // backdrop under it becomes still_bottom.
    const auto moves = [](Json& l) { l["ks"]["p"] = test::moving({0, 0, 0}, {20, 0, 0}); };
    const TemplateMovie drifting_background = movie(moves);
    const TemplateMovie::Parts faded = drifting_background.parts(60);
    EXPECT_TRUE(faded.background.empty());
    EXPECT_EQ(layer_names(faded.still_top), (std::vector<std::string>{"mark", "photo_1"}));
    EXPECT_EQ(layer_names(faded.scene), std::vector<std::string>{TemplateMovie::kBackgroundLayer});
    EXPECT_EQ(layer_names(faded.still_bottom), std::vector<std::string>{"backdrop"});
    EXPECT_TRUE(Json::parse(faded.still_bottom)["assets"].empty()) << "the backdrop shows no picture";

    // Under a covering background there is nothing at the bottom to take.
    EXPECT_TRUE(movie().parts(100).still_bottom.empty());
    // A bottom layer that changes stays in the scene, and so does one that moves a layer above it.
    const auto still_bottom_of = [&](const std::function<void(Json&)>& edit) {
        return layer_names(movie_edited("backdrop", [&](Json& l) { edit(l); }).parts(60).still_bottom);
    };
    EXPECT_TRUE(still_bottom_of([](Json& l) { l["ks"]["o"] = test::moving({100}, {50}); }).empty());
    EXPECT_TRUE(still_bottom_of([](Json& l) { l["ip"] = 5; }).empty());
    // The drifting background is parented to backdrop (ind 4), so backdrop has to stay in the
    // scene to move it.
    const TemplateMovie parented = movie_edited(TemplateMovie::kBackgroundLayer, [&](Json& l) {
        moves(l);
        l["parent"] = 4;
    });
    EXPECT_TRUE(parented.parts(60).still_bottom.empty());
}

// The photo moves, so it stays in the scene under the still mark.
TEST_F(BackgroundCover, PicturesOfTheSceneThatCanBeLaidApartAreListed) {
    const auto moves = [](Json& l) { l["ks"]["p"] = test::moving({480, 270, 0}, {500, 270, 0}); };
    const TemplateMovie::Parts plain = movie_edited("photo_1", moves).parts(100);
    // One moving photo gives one picture at depth 0. Its file decodes to the slot's size, and the
    // probe holds nothing but that picture's probe layer.
    ASSERT_EQ(plain.pictures.size(), 1u);
    EXPECT_EQ(plain.pictures[0].depth, 0);
    EXPECT_EQ(QImage::fromData(plain.pictures[0].file).size(), test::kSlotRect.size());
    EXPECT_TRUE(layer_names(plain.scene_without_pictures).empty());
    EXPECT_EQ(layer_names(plain.picture_probe), std::vector<std::string>{plain.pictures[0].probe_name});
    EXPECT_EQ(layer_names(plain.scene), std::vector<std::string>{"photo_1"}) << "the whole scene stays for other frames";

    // Parented to the mark, the photo is probed with it, and the mark stays in the scene.
    const TemplateMovie::Parts parented = movie_edited("photo_1", [&](Json& l) { moves(l); l["parent"] = 1; }).parts(100);
    ASSERT_EQ(parented.pictures.size(), 1u);
    EXPECT_EQ(parented.pictures[0].depth, 1);
    EXPECT_EQ(layer_names(parented.scene_without_pictures), std::vector<std::string>{"mark"});
    EXPECT_EQ(parented.scene_without_pictures_depths, std::vector<int>{0});
    EXPECT_EQ(layer_names(parented.picture_probe), (std::vector<std::string>{"mark", parented.pictures[0].probe_name}));

    // A rectangle the size of the photo layer, used as the mask in each case below.
    const QRectF whole(0, 0, 960, 540);
    // Each edit makes the photo's pixels depend on more than its own picture and motion. That
    // keeps rlottie drawing it, so no picture is laid apart.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> kept_in_place = {
        {"fixed mask", [&](Json& l) { l["masksProperties"] = Json::array({test::rectangle_mask(whole)}); }},
        {"inverted reveal",
         [&](Json& l) {
             l["masksProperties"] = Json::array({test::rectangle_mask(whole, 20)});
             l["masksProperties"][0]["inv"] = true;
         }},
        {"subtracting reveal",
         [&](Json& l) {
             l["masksProperties"] = Json::array({test::rectangle_mask(whole, 20)});
             l["masksProperties"][0]["mode"] = "s";
         }},
        {"track matte", [](Json& l) { l["tt"] = 1; }},
        {"another blend", [](Json& l) { l["bm"] = 3; }},
        {"time remapped", [](Json& l) { l["tm"] = {{"a", 0}, {"k", 0}}; }},
    };
    for (const auto& [name, edit] : kept_in_place) {
        const auto& apply_edit = edit; // clang before 16 cannot capture a structured binding
        const TemplateMovie::Parts parts = movie_edited("photo_1", [&](Json& l) { moves(l); apply_edit(l); }).parts(100);
        EXPECT_TRUE(parts.pictures.empty()) << name;
        EXPECT_TRUE(parts.scene_without_pictures.empty()) << name;
    }
    // The same mask that keeps the photo in place when inverted or subtracting still lets it be
    // laid apart in its plain adding mode.
    const TemplateMovie::Parts revealed =
        movie_edited("photo_1", [&](Json& l) { l["masksProperties"] = Json::array({test::rectangle_mask(whole, 20)}); }).parts(100);
    EXPECT_EQ(revealed.pictures.size(), 1u) << "a reveal stops clipping once open";
}

// The mark drifts, so it stays in the scene rather than on top, until the caller picks it.
TEST_F(BackgroundCover, AShapeLayerThatOnlyMovesIsDrawnApartWhenPicked) {
    const auto drifts = [](Json& l) { l["ks"]["p"] = test::moving({0, 0, 0}, {-40, 20, 0}); };
    const TemplateMovie movie = movie_edited("mark", drifts);
    // Counts the pictures that carry a shape drawing rather than a picture file.
    const auto drawn = [](const TemplateMovie::Parts& parts) {
        return std::count_if(parts.pictures.begin(), parts.pictures.end(), [](const auto& p) { return !p.drawing.empty(); });
    };
    EXPECT_EQ(drawn(movie.parts(100)), 0) << "none is picked";

    std::vector<std::string> offered;
    // Records each at-rest movie it is offered and accepts every one.
    const auto pick = [&](const std::string& at_rest) {
        offered.push_back(at_rest);
        return true;
    };
    // The pick is offered the mark alone. The photo is still, but mark moves above it, so the
    // photo is laid apart too.
    const TemplateMovie::Parts parts = movie.parts(100, pick);
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(drawn(parts), 1);
    const TemplateMovie::ApartPicture& mark = parts.pictures[0];
    EXPECT_EQ(mark.drawing, offered[0]);
    EXPECT_TRUE(mark.file.isEmpty());
    EXPECT_EQ(mark.depth, 0);
    // The drawing is a one-layer movie with the mark's shapes at position zero. Its motion lives
    // only in the probe.
    const Json at_rest = Json::parse(mark.drawing);
    ASSERT_EQ(at_rest["layers"].size(), 1u);
    const Json& alone = at_rest["layers"][0];
    EXPECT_EQ(alone["ks"]["p"]["k"], Json({0, 0, 0})) << "the layer is drawn at rest";
    EXPECT_EQ(alone["shapes"], Json::parse(test::movie_json().toStdString())["layers"][0]["shapes"]);
    EXPECT_EQ(layer_names(parts.scene_without_pictures), std::vector<std::string>{}) << "the photo is apart too";
    EXPECT_EQ(layer_names(parts.scene), (std::vector<std::string>{"mark", "photo_1"}));

    // The probe places the mark as a picture layer moved as the mark is.
    const Json probe = Json::parse(parts.picture_probe);
    // The probe layer is found by the name the picture reports, not by position.
    const auto in_probe = std::find_if(probe["layers"].begin(), probe["layers"].end(),
                                       [&](const Json& l) { return l["nm"] == mark.probe_name; });
    ASSERT_NE(in_probe, probe["layers"].end());
    EXPECT_EQ((*in_probe)["ty"], 2);
    EXPECT_EQ((*in_probe)["ks"]["p"], test::moving({0, 0, 0}, {-40, 20, 0}));
    EXPECT_TRUE(std::any_of(probe["assets"].begin(), probe["assets"].end(),
                            [&](const Json& a) { return a["id"] == (*in_probe)["refId"]; }));

    // A shape that changes its outline is drawn by rlottie on every frame.
    offered.clear();
    // Keyframing the rectangle's size changes the outline itself, so the layer is never offered to
    // the pick.
    const TemplateMovie::Parts growing = movie_edited("mark", [&](Json& l) {
        drifts(l);
        l["shapes"][0]["s"] = test::moving({180, 100}, {200, 120});
    }).parts(100, pick);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(drawn(growing), 0);
}

TEST_F(BackgroundCover, AGrowingBackgroundStillCovers) {
    // The scale only rises, linearly from 100% to 108% over frames 0 to 49, so it never drops
    // below the canvas and still covers.
    const TemplateMovie growing = movie([](Json& l) {
        l["ks"]["s"] = {{"a", 1},
                        {"k", Json::array({Json{{"t", 0}, {"s", {100, 100, 100}}, {"e", {108, 108, 100}},
                                                {"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}}},
                                           Json{{"t", 49}, {"s", {108, 108, 100}}}})}};
    });
    EXPECT_FALSE(draws_backdrop(growing));
}

} // namespace
} // namespace velmora
