/*
 * Builds Lottie movies with the fixture helpers and runs them through check_template_content and
 * check_installed_template, asserting on the derived catalogue fields and the problems reported.
 * checked serialises a movie and passes a template folder and a fallback name, and described joins
 * problem_lines for failure output. Table-driven tests spoil a good movie one way each;
 * expect_each_named then requires a problem of the given weight whose subject starts with, and
 * whose text contains, the expected strings. Further tests cover the window rule for either-way
 * pictures, pictures read from the template folder, and an installed template checked against its
 * parameter file.
 */
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>

#include "support/test_support.h"
#include "templates/lottie_template_fixture.h"
#include "templates/template_check.h"

namespace velmora {
namespace {

using test::FixtureSlot;
using test::fixture_marks;
using test::fixture_template_movie;
using test::LottieJson;

// An empty folder means the check has no template folder to read pictures from; "fallback" is the
// name used when the movie's nm is empty.
TemplateCheck checked(const LottieJson& movie, const QString& folder = {}) {
    return check_template_content(QByteArray::fromStdString(movie.dump()), folder, QStringLiteral("fallback"));
}

std::string described(const TemplateProblems& problems) {
    return problem_lines(problems).join(QLatin1Char('\n')).toStdString();
}

// A 1920 x 1080 slot, the whole-frame picture a one-slot landscape template must have.
const FixtureSlot kLandscape{"picture_1", 1920, 1080};

TEST(TemplateCheck, AMovieAsADesignerWritesItServesWithoutAProblem) {
    const TemplateCheck check = checked(fixture_template_movie({kLandscape}, fixture_marks()));
    EXPECT_TRUE(check.usable());
    EXPECT_TRUE(check.problems.empty()) << described(check.problems);
}

// expected maps keys understood by field() to the exact text the field must hold; keys left out
// are not compared.
struct FieldsCase {
    const char* label;
    std::vector<FixtureSlot> slot_list;
    std::vector<std::string> markers;
    std::map<std::string, QString> expected;
};

// at() throws std::out_of_range for a key not in the table, which fails the test instead of
// comparing an empty value.
QString field(const TemplateParams& p, const std::string& key) {
    const std::map<std::string, QString> fields = {
        {"name", p.mingcheng}, {"mblx", p.mblx}, {"mbfl", p.mbfl}, {"xpsl", p.xpsl}, {"xpkd", p.xpkd},
        {"xpgd", p.xpgd}, {"szhz", p.szhz}, {"xpjpgmc", p.xpjpgmc}, {"mbdx", p.mbdx}, {"sl", p.sl},
        {"wxcs01", p.wxcs01}, {"wxcs02", p.wxcs02}, {"wxcs03", p.wxcs03}, {"wxcs04", p.wxcs04}};
    return fields.at(key);
}

// Slots are listed between bars, sorted by the number in their name (1, 2, 10). szhz is heng when
// width is at least height, else shu, so 600 x 600 is heng. A picture_N_b asset follows its slot
// in xpjpgmc and counts in sl but not xpsl. One slot gives 单张模板, several give 高级模板, and mixed
// orientations give 综合模板.
TEST(TemplateCheck, DerivesTheCatalogueFieldsFromAssetsAndMarkers) {
    const std::vector<FieldsCase> cases = {
        {"one landscape slot", {kLandscape}, fixture_marks(),
         {{"name", "fixture"}, {"mblx", "单张模板"}, {"mbfl", "横照模板"}, {"xpsl", "1"}, {"sl", "1"},
          {"xpkd", "|1920|"}, {"xpgd", "|1080|"}, {"szhz", "|heng|"}, {"xpjpgmc", "|picture_1|"}, {"mbdx", "100"},
          {"wxcs01", "|20|60|"}, {"wxcs02", "|A|F|"}, {"wxcs03", "|A|F|"}, {"wxcs04", ""}}},
        {"one portrait slot", {{"picture_1", 720, 1080}}, fixture_marks(),
         {{"mbfl", "竖照模板"}, {"szhz", "|shu|"}, {"xpkd", "|720|"}, {"xpgd", "|1080|"}}},
        {"a square slot among several is landscape", {{"picture_1", 600, 600}, {"picture_2", 600, 600}}, fixture_marks(),
         {{"szhz", "|heng|heng|"}}},
        {"two slots, one of each", {{"picture_1", 800, 600, 500, 400}, {"picture_2", 450, 600, 1400, 400}}, fixture_marks(),
         {{"mblx", "高级模板"}, {"mbfl", "综合模板"}, {"xpsl", "2"}, {"szhz", "|heng|shu|"},
          {"xpjpgmc", "|picture_1|picture_2|"}, {"xpkd", "|800|450|"}}},
        {"three slots listed by their numbers, not by asset order",
         {{"picture_10", 300, 400}, {"picture_2", 400, 300}, {"picture_1", 300, 400}}, fixture_marks(),
         {{"xpjpgmc", "|picture_1|picture_2|picture_10|"}, {"szhz", "|shu|heng|shu|"}, {"xpsl", "3"},
          {"mbfl", "综合模板"}}},
        {"a derived picture follows its slot and is no slot", {{"picture_2_b", 900, 500}, {"picture_1", 400, 300},
                                                              {"picture_2", 900, 500}}, fixture_marks(),
         {{"xpjpgmc", "|picture_1|picture_2|picture_2_b|"}, {"xpsl", "2"}, {"sl", "3"}}},
        {"markers override the name and orientation and add the marks",
         {kLandscape}, {"mbmc=婚礼", "szhz=|shuheng|", "wxcs01=|30|", "wxcs02=|B|", "wxcs04=|C|D|"},
         {{"name", "婚礼"}, {"mbfl", "横竖通用"}, {"mblx", "单张模板"}, {"szhz", "|shuheng|"}, {"wxcs01", "|30|"},
          {"wxcs02", "|B|"}, {"wxcs03", "|B|C|D|"}, {"wxcs04", "|C|D|"}}},
    };
    // In the marker case, mbmc, szhz and wxcs01/02/04 override the derived values, and wxcs03 is
    // wxcs02's marks followed by wxcs04's (|B| and |C|D| give |B|C|D|). Without wxcs04, wxcs03
    // equals wxcs02, as the first case's |A|F| shows.
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.label);
        const TemplateCheck check = checked(fixture_template_movie(c.slot_list, c.markers));
        // Every case must stay usable; each compared field is reported by its key on failure.
        EXPECT_TRUE(check.usable()) << described(check.problems);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(field(check.fields, key), value) << key;
    }
}

