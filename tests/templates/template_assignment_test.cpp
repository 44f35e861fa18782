/*
 * Tests automatic assignment of album photos to templates, in random rotation and by combination
 * file. The Assignment fixture owns a temporary data root, a scripted UI that records messages and
 * answers dialogs, settings, a catalogue, an album and the assignment state that carries on
 * between calls. Each test fills the catalogue with make_catalogue, adds photos by width and
 * height, and may write a packed combination file under the data root. It then calls
 * assign_templates or run_fitting_job and inspects used templates, slot rows, cursors and recorded
 * messages. Free-standing tests cover the mode text, combination parsing, the combination list and
 * explanation line, and the photo check dialog loop.
 */
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "core/gbk_text.h"
#include "core/jpeg_writer.h"
#include "core/packed_file.h"
#include "core/scripted_ui.h"
#include "support/test_support.h"
#include "templates/album_fixture.h"
#include "templates/template_assignment.h"
#include "templates/template_combination.h"

namespace velmora {
namespace {

using test::make_catalogue;
using test::make_photo;

// Builds the [zuhemoban_canshu] section with shuliang set to the entry count and canshu_1 to
// canshu_N numbered from 1, using CRLF line ends, then encodes it as GBK. For example, {"a~1~0~",
// "b~2~3~"} gives shuliang=2, canshu_1=a~1~0~ and canshu_2=b~2~3~.
QByteArray combination_text(const QStringList& entries) {
    QString text = QStringLiteral("[zuhemoban_canshu]\r\nshuliang=%1\r\n").arg(entries.size());
    for (int e = 0; e < entries.size(); ++e)
        text += QStringLiteral("canshu_%1=%2\r\n").arg(e + 1).arg(entries[e]);
    return encode_gbk(text);
}

class Assignment : public ::testing::Test {
protected:
    test::TempFolder dir;
    // Built from dir, so it must stay declared after dir; members are initialised in declaration
    // order.
    DataRoot root{dir.file("smxcwjj")};
    // Records every message shown, so tests can count and compare them, and replays scripted file
    // dialog answers.
    ScriptedUi ui;
    SystemSettings settings;
    TemplateCatalogue catalogue;
    Album album;
    // Shared by every call in a test, so a later run_fitting_job starts from the mode, combination
    // choice and cursors left by assign.
    AssignmentState state;

    // The last member is a callable that returns 0 for every int it is given.
    AssignmentServices services() { return {catalogue, settings, ui, root, [](int) { return 0; }}; }

