/*
 * Runs velmora-make's plan and lyrics commands as child processes, on a fresh copy of the shipped
 * data for each test, and checks the JSON they print. expect_consistent_album cross-checks a
 * plan's photos, used templates, slot rows and backgrounds against each other. The tests cover
 * folder input in name order, combination mode, a designer's template movies and the lyric file
 * list. They also cover failures that must exit non-zero with a message and leave no work files in
 * the data or work folder.
 */
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/jpeg_writer.h"
#include "support/test_support.h"
#include "templates/lottie_template_fixture.h"

namespace velmora {
namespace {

using nlohmann::json;

// out is parsed only for a run that exits 0; otherwise it stays a null json.
struct PlanRun {
    int exit_code = -1;
    json out;
    QString error;
};

class PlanCommand : public ::testing::Test {
protected:
    test::TempFolder dir;
    QString data = dir.file("smxcwjj");

    void SetUp() override { test::copy_tree(VELMORA_DATA_ROOT, data); }

    // Only the size matters to the plan: width and height decide landscape or portrait.
    QString photo(const QString& name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir.file("photos/" + name);
        QDir().mkpath(dir.file("photos"));
        save_jpeg(image, path);
        return path;
    }
    // Prepending in reverse order makes the command line begin plan --data-root followed by the
    // data folder.
    PlanRun run(QStringList arguments) {
        QProcess process;
        arguments.prepend(data);
        arguments.prepend("--data-root");
        arguments.prepend("plan");
        process.start(QStringLiteral(VELMORA_BIN_DIR) + "/velmora-make", arguments);
        process.waitForFinished(120000);
        PlanRun r;
        r.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.error = QString::fromUtf8(process.readAllStandardError());
        const QByteArray out = process.readAllStandardOutput();
        // Parsing only on success keeps a failed run's output, which need not be JSON, from
        // throwing.
        if (r.exit_code == 0)
            r.out = json::parse(out.toStdString());
        return r;
    }
};

// Every photo sits in a slot of its kind, in a template whose lists agree with each other.
void expect_consistent_album(const json& out) {
    // A failed ASSERT returns from this helper only, so the calling test goes on.
    for (const char* list : {"photos", "used_templates", "slots", "backgrounds"})
        ASSERT_TRUE(out.contains(list) && out[list].is_array()) << list;
    const json& photos = out["photos"];
    const json& used = out["used_templates"];
    const json& slot_rows = out["slots"];
    EXPECT_EQ(out["backgrounds"].size(), used.size()) << "one background row per used template";
    EXPECT_EQ(slot_rows[0].size(), 27u) << "every slot row has its 27 cells";
    for (const char* key : {"编号", "名称", "类型", "分类", "图片名称", "图片类型", "宽度", "高度", "图片位置", "透明度"})
        EXPECT_TRUE(out["backgrounds"][0].contains(key)) << key;

    // uses counts slot rows per photo and slot_count counts them per used template, to be checked
    // against the photo list and the template slot counts below.
    std::vector<int> uses(photos.size(), 0);
    std::vector<int> slot_count(used.size(), 0);
    for (const json& s : slot_rows) {
        // Row indices are strings in the JSON and are converted with stoi.
        const int used_row = std::stoi(s["used_row"].get<std::string>());
        ASSERT_LT(used_row, int(used.size()));
        ++slot_count[std::size_t(used_row)];
        EXPECT_EQ(s["template_name"], used[std::size_t(used_row)]["template_name"]);
        EXPECT_EQ(s["match"], "yi_pipei");
        const int photo_row = std::stoi(s["photo_row"].get<std::string>());
        ASSERT_LT(photo_row, int(photos.size()));
        ++uses[std::size_t(photo_row)];
        const json& p = photos[std::size_t(photo_row)];
        EXPECT_EQ(s["photo_location"], p["location"]);
        // A square photo counts as landscape: a 64 x 64 photo must sit in a heng_zhaopian slot.
        const bool landscape = std::stoi(p["width"].get<std::string>()) >= std::stoi(p["height"].get<std::string>());
        EXPECT_EQ(s["slot_kind"], landscape ? "heng_zhaopian" : "shu_zhaopian") << p["name"];
        EXPECT_FALSE(s["picture"].get<std::string>().empty()) << "shipped slots are all named";
    }
    for (std::size_t u = 0; u < used.size(); ++u) {
        // Each used template must have exactly as many slot rows as its landscape and portrait
        // slots together.
        EXPECT_EQ(slot_count[u], std::stoi(used[u]["landscape_slots"].get<std::string>()) +
                                     std::stoi(used[u]["portrait_slots"].get<std::string>()));
        EXPECT_EQ(used[u]["match_state"], "已完成");
        // Position numbers are 1-based strings: the first used template has "1".
        EXPECT_EQ(used[u]["position_number"], std::to_string(u + 1));
    }
    for (std::size_t p = 0; p < photos.size(); ++p) {
        // Every photo must be used at least once, and photo numbers are 1-based strings.
        EXPECT_GE(uses[p], 1) << "photo " << p << " has a slot";
        EXPECT_EQ(photos[p]["fitted"], "完成");
        EXPECT_EQ(photos[p]["number"], std::to_string(p + 1));
    }
}

TEST_F(PlanCommand, RandomModePlacesEveryPhotoFromAFolderInNameOrder) {
    // Photos are written out of name order with mixed-case extensions, and a text file sits beside
    // them; the plan must list the five photos sorted by name, skip the text file, keep ".JPG" as
    // written and give the width as the string "48".
    photo("c.JPG", 64, 48);
    photo("a.jpg", 48, 64);
    photo("b.jpeg", 64, 64);
    photo("d.jpg", 64, 40);
    photo("e.Jpg", 40, 64);
    dir.write("photos/notes.txt", "not a photo");
    const PlanRun r = run({dir.file("photos")});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    ASSERT_EQ(r.out["photos"].size(), 5u);
    EXPECT_EQ(r.out["photos"][0]["name"], "a");
    EXPECT_EQ(r.out["photos"][2]["name"], "c");
    EXPECT_EQ(r.out["photos"][2]["format"], ".JPG");
    EXPECT_EQ(r.out["photos"][0]["width"], "48");
    expect_consistent_album(r.out);
    for (const json& b : r.out["backgrounds"])
        EXPECT_FALSE(b["图片位置"].get<std::string>().empty()) << "landscape photos give every template a background";
}

TEST_F(PlanCommand, CombinationModeUsesTheCombinationsTemplates) {
    // The shipped combinations tell stories of both orientations.
    const QString wide = photo("w1.jpg", 64, 48);
    const QString tall = photo("t1.jpg", 48, 64);
    // Combination 1 with one landscape and one portrait photo.
    const PlanRun r = run({"--combination", "1", wide, tall});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    expect_consistent_album(r.out);
    EXPECT_GE(r.out["used_templates"].size(), 4u) << "the first pass applies every entry";
}

TEST_F(PlanCommand, BadInputFailsWithAMessage) {
    const QString wide = photo("w.jpg", 64, 48);
    struct Case {
        QStringList arguments;
        const char* says;
    };
    // A missing photo, an absent combination, a combination that is not a number, and no photos at
    // all must each fail with their message.
    const Case cases[] = {{{dir.file("missing.jpg")}, "no such photo"},
                          {{"--combination", "99", wide}, "no combination file 99"},
                          {{"--combination", "x", wide}, "--combination"},
                          {{}, "no photos"}};
    for (const Case& c : cases) {
        const PlanRun r = run(c.arguments);
        EXPECT_NE(r.exit_code, 0) << c.says;
        EXPECT_TRUE(r.error.contains(c.says)) << r.error.toStdString();
    }
}

// A run that could not do what was asked exits non-zero with the reason, and leaves neither
// unpacked files nor anything else in the data folder or its work folder.
TEST_F(PlanCommand, ARunThatPlacesNothingFailsAndLeavesNoWorkFiles) {
    const QString wide = photo("w.jpg", 64, 48);
    const QString text = dir.write("photos/notes.txt", "not a photo");
    const QString fake = dir.write("photos/fake.jpg", "a text file named as a photo");
    // The archive wj_0_or_9_9_1.rar is overwritten with 28 bytes that the unpacking cannot use, so
    // combination 1 must fail and name the file.
    QFile damaged(data + "/wj_0_or_9_9/wj_0_or_9_9_1.rar");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x10\0\0\0 not deflate data at all", 28));
    damaged.close();
    const QString work = dir.file("work");
    QDir().mkpath(work);
    // The data folder's top-level listing is kept and must be the same after each failed run.
    const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    struct Case {
        QStringList arguments;
        const char* says;
    };
    const Case cases[] = {{{text, fake}, "no photos to add"},
                          {{"--combination", "1", wide}, "wj_0_or_9_9_1.rar"}};
    for (const Case& c : cases) {
        const PlanRun r = run(QStringList{"--work-dir", work} + c.arguments);
        EXPECT_NE(r.exit_code, 0) << c.says;
        EXPECT_TRUE(r.error.contains(c.says)) << r.error.toStdString();
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        // No file matching wjj_00_j_y* may remain anywhere under the data folder; it.next() runs
        // only when the expectation fails, for the message.
        QDirIterator it(data, {"wjj_00_j_y*"}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

// Lyric file k is listed at position k; a missing one is refused before anything is done.
TEST_F(PlanCommand, ListsTheLyricFilesInOrderAndRefusesAMissingOne) {
    const QString first = dir.write("songs/一.lrc", "[00:01.00]一\n");
    const QString second = dir.write("songs/two.LRC", "[00:01.00]two\n");
    // --lyrics may follow photos; the files are listed in the order given.
    const PlanRun r = run({"--lyrics", first, photo("a.jpg", 640, 480), "--lyrics", second});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    const json expected = json::array(
        {json{{"number", "1"}, {"name", "一"}, {"format", ".lrc"}, {"location", first.toStdString()}},
         json{{"number", "2"}, {"name", "two"}, {"format", ".LRC"}, {"location", second.toStdString()}}});
    EXPECT_EQ(r.out["lyrics"], expected);

    // A missing lyric file fails the run and is named in the error.
    const PlanRun missing = run({"--lyrics", dir.file("gone.lrc"), photo("b.jpg", 640, 480)});
    EXPECT_NE(missing.exit_code, 0);
    EXPECT_TRUE(missing.error.contains("gone.lrc")) << missing.error.toStdString();
}

// A designer's movies join the catalogue for the run, after the installed templates, or alone.
TEST_F(PlanCommand, TemplateMoviesJoinTheRunAndOnlyTemplatesLeavesTheInstalledOnesOut) {
    test::LottieJson portrait = test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks());
    // nm is set so the plan shows this name as the template name.
    portrait["nm"] = "自制竖照";
    const QString movie = dir.write("mine/portrait.json", QByteArray::fromStdString(portrait.dump()));
    const QString tall = photo("tall.jpg", 48, 64), tall2 = photo("tall2.jpg", 48, 64);

    // With --only-templates, two portrait photos must each get a copy of the one movie.
    const PlanRun alone = run({"--template", movie, "--only-templates", tall, tall2});
    ASSERT_EQ(alone.exit_code, 0) << alone.error.toStdString();
    expect_consistent_album(alone.out);
    ASSERT_EQ(alone.out["used_templates"].size(), 2u);
    for (const json& used : alone.out["used_templates"]) {
        EXPECT_EQ(used["template_name"], "自制竖照");
        EXPECT_EQ(used["catalogue_number"], "0") << "numbered from 0 when it is alone";
    }

    const PlanRun beside = run({"--template", movie, tall});
    ASSERT_EQ(beside.exit_code, 0) << beside.error.toStdString();
    // Without --only-templates the installed templates come before the movie.
    EXPECT_NE(beside.out["used_templates"][0]["template_name"], "自制竖照") << "the installed templates come first";
}

TEST_F(PlanCommand, AMovieThatCannotServeIsRefusedWithEveryProblem) {
    test::LottieJson movie = test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks());
    // A frame rate of 24 and a removed first marker are two problems, and the error must report
    // both and name the file.
    movie["fr"] = 24;
    movie["markers"].erase(movie["markers"].begin());
    const QString file = dir.write("mine/bad.json", QByteArray::fromStdString(movie.dump()));
    const QString tall = photo("tall.jpg", 48, 64);
    const PlanRun bad = run({"--template", file, tall});
    EXPECT_NE(bad.exit_code, 0);
    EXPECT_TRUE(bad.error.contains(file)) << bad.error.toStdString();
    EXPECT_TRUE(bad.error.contains("24 frames a second")) << bad.error.toStdString();
    EXPECT_TRUE(bad.error.contains("l_x_z_q_r_f_c_x_c=")) << bad.error.toStdString();

    // --only-templates without a template, a template file that does not exist, and --template
    // with no value each fail with an error mentioning template.
    for (const QStringList& arguments : {QStringList{"--only-templates", tall}, QStringList{"--template", tall + ".json", tall},
                                         QStringList{tall, "--template"}}) {
        const PlanRun refused = run(arguments);
        EXPECT_NE(refused.exit_code, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(refused.error.contains("template")) << refused.error.toStdString();
    }
}

// "lyrics" prints the table a lyric file gives: the 00:00 row, the timed rows, the information rows.
TEST_F(PlanCommand, LyricsCommandPrintsTheTimedLyricTable) {
    const QString file = dir.write("a.lrc", QByteArray("[ar:\xC0\xEE]\n[00:05.00][00:35.00]\xCC\xF0\n"));   // GBK
    QProcess process;
    process.start(QStringLiteral(VELMORA_BIN_DIR) + "/velmora-make", {"lyrics", file});
    process.waitForFinished(60000);
    ASSERT_EQ(process.exitCode(), 0);
    // The expected table holds a 00:00 row with empty text, a row for each time tag of the one
    // line, 00:35.00 before 00:05.00, and the ar tag last, all as UTF-8.
    const json expected = json::parse(R"([["00:00",""],["00:35.00","甜"],["00:05.00","甜"],["ar","李"]])");
    EXPECT_EQ(json::parse(process.readAllStandardOutput().toStdString()), expected);

    // The same QProcess is started again; a missing file must fail and be named on standard error.
    process.start(QStringLiteral(VELMORA_BIN_DIR) + "/velmora-make", {"lyrics", dir.file("gone.lrc")});
    process.waitForFinished(60000);
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("gone.lrc"));
}

} // namespace
} // namespace velmora