// An empty nm makes the name fall back to the name given to the check, with a single warning that
// does not stop the movie serving.
TEST(TemplateCheck, AMovieWithoutANameIsListedByItsFileNameWithAWarning) {
    LottieJson movie = fixture_template_movie({kLandscape}, fixture_marks());
    movie["nm"] = "";
    const TemplateCheck check = checked(movie);
    EXPECT_TRUE(check.usable());
    EXPECT_EQ(check.fields.mingcheng, "fallback");
    ASSERT_EQ(check.problems.size(), 1u) << described(check.problems);
    EXPECT_FALSE(check.problems[0].refuses());
}

// One case per thing the checker refuses: the change to a good movie, and what the problem names.
struct RefusalCase {
    const char* label;
    // spoil edits a fresh copy of the good movie in place; subject must begin the problem's
    // subject, and text must occur within its text.
    std::function<void(LottieJson&)> spoil;
    const char* subject;
    const char* text;
};

// Returns the first layer with that nm by reference, so cases edit it in place; a missing name
// throws, failing the case instead of silently editing nothing.
LottieJson& layer_named(LottieJson& movie, const std::string& name) {
    for (LottieJson& layer : movie["layers"])
        if (layer["nm"] == name)
            return layer;
    throw std::runtime_error("no layer " + name);
}

LottieJson& asset_with_id(LottieJson& movie, const std::string& id) {
    for (LottieJson& asset : movie["assets"])
        if (asset["id"] == id)
            return asset;
    throw std::runtime_error("no asset " + id);
}