    // Names photos p0, p1, … from the photo count at insertion time, so names stay unique across
    // calls; the tests expect a square photo to be treated as landscape.
    void add_photos(std::initializer_list<std::pair<int, int>> sizes) {
        for (const auto& [w, h] : sizes)
            album.photos.push_back(make_photo(QStringLiteral("p%1").arg(album.photos.size()), w, h));
    }
    // Writes combination number n as wj_0_or_9_9_<n>.rar; tests that write number 1 and leave
    // zuhemoban_xuanhao untouched expect the default state to read this file.
    void write_combination(int n, const QStringList& entries) {
        dir.write("smxcwjj/wj_0_or_9_9/wj_0_or_9_9_" + QString::number(n) + ".rar",
                  pack_nested(combination_text(entries), 3));
    }
    QStringList used_names() const {
        QStringList names;
        for (const UsedTemplate& u : album.used_templates)
            names.append(u.template_name);
        return names;
    }
    // One entry per slot row across all used templates, in order, with -1 for a slot that holds no
    // photo.
    std::vector<int> slot_photos() const {
        std::vector<int> rows;
        for (const SlotRow& s : album.slot_rows)
            rows.push_back(s.photo_row.value_or(-1));
        return rows;
    }
    // Sets the mode on the shared state before every run and passes 0 as the second argument of
    // assign_templates.
    AssignmentResult assign(AssignmentMode mode) {
        state.mobanfashi = mode;
        return assign_templates(album, 0, state, services());
    }
};

// Two single-landscape templates alternate over four photos; the 300 x 300 photo still takes a
// landscape slot.
TEST_F(Assignment, RotationCyclesThroughTheCatalogueInOrder) {
    catalogue = make_catalogue({{"A", "|heng|", "|picture_1|"}, {"B", "|heng|", "|picture_1|"}});
    add_photos({{400, 300}, {400, 300}, {400, 300}, {300, 300}});
    const AssignmentResult result = assign(AssignmentMode::Random);
    EXPECT_EQ(used_names(), QStringList({"A", "B", "A", "B"}));
    EXPECT_EQ(slot_photos(), std::vector<int>({0, 1, 2, 3})) << "photos in order; the square one as landscape";
    EXPECT_EQ(result.photos_left, 0);
    // Every used template must report the finished match state, and every photo must end fitted.
    for (const UsedTemplate& u : album.used_templates)
        EXPECT_EQ(u.match_state(), QStringLiteral("已完成"));
    for (const PhotoEntry& p : album.photos)
        EXPECT_TRUE(p.fitted);
    EXPECT_TRUE(album.slot_rows[0].matched);
    EXPECT_EQ(album.slot_rows[0].photo_location, album.photos[0].location);
    EXPECT_EQ(album.slot_rows[0].jiancai_width, 1920) << "default placement applied";
    EXPECT_TRUE(ui.messages.empty());
}

// Photo 0 is landscape, photo 1 portrait and photos 2 to 4 landscape; mix needs one of each and
// two needs two landscapes, so the two-slot templates are used while enough photos remain.
TEST_F(Assignment, AdvancedTemplatesAreOfferedOnlyWhileEnoughPhotosWait) {
    catalogue = make_catalogue({{"mix", "|heng|shu|", "|picture_1|picture_2|"},
                                {"two", "|heng|heng|", "|picture_1|picture_2|"},
                                {"L", "|heng|", "|picture_1|"},
                                {"P", "|shu|", "|picture_1|"}});
    add_photos({{400, 300}, {300, 400}, {400, 300}, {400, 300}, {400, 300}});
    assign(AssignmentMode::Random);
    // Step 1: mix takes photos 0 and 1, two takes 2 and 3, L takes 4. Nothing waits then.
    EXPECT_EQ(used_names(), QStringList({"mix", "two", "L"}));
    EXPECT_EQ(slot_photos(), std::vector<int>({0, 1, 2, 3, 4}));
}

// Only landscape slots exist, so the portrait photos in rows 1 and 2 are never placed. L is used
// for rows 0 and 3, and one message reports the 2 photos left.
TEST_F(Assignment, RotationStopsAndNamesThePhotosNoTemplateTakes) {
    catalogue = make_catalogue({{"L", "|heng|", "|picture_1|"}});
    add_photos({{400, 300}, {300, 400}, {300, 400}, {400, 300}});
    const AssignmentResult result = assign(AssignmentMode::Random);
    EXPECT_EQ(result.photos_left, 2);
    EXPECT_EQ(used_names(), QStringList({"L", "L"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("2")) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].text, photos_left_message(2));
    // An unplaced photo keeps fitted false.
    EXPECT_FALSE(album.photos[1].fitted);
}

// Three landscape photos and entries two~2~0~, a malformed broken~1 and L~5~0~. two is applied
// twice (0,1 then 2 and a wrapped 0). L's one slot cannot give 5 landscapes, and the malformed
// entry is skipped.
TEST_F(Assignment, CombinationAppliesEntriesUntilEveryPhotoIsPlacedReusingPhotos) {
    catalogue = make_catalogue({{"two", "|heng|heng|", "|picture_1|picture_2|"}, {"L", "|heng|", "|picture_1|"}});
    write_combination(1, {"two~2~0~", "broken~1", "L~5~0~"});
    add_photos({{400, 300}, {400, 300}, {400, 300}});
    const AssignmentResult result = assign(AssignmentMode::Combination);
    EXPECT_EQ(result.photos_left, 0);
    EXPECT_EQ(used_names(), QStringList({"two", "two"})) << "L with other counts matches nothing";
    EXPECT_EQ(slot_photos(), std::vector<int>({0, 1, 2, 0})) << "the cursor wraps and reuses the first photo";
    EXPECT_EQ(state.landscape_cursor, 0);
    EXPECT_TRUE(ui.messages.empty());
    // The combination is unpacked to this ini file in the work folder and must be removed once
    // read.
    EXPECT_FALSE(QFile::exists(root.work_dir() + "/wjj_00_j_y3-4.ini")) << "the unpacked text is deleted";
}

// A portrait photo with only landscape slots available can never be placed; the loop must end
// after a round that places nothing and report 1 photo left.
TEST_F(Assignment, CombinationWithoutSlotsForAKindStopsAfterARoundWithoutProgress) {
    catalogue = make_catalogue({{"L", "|heng|", "|picture_1|"}});
    write_combination(1, {"L~1~0~"});
    add_photos({{400, 300}, {300, 400}});
    const AssignmentResult result = assign(AssignmentMode::Combination);
    EXPECT_EQ(result.photos_left, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, photos_left_message(1));
}

// Number 4 was never written, so reading the combination fails: nothing is assigned, the photo
// stays left, and one message appears under the 组合模板 title.
TEST_F(Assignment, UnreadableCombinationIsReportedAndAssignsNothing) {
    catalogue = make_catalogue({{"L", "|heng|", "|picture_1|"}});
    add_photos({{400, 300}});
    state.zuhemoban_xuanhao = 4;
    const AssignmentResult result = assign(AssignmentMode::Combination);
    EXPECT_EQ(result.photos_left, 1);
    EXPECT_TRUE(album.used_templates.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("组合模板"));
}

// Five L templates take photos 0 to 4; deleting the third frees photo 2. The fitting job then
// places only that photo, appending a new L at the end of the slot rows.
TEST_F(Assignment, FittingJobContinuesFromTheCombinationCursors) {
    catalogue = make_catalogue({{"L", "|heng|", "|picture_1|"}});
    write_combination(1, {"L~1~0~"});
    add_photos({{400, 300}, {400, 300}, {400, 300}, {400, 300}, {400, 300}});
    assign(AssignmentMode::Combination);
    ASSERT_EQ(slot_photos(), std::vector<int>({0, 1, 2, 3, 4}));
    ASSERT_EQ(state.landscape_cursor, 4);
    delete_used_template(album, 2);
    const AssignmentResult result = run_fitting_job(album, state, services());
    EXPECT_EQ(result.photos_left, 0);
    EXPECT_EQ(slot_photos(), std::vector<int>({0, 1, 3, 4, 2}));
    EXPECT_EQ(state.landscape_cursor, 0) << "the cursor passed the one-row work list and started again";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("照片与模板自动匹配已完成！"));
}

// An empty album draws the no-photos message. An album whose photos are all fitted draws the
// completion message at once. Neither run adds a used template.
TEST_F(Assignment, FittingJobAnswersAtOnceWithNothingToDo) {
    catalogue = make_catalogue({{"L", "|heng|", "|picture_1|"}});
    run_fitting_job(album, state, services());
    add_photos({{400, 300}});
    album.photos[0].fitted = true;
    run_fitting_job(album, state, services());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("没有添加照片文件！"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("照片与模板自动匹配已完成！"));
    EXPECT_TRUE(album.used_templates.empty());
}

// The shipped default background is a 64 x 36 JPEG packed as wj_0_or_6_6. One background row
// already names a picture, and one used template exists before assigning.
TEST_F(Assignment, DefaultBackgroundFillsOnlyRowsWithoutAPicture) {
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    dir.write("smxcwjj/wj_0_or_6_6/wj_0_or_6_6.rar", pack_nested(encode_jpeg(picture, 90), 3));
    catalogue = make_catalogue({{"P", "|shu|", "|picture_1|"}});
    add_photos({{300, 400}, {300, 400}});
    album.backgrounds.resize(1);
    album.backgrounds[0].picture_name = "mine";
    album.backgrounds[0].location = "/photos/mine.jpg";
    // With the blank template and two P templates added, the background list grows to three rows;
    // only rows without a picture get the default.
    album.used_templates.resize(1);
    assign(AssignmentMode::Random);
    ASSERT_EQ(album.backgrounds.size(), 3u);
    EXPECT_EQ(album.backgrounds[0].picture_name, "mine") << "a chosen picture is kept";
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(album.backgrounds[std::size_t(r)].picture_name, "wj_0_or_6_6");
        EXPECT_EQ(album.backgrounds[std::size_t(r)].picture_format, ".jpg");
        EXPECT_EQ(album.backgrounds[std::size_t(r)].width, 64);
        EXPECT_EQ(album.backgrounds[std::size_t(r)].location, root.default_background_jpeg());
    }
}