// A type 5 layer, the kind the checker refuses as a text layer.
LottieJson text_layer() {
    return {{"ddd", 0}, {"ind", 40}, {"ty", 5}, {"nm", "title"}, {"ks", LottieJson::object()}, {"ip", 0}, {"op", 100}};
}

// Spoils a good movie as each case says and expects a problem of `weight` naming its subject
// and text; a movie with warnings only still serves.
void expect_each_named(const std::vector<RefusalCase>& cases, TemplateProblem::Weight weight) {
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        LottieJson movie = fixture_template_movie({kLandscape}, fixture_marks());
        c.spoil(movie);
        const TemplateCheck check = checked(movie);
        EXPECT_EQ(check.usable(), weight == TemplateProblem::Weight::Warning) << described(check.problems);
        // Any one matching problem is enough, so other problems a spoil causes do not fail the
        // case.
        const bool named = std::any_of(check.problems.begin(), check.problems.end(), [&](const TemplateProblem& p) {
            return p.weight == weight && p.subject.startsWith(QString::fromUtf8(c.subject))
                   && p.text.contains(QString::fromUtf8(c.text));
        });
        EXPECT_TRUE(named) << "wanted " << c.subject << ": ..." << c.text << "...\ngot:\n" << described(check.problems);
    }
}

// In the good movie, marker 0 is the load-check marker and markers 1 and 2 hold wxcs01 and wxcs02,
// which is why cases erase index 0 or rewrite [1] and [2]. Layer 0 shows picture_0, expected under
// ../../pic/ as the previous frame.
TEST(TemplateCheck, RefusesEachBreachOfTheContractNamingWhatItConcerns) {
    const std::vector<RefusalCase> cases = {
        {"no JSON", [](LottieJson& m) { m = "not a movie"; }, "movie", "no Lottie"},
        {"a wrong canvas", [](LottieJson& m) { m["w"] = 1280; m["h"] = 720; }, "movie", "1280 x 720"},
        {"a wrong frame rate", [](LottieJson& m) { m["fr"] = 30; }, "movie", "30 frames a second"},
        {"a late first frame", [](LottieJson& m) { m["ip"] = 10; }, "movie", "starts at frame 10"},
        {"no load-check marker", [](LottieJson& m) { m["markers"].erase(0); }, "movie", "l_x_z_q_r_f_c_x_c="},
        {"a text layer", [](LottieJson& m) { m["layers"].insert(m["layers"].begin(), text_layer()); },
         "layer \"title\"", "text layer"},
        {"an unknown layer type", [](LottieJson& m) { layer_named(m, "picture_1")["ty"] = 9; },
         "layer \"picture_1\"", "type 9"},
        {"an expression",
         [](LottieJson& m) { layer_named(m, "picture_1")["ks"]["p"]["x"] = "wiggle(2, 30)"; },
         "layer \"picture_1\"", "ks.p is computed by an expression"},
        {"an expression inside a precomposition",
         [](LottieJson& m) {
             // A shape layer (type 4, no refId) with an expression on its rotation, placed in a
             // precomposition so the check must walk into comp_1 and name the nested path.
             LottieJson inner = test::fixture_image_layer("spin", "picture_1", 0, 0, 10, 10, 100);
             inner["ty"] = 4;
             inner.erase("refId");
             inner["ks"]["r"]["x"] = "time * 90";
             m["assets"].push_back({{"id", "comp_1"}, {"layers", LottieJson::array({inner})}});
         },
         "precomposition \"comp_1\" › layer \"spin\"", "ks.r"},
        {"no slot", [](LottieJson& m) { m = fixture_template_movie({}, fixture_marks()); }, "movie", "no slot picture"},
        {"a layer showing an asset that is missing",
         [](LottieJson& m) { layer_named(m, "picture_1")["refId"] = "picture_9"; },
         "layer \"picture_1\"", "picture_9"},
        {"a slot no layer shows", [](LottieJson& m) {
             // A second slot with an empty u, meaning beside the movie, that no layer shows.
             m["assets"].push_back(test::fixture_asset("picture_2", 400, 300, "", "picture_2.jpg")); },
         "asset \"picture_2\"", "never appear"},
        {"an image asset that is no slot",
         [](LottieJson& m) { m["assets"].push_back(test::fixture_asset("image_0", 64, 64, "images/", "img_0.png")); },
         "asset \"image_0\" (images/img_0.png)", "no picture the program places"},
        {"a slot looked for in another folder", [](LottieJson& m) { asset_with_id(m, "picture_1")["u"] = "images/"; },
         "asset \"picture_1\" (images/picture_1.jpg)", "beside the movie"},
        {"the previous frame looked for beside the movie",
         [](LottieJson& m) { asset_with_id(m, "picture_0")["u"] = ""; }, "asset \"picture_0\"", "../../pic/"},
        {"no background layer", [](LottieJson& m) { layer_named(m, "wj_y_l_b_j")["nm"] = "backdrop"; },
         "movie", "no layer named wj_y_l_b_j"},
        {"a background layer showing a slot",
         [](LottieJson& m) { layer_named(m, "wj_y_l_b_j")["refId"] = "picture_1"; }, "layer \"wj_y_l_b_j\"",
         "instead of wj_y_l_b_j.jpg"},
        {"a landscape template's one picture smaller than the frame",
         [](LottieJson& m) { asset_with_id(m, "picture_1")["w"] = 1280; asset_with_id(m, "picture_1")["h"] = 720; },
         "asset \"picture_1\"", "the whole frame, 1920 x 1080"},
        {"a portrait template's one picture lower than the frame",
         [](LottieJson& m) { m = fixture_template_movie({{"picture_1", 540, 720}}, fixture_marks()); },
         "asset \"picture_1\"", "as high as the frame, 1080"},
        {"a slot without a size", [](LottieJson& m) { asset_with_id(m, "picture_1")["w"] = 0; },
         "asset \"picture_1\"", "no usable size"},
        {"an orientation that is none", [](LottieJson& m) { m["markers"].push_back({{"cm", "szhz=|up|"}}); },
         "marker \"szhz\"", "\"up\""},
        {"orientations for too many pictures",
         [](LottieJson& m) { m["markers"].push_back({{"cm", "szhz=|heng|shu|"}}); }, "marker \"szhz\"", "2 orientations"},
        {"orientations that fit no class",
         [](LottieJson& m) {
             // heng and shuheng are each valid, but this pair across two slots matches no template
             // class.
             m = fixture_template_movie({{"picture_1", 800, 600}, {"picture_2", 800, 600}},
                                        {"szhz=|heng|shuheng|", "wxcs01=|20|", "wxcs02=|A|"});
         },
         "movie", "fit no template class"},
        {"an offset outside the movie", [](LottieJson& m) { m["markers"][1]["cm"] = "wxcs01=|20|100|"; },
         "marker \"wxcs01\"", "\"100\""},
        {"a mark that is no letter of the bands", [](LottieJson& m) { m["markers"][2]["cm"] = "wxcs02=|A|G|"; },
         "marker \"wxcs02\"", "\"G\""},
        {"fewer marks than offsets", [](LottieJson& m) { m["markers"][2]["cm"] = "wxcs02=|A|"; },
         "marker \"wxcs02\"", "1 marks for the 2 offsets"},
        {"a value that is no bar list", [](LottieJson& m) { m["markers"][1]["cm"] = "wxcs01=20,60"; },
         "marker \"wxcs01\"", "not a bar list"},
    };
    expect_each_named(cases, TemplateProblem::Weight::Refusal);
}