// Both damaged forms, bytes that are no valid packing and a valid packing holding no JPEG, must
// leave every row without a location and name the default background's path in one message.
TEST_F(Assignment, ADamagedDefaultBackgroundIsReportedNamingItAndTheRowsStayEmpty) {
    catalogue = make_catalogue({{"P", "|shu|", "|picture_1|"}});
    const std::pair<const char*, QByteArray> damaged[] = {
        {"damaged packing", QByteArray("\xff\xff\xff\x7f garbage", 12)},
        {"not a picture", pack_nested("not a jpeg at all", 3)},
    };
    for (const auto& [what, packed] : damaged) {
        // Resets the album and messages so each case starts from one photo, one background row and
        // one used template.
        album = {};
        ui.messages.clear();
        dir.write("smxcwjj/wj_0_or_6_6/wj_0_or_6_6.rar", packed);
        add_photos({{300, 400}});
        album.backgrounds.resize(1);
        album.used_templates.resize(1);
        assign(AssignmentMode::Random);
        for (const BackgroundRow& row : album.backgrounds)
            EXPECT_TRUE(row.location.isEmpty()) << what;
        ASSERT_EQ(ui.messages.size(), 1u) << what;
        EXPECT_TRUE(ui.messages[0].text.contains(root.default_background())) << ui.messages[0].text.toStdString();
    }

    // With none shipped at all, the rows stay as they are and nothing is said.
    QFile::remove(root.default_background());
    album = {};
    ui.messages.clear();
    add_photos({{300, 400}});
    album.backgrounds.resize(1);
    album.used_templates.resize(1);
    assign(AssignmentMode::Random);
    EXPECT_TRUE(ui.messages.empty());
}