// These problems only warn: the spoiled movie must stay usable. Erasing layer 0 drops the
// previous-frame layer, erasing markers 1 and 2 drops both text marks, and wxcs2 names no field.
TEST(TemplateCheck, WarnsOfWhatRlottieIgnoresAndStillLetsTheMovieServe) {
    const std::vector<RefusalCase> cases = {
        {"layer effects", [](LottieJson& m) { layer_named(m, "picture_1")["ef"] = LottieJson::array({{{"ty", 29}}}); },
         "layer \"picture_1\"", "layer effects"},
        {"a blend mode", [](LottieJson& m) { layer_named(m, "picture_1")["bm"] = 3; }, "layer \"picture_1\"", "blend mode 3"},
        {"a 3D layer", [](LottieJson& m) { layer_named(m, "picture_1")["ddd"] = 1; }, "layer \"picture_1\"", "3D"},
        {"no previous frame", [](LottieJson& m) { m["layers"].erase(0); }, "movie", "cuts into this template"},
        {"no text marks", [](LottieJson& m) { m["markers"].erase(m["markers"].begin() + 1, m["markers"].begin() + 3); }, "movie", "no text marks"},
        {"a marker for no field", [](LottieJson& m) { m["markers"].push_back({{"cm", "wxcs2=|A|"}}); },
         "marker \"wxcs2\"", "ignored"},
        {"an inverted mask",
         [](LottieJson& m) {
             // One adding mask with inv set; the inversion alone draws the warning.
             layer_named(m, "picture_1")["masksProperties"] = LottieJson::array({{{"inv", true}, {"mode", "a"}}});
         },
         "layer \"picture_1\"", "inverted mask"},
        {"two masks on a layer",
         [](LottieJson& m) {
             // An adding and a subtracting mask; the count of two draws the warning.
             layer_named(m, "picture_1")["masksProperties"] = LottieJson::array({{{"mode", "a"}}, {{"mode", "s"}}});
         },
         "layer \"picture_1\"", "2 masks"},
        {"a camera layer", [](LottieJson& m) { m["layers"].push_back({{"ty", 13}, {"nm", "Camera 1"}}); },
         "layer \"Camera 1\"", "camera layer"},
    };
    expect_each_named(cases, TemplateProblem::Weight::Warning);
}

// A window from x `left` to `right` of the picture, full height.
LottieJson window_outline(double left, double right) {
    // A closed rectangle with zero tangents, so its bounds are exactly left to right across 0 to
    // 1080.
    return {{"i", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, {"o", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
            {"v", {{left, 0}, {right, 0}, {right, 1080}, {left, 1080}}}, {"c", true}};
}

// A single opaque, non-inverted mask with the given path property; in Lottie, mode "a" adds and
// "s" subtracts.
LottieJson window_mask(const LottieJson& path, const char* mode = "a") {
    return LottieJson::array({{{"inv", false}, {"mode", mode}, {"pt", path}, {"o", {{"a", 0}, {"k", 100}}}}});
}

// szhz=|shuheng| makes the one 1920 x 1080 picture serve either way. The checker should warn only
// when the picture can show wider than the centred window from 610 to 1310. Windows it cannot
// bound from the layer alone, a track matte or a subtracting mask, draw no warning.
TEST(TemplateCheck, AnEitherWayPictureIsShownNoWiderThanAPortraitPhotoFillsIt) {
    struct Case {
        const char* label;
        std::function<void(LottieJson&)> window;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"shown whole", [](LottieJson&) {}, true},
        {"through a window in the middle",
         [](LottieJson& l) { l["masksProperties"] = window_mask({{"a", 0}, {"k", window_outline(610, 1310)}}); }, false},
        {"through a window that opens wider than the middle",
         [](LottieJson& l) {
             // Animated path (a = 1): keyframes grow the window from 900–1020 to 500–1400, so at
             // some frame it is wider than 610–1310.
             l["masksProperties"] = window_mask(
                 {{"a", 1},
                  {"k", {{{"t", 0}, {"s", {window_outline(900, 1020)}}, {"e", {window_outline(500, 1400)}}},
                         {{"t", 30}, {"s", {window_outline(500, 1400)}}}}}});
         },
         true},
        {"through a curve whose tangents bulge past the middle",
         [](LottieJson& l) {
             LottieJson outline = window_outline(610, 1310);
             // An out-tangent of 200 on the vertex at x 1310 bends the top edge out beyond 1310,
             // though the vertices stay inside.
             outline["o"][1] = {200, 0};
             l["masksProperties"] = window_mask({{"a", 0}, {"k", outline}});
         },
         true},
        {"under a track matte, which the layer alone does not tell", [](LottieJson& l) { l["tt"] = 1; }, false},
        {"through a mask that cuts a hole", [](LottieJson& l) {
             l["masksProperties"] = window_mask({{"a", 0}, {"k", window_outline(0, 1920)}}, "s"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LottieJson movie = fixture_template_movie({kLandscape}, fixture_marks());
        movie["markers"].push_back({{"cm", "szhz=|shuheng|"}});
        c.window(layer_named(movie, "picture_1"));
        const TemplateCheck check = checked(movie);
        EXPECT_TRUE(check.usable()) << described(check.problems);
        const bool warned = std::any_of(check.problems.begin(), check.problems.end(), [](const TemplateProblem& p) {
            return !p.refuses() && p.subject == QStringLiteral("layer \"picture_1\"")
                   && p.text.contains(QStringLiteral("either-way picture"));
        });
        EXPECT_EQ(warned, c.warned) << described(check.problems);
        // The installed-template check must agree, reporting a problem exactly in the warned
        // cases.
        const TemplateProblems installed = check_installed_template(QByteArray::fromStdString(movie.dump()), check.fields);
        EXPECT_EQ(installed.empty(), !c.warned) << described(installed);
    }
    // Without szhz=|shuheng|, the same whole picture draws no problem at all.
    LottieJson landscape = fixture_template_movie({kLandscape}, fixture_marks());
    EXPECT_TRUE(checked(landscape).problems.empty()) << "a landscape template shows its whole picture";
}

// An 8 x 8 PNG under images/ in the template folder passes, but checked without a folder cannot
// find it and refuses. A second asset whose file holds text must add exactly one refusal.
TEST(TemplateCheck, APictureBesideTheMovieIsKeptAndOneThatIsNoPictureIsRefused) {
    test::TempFolder dir;
    QImage texture(8, 8, QImage::Format_ARGB32);
    texture.fill(Qt::red);
    QDir().mkpath(dir.file(QStringLiteral("images")));
    ASSERT_TRUE(texture.save(dir.file(QStringLiteral("images/paper.png"))));
    dir.write(QStringLiteral("images/notes.png"), "not a picture");
    LottieJson movie = fixture_template_movie({kLandscape}, fixture_marks());
    movie["assets"].push_back(test::fixture_asset("paper", 8, 8, "images/", "paper.png"));
    EXPECT_TRUE(checked(movie, dir.path()).usable()) << described(checked(movie, dir.path()).problems);
    EXPECT_FALSE(checked(movie).usable()) << "without its folder the picture is nowhere";

    movie["assets"].push_back(test::fixture_asset("notes", 8, 8, "images/", "notes.png"));
    const TemplateCheck check = checked(movie, dir.path());
    EXPECT_FALSE(check.usable());
    EXPECT_EQ(check.problems.size(), 1u) << described(check.problems);
    EXPECT_TRUE(check.problems.front().text.contains(QStringLiteral("cannot be read as a picture")));
}

// Fields derived from the movie match it, so no problem is found. Changing xpkd, xpjpgmc and mbdx
// must give one line each: a size mismatch, a listed picture_2 with no asset, and the movie's 100
// frames against the 150 in mbdx.
TEST(TemplateCheck, AnInstalledTemplateMustMatchItsParameterFile) {
    const LottieJson movie = fixture_template_movie({kLandscape}, fixture_marks());
    TemplateParams params = checked(movie).fields;
    EXPECT_TRUE(check_installed_template(QByteArray::fromStdString(movie.dump()), params).empty());
    params.xpkd = QStringLiteral("|1280|");
    params.xpjpgmc = QStringLiteral("|picture_1|picture_2|");
    params.mbdx = QStringLiteral("150");
    const QStringList lines = problem_lines(check_installed_template(QByteArray::fromStdString(movie.dump()), params));
    EXPECT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("sizes it 1280 x 1080")));
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("no asset picture_2.jpg")));
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("lasts 100 frames, its parameter file says 150")));
}

} // namespace
} // namespace velmora