// An unknown text yields an empty optional rather than a mode.
TEST(AssignmentModeText, RoundTrips) {
    EXPECT_EQ(to_text(AssignmentMode::Random), "shiyong_suijimoban");
    EXPECT_EQ(to_text(AssignmentMode::Combination), "shiyong_zuhemoban");
    EXPECT_EQ(assignment_mode_from_text("shiyong_zuhemoban"), AssignmentMode::Combination);
    EXPECT_FALSE(assignment_mode_from_text("other"));
}

// canshu_2 has too few '~' and is dropped, canshu_3 with empty fields is kept, canshu_4 keeps
// despite an extra field, and canshu_5 is absent. The sums over the kept entries are landscape
// 2+0+0=2 and portrait 0+0+1=1.
TEST(CombinationFile, MalformedEntriesAreIgnored) {
    const TemplateCombination c = parse_combination(
        encode_gbk(QStringLiteral("[zuhemoban_canshu]\nshuliang=5\ncanshu_1=双影~2~0~\ncanshu_2=x~1~1\n"
                                  "canshu_3=~~~\ncanshu_4=竖~0~1~extra\n")));
    ASSERT_EQ(c.entries.size(), 3u) << "a missing entry and one with two '~' are dropped";
    EXPECT_EQ(c.entries[0].template_name, QStringLiteral("双影"));
    EXPECT_EQ(c.entries[0].landscape, "2");
    EXPECT_EQ(c.entries[2].portrait, "1");
    EXPECT_EQ(c.required_landscape, 2);
    EXPECT_EQ(c.required_portrait, 1);
    EXPECT_TRUE(c.name.isEmpty()) << "a combination may carry no name";
    // A shuliang too large for an int yields no entries.
    EXPECT_TRUE(parse_combination("[zuhemoban_canshu]\nshuliang=99999999999\n").entries.empty());
    // mingcheng supplies the name even when shuliang is 0.
    EXPECT_EQ(parse_combination(encode_gbk(QStringLiteral("[zuhemoban_canshu]\nshuliang=0\nmingcheng=婚礼\n"))).name,
              QStringLiteral("婚礼"));
}

// Counts must be non-negative and small enough. a (2147483647, INT_MAX), c (-3) and d (99999999)
// are dropped, leaving b (1,0) and e (0,2), so the sums are 1 and 2.
TEST(CombinationFile, EntriesAskingForImpossiblePhotoCountsAreIgnored) {
    const TemplateCombination c = parse_combination(
        "[zuhemoban_canshu]\nshuliang=5\ncanshu_1=a~2147483647~0~\ncanshu_2=b~1~0~\ncanshu_3=c~-3~1~\n"
        "canshu_4=d~2~99999999~\ncanshu_5=e~0~2~\n");
    ASSERT_EQ(c.entries.size(), 2u) << "only b and e ask for counts a template can have";
    EXPECT_EQ(c.entries[0].template_name, "b");
    EXPECT_EQ(c.required_landscape, 1);
    EXPECT_EQ(c.required_portrait, 2);
}

// Each numbered file gives one row captioned with its number. a~1~0~ plus b~2~3~ gives 3 landscape
// and 3 portrait, a total of 6. The damaged second file still gets a zero row, and a missing data
// root gives an empty list.
TEST(CombinationFile, ListHasOneRowPerFileWithItsSums) {
    test::TempFolder dir;
    const DataRoot root(dir.file("smxcwjj"));
    dir.write("smxcwjj/wj_0_or_9_9/wj_0_or_9_9_1.rar", pack_nested(combination_text({"a~1~0~", "b~2~3~"}), 3));
    dir.write("smxcwjj/wj_0_or_9_9/wj_0_or_9_9_2.rar", "damaged");
    const auto rows = combination_list(root);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].caption, QStringLiteral("模板组合 - 1"));
    EXPECT_EQ(rows[0].landscape, 3);
    EXPECT_EQ(rows[0].portrait, 3);
    EXPECT_EQ(rows[0].total(), 6);
    EXPECT_EQ(rows[1].total(), 0) << "a damaged file keeps its row position";
    EXPECT_TRUE(combination_list(DataRoot(dir.file("none"))).empty());
}

// Any requirement above zero is phrased as 1 photo of that kind, so 2 portrait still reads 1. With
// both zero, the given old text comes back unchanged.
TEST(CombinationFile, ExplanationLine) {
    EXPECT_EQ(combination_explanation(1, 0, "old"), QStringLiteral("说明：选中的组合模板至少需要 1 张横照片"));
    EXPECT_EQ(combination_explanation(0, 2, "old"), QStringLiteral("说明：选中的组合模板至少需要 1 张竖照片"));
    EXPECT_EQ(combination_explanation(1, 2, "old"), QStringLiteral("说明：选中的组合模板至少需要 1 张横照片和 1 张竖照片"));
    EXPECT_EQ(combination_explanation(0, 0, "old"), "old");
}

// First answer: /w.jpg (400 x 400) counts as landscape and /bad.jpg has no size, so it is dropped.
// The portrait need is still unmet, so one message asks for a portrait and the dialog opens again,
// where /t.jpg (300 x 400) meets it.
TEST(CombinationCheck, AsksAgainUntilEveryRequiredKindIsThere) {
    ScriptedUi ui;
    ui.file_answers = {{"/w.jpg", "/bad.jpg"}, {"/t.jpg"}};
    const StoredSize size = [](const QString& path) -> std::optional<QSize> {
        if (path == "/w.jpg")
            return QSize(400, 400);
        if (path == "/t.jpg")
            return QSize(300, 400);
        return std::nullopt;
    };
    QStringList heng, shu;
    const auto pending = combination_check(ui, 1, 1, heng, shu, size);
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, QStringList({"/w.jpg", "/t.jpg"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("当前选中的组合模板，至少需要添加 1 张竖照片,点[确定]按钮继续添加照片"));

    // The scripted answers are used up, so the dialog acts as cancelled and the check returns an
    // empty optional.
    QStringList heng2, shu2;
    EXPECT_FALSE(combination_check(ui, 1, 0, heng2, shu2, size)) << "cancelled dialog";
}

} // namespace
} // namespace velmora
