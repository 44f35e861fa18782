// The commands of the two effect windows on their lists: refusals, questions, list and view.
#include <gtest/gtest.h>

#include "core/scripted_ui.h"
#include "effects/automatic_effect_checks.h"
#include "effects/effect_album.h"
#include "effects/effect_fixture.h"
#include "effects/picture_effect_editing.h"
#include "effects/text_effect_editing.h"

namespace velmora {
namespace {

// Each label holds two digits and then its unit. clock() joins the digits, so this time reads
// "00:01:05" (checked at the end of the first test).
const StartTimeChoice kTime{QStringLiteral("00  时"), QStringLiteral("01  分"), QStringLiteral("05  秒")};

// Keeps only the text of each recorded message, in order, so a whole sequence can be compared with
// one list.
QStringList messages(const ScriptedUi& ui) {
    QStringList out;
    for (const auto& m : ui.messages)
        out << m.text;
    return out;
}

// The cases show the order of the checks in refuse_adding. An empty installed list is refused
// first, even when nothing is chosen and the time is blank. A blank minute or second comes before
// a missing selection. Each refusal uses the wording of its own kind. A refusal shows exactly one
// message and a pass shows none.
TEST(EffectCommands, AddingIsRefusedInOrderWithTheKindsOwnWords) {
    struct Case {
        EffectKind kind;
        int listed;
        StartTimeChoice time;
        bool chosen;
        const char* message;   // "" when not refused
    };
    // Each of these times leaves exactly one field blank. That blank field is the fault the case
    // checks, apart from the selection flag.
    const StartTimeChoice no_minute{QStringLiteral("00  时"), {}, QStringLiteral("05  秒")};
    const StartTimeChoice no_second{QStringLiteral("00  时"), QStringLiteral("01  分"), {}};
    const Case cases[] = {
        {EffectKind::Picture, 0, {}, false, "先安装画面特效！没有找到画面特效文件。"},
        {EffectKind::Text, 0, kTime, true, "先安装文字特效！没有找到文字特效文件。"},
        {EffectKind::Picture, 3, no_minute, true, "(特效出现时间)分钟不能为空！"},
        {EffectKind::Text, 3, no_second, false, "(特效出现时间)秒数不能为空！"},
        {EffectKind::Picture, 3, kTime, false, "(画面特效)不能为空！"},
        {EffectKind::Text, 3, kTime, false, "(文字特效)不能为空！"},
        {EffectKind::Text, 3, kTime, true, ""},
    };
    // A fresh ScriptedUi for every case, so messages from earlier cases cannot reach this case's
    // comparison.
    for (const Case& c : cases) {
        ScriptedUi ui;
        const bool refused = refuse_adding(ui, c.kind, c.listed, c.time, c.chosen);
        // A non-empty expected message means refused. The message is streamed into the failure
        // output so a failing case can be told apart.
        EXPECT_EQ(refused, *c.message != 0) << c.message;
        EXPECT_EQ(messages(ui), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    EXPECT_EQ(kTime.clock(), "00:01:05");
}

// An empty list is refused first, with the kind's own words, in either mode. Selection index 2
// with 2 rows is out of range and counts as no selection. The All mode passes without any
// selection.
TEST(EffectCommands, RowAndPreviewCommandsNeedRowsAndASelection) {
    struct Case {
        EffectKind kind;
        EffectPreviewMode mode;
        int rows;
        std::optional<int> selected;
        const char* message;
    };
    const Case cases[] = {
        {EffectKind::Picture, EffectPreviewMode::Single, 0, std::nullopt, "没有添加画面特效!"},
        {EffectKind::Text, EffectPreviewMode::All, 0, std::nullopt, "没有添加文字特效!"},
        {EffectKind::Picture, EffectPreviewMode::Single, 2, std::nullopt, "没有选中已添加的特效！"},
        {EffectKind::Text, EffectPreviewMode::Single, 2, 2, "没有选中已添加的特效！"},
        {EffectKind::Picture, EffectPreviewMode::All, 2, std::nullopt, ""},
        {EffectKind::Text, EffectPreviewMode::Single, 2, 1, ""},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        EXPECT_EQ(refuse_preview(ui, c.kind, c.mode, c.rows, c.selected), *c.message != 0) << c.message;
        EXPECT_EQ(messages(ui), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    // The preview modes map to these fixed strings, pinned exactly as they stand.
    EXPECT_EQ(to_text(EffectPreviewMode::Single), "dangeyulan");
    EXPECT_EQ(to_text(EffectPreviewMode::All), "quanbuyulan");
}

// The callback stands in for the deletion. It records which way it was asked for and returns how
// many rows it removed. The window closes only when that count is above zero, and one message is
// shown either way.
TEST(EffectCommands, SelectiveDeleteTellsWhatItFoundAndClosesOnlyAfterDeleting) {
    struct Case {
        EffectKind kind;
        EffectAddedBy way;
        int removed;
        const char* message;
    };
    const Case cases[] = {
        {EffectKind::Picture, EffectAddedBy::Hand, 0, "没有找到手动添加的画面特效！"},
        {EffectKind::Text, EffectAddedBy::Automatic, 0, "没有找到自动添加的文字特效！"},
        {EffectKind::Picture, EffectAddedBy::Automatic, 2,
         "已经全部删除自动添加的画面特效,单击[确定]按钮返回到画面特效窗口！"},
        {EffectKind::Text, EffectAddedBy::Hand, 1, "已经全部删除手动添加的文字特效,单击[确定]按钮返回到文字特效窗口！"},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        std::optional<EffectAddedBy> asked;
        const bool closes = run_selective_delete(ui, c.kind, c.way, [&](EffectAddedBy w) {
            asked = w;
            return c.removed;
        });
        EXPECT_EQ(closes, c.removed > 0);
        EXPECT_EQ(asked, c.way);
        EXPECT_EQ(messages(ui), QStringList{QString::fromUtf8(c.message)});
    }
    // An empty list is refused before any way is chosen, with a message of its own.
    ScriptedUi ui;
    EXPECT_TRUE(refuse_selective_delete(ui, EffectKind::Text, 0));
    EXPECT_EQ(messages(ui), QStringList{"没有找到添加的文字特效！"});
    // The option label joins the way and the kind into one sentence.
    EXPECT_EQ(selective_delete_option(EffectKind::Picture, EffectAddedBy::Hand), "全部删除手动添加的画面特效");
}

// Members are built in declaration order, so the temporary folder exists before DataRoot is built
// from its path.
struct Installed {
    test::TempFolder dir;
    DataRoot root{dir.path()};
    ScriptedUi ui;
};

TEST(PictureEffectEditing, AddAndDeleteKeepListAndViewAligned) {
    Installed in;
    // Installs 光1 to 光3 with frame counts 10, 20 and 30.
    for (int n = 1; n <= 3; ++n)
        test::install_effect(in.root, EffectId::picture(n),
                             {.name = QStringLiteral("光%1").arg(n), .frame_count = QString::number(10 * n)});
    PictureEffectTable table;
    PictureEffectEditing editing(table, in.root, in.ui);
    // The arguments are the installed count, the index into the installed list and the start time.
    // Adding indexes 0, 2 and 1 gives the rows 光1, 光3, 光2.
    ASSERT_TRUE(editing.add(3, 0, kTime));
    ASSERT_TRUE(editing.add(3, 2, {QStringLiteral("01  时"), QStringLiteral("00  分"), QStringLiteral("00  秒")}));
    ASSERT_TRUE(editing.add(3, 1, kTime));
    const PictureEffectEntry& first = table.at(0);
    // Frame count 10 comes from 光1's definition and the start from kTime. The remaining cells are
    // the defaults of a hand-added entry.
    EXPECT_EQ(first.cells(), (QStringList{"10", "00:01:05", "暂无", "tingzhi", "光1", "0", "手动添加", "wu"}));
    // A view row holds the 1-based position, frames, start, name and way. Row 1 is 光3, added
    // second, at 01:00:00.
    EXPECT_EQ(table.view_row(1).cells(), (QStringList{"2", "30", "01:00:00", "光3", "手动添加"}));

    // Declined: nothing changes. Confirmed: the middle row goes, and the rows after it move up.
    EXPECT_FALSE(editing.delete_selected(1));
    EXPECT_EQ(table.size(), 3);
    in.ui.confirm_answers = {true};
    EXPECT_TRUE(editing.delete_selected(1));
    ASSERT_EQ(table.size(), 2);
    // After the middle row is removed, positions are renumbered from 1. Each view row still names
    // the entry at its own index.
    for (int i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table.view_row(i).position, i + 1);
        EXPECT_EQ(table.view_row(i).name, table.at(i).name);
    }
    EXPECT_EQ(table.at(1).name, "光2");
    // Both delete questions are recorded, the declined one included.
    ASSERT_EQ(in.ui.questions.size(), 2u);
    EXPECT_EQ(in.ui.questions[0].title, "删除画面特效");
    EXPECT_EQ(in.ui.questions[0].question, "是否确定要删除选中的画面特效?");

    in.ui.confirm_answers = {true};
    EXPECT_TRUE(editing.delete_all());
    EXPECT_EQ(in.ui.questions.back().question, "是否确定要删除全部添加的画面特效?");
    EXPECT_TRUE(table.empty());
    // On an empty list delete_all asks nothing. It shows the no-effects message instead, the only
    // message in this test.
    EXPECT_FALSE(editing.delete_all());
    EXPECT_EQ(messages(in.ui), QStringList{"没有添加画面特效!"});
}

// A non-numeric frame count makes the definition unusable. add fails, the table stays empty, and
// one message names the definition file.
TEST(PictureEffectEditing, AnEffectWhoseDefinitionIsRefusedIsNamedAndNotAdded) {
    Installed in;
    test::install_effect(in.root, EffectId::picture(1), {.frame_count = QStringLiteral("many")});
    PictureEffectTable table;
    PictureEffectEditing editing(table, in.root, in.ui);
    EXPECT_FALSE(editing.add(1, 0, kTime));
    EXPECT_TRUE(table.empty());
    ASSERT_EQ(in.ui.messages.size(), 1u);
    EXPECT_TRUE(in.ui.messages[0].text.contains(QStringLiteral("wj_x_g_c_l_1.ini"))) << in.ui.messages[0].text.toStdString();
}

TEST(PictureEffectEditing, CombinationsNeedMatchedTemplatesAndConsentToEmptyTheList) {
    Installed in;
    PictureEffectTable table;
    PictureEffectEditing editing(table, in.root, in.ui);
    // The albums hold no templates, one unmatched template, and one unmatched plus one matched
    // template. The last is enough to go on.
    test::EffectAlbum none(std::initializer_list<test::MarkedTemplate>{});
    test::EffectAlbum unmatched({{.complete = false}});
    test::EffectAlbum matched({{.complete = false}, {}});
    EXPECT_FALSE(editing.prepare_combinations(none.album));
    EXPECT_FALSE(editing.prepare_combinations(unmatched.album));
    EXPECT_EQ(messages(in.ui), (QStringList{"没有添加相片文件或模板文件!", "已经添加的模板文件没有匹配相片文件!"}));
    // With an empty effect list there is nothing to delete, so the combinations go ahead without a
    // question.
    EXPECT_TRUE(editing.prepare_combinations(matched.album)) << "an empty list asks nothing";
    EXPECT_TRUE(in.ui.questions.empty());

    // One entry makes the list non-empty, so the next call asks first. With no answer queued, it
    // is declined.
    table.append({.frame_count = 5, .start = "00:00:00"});
    EXPECT_FALSE(editing.prepare_combinations(matched.album));
    EXPECT_EQ(table.size(), 1) << "declined: the effects stay";
    in.ui.confirm_answers = {true};
    EXPECT_TRUE(editing.prepare_combinations(matched.album));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(in.ui.questions.back().title, "删除画面特效");
    EXPECT_EQ(in.ui.questions.back().question,
              "使用[自动添加组合特效]功能,需要先删除已经添加的画面特效!是否确定要删除已经添加的画面特效?");
}

// The album, the lists over it and the editing object are built in declaration order, each from
// the one before. root and ui come from Installed.
struct TextWindowLists : Installed {
    test::EffectAlbum a;
    TextEffectLists lists{a.album, a.catalogue};
    TextEffectEditing editing{lists, root, ui};

    explicit TextWindowLists(std::initializer_list<test::MarkedTemplate> templates = {}) : a(templates) {}
};

// Positions 1, 15 and 41 of the category selector are separators. Choosing one shows a message and
// falls back to position 0, whose listing covers every category. Position 16 lists only category
// 8.
TEST(TextEffectEditing, SeparatorsAreRefusedAndTheFirstCategoryTakenInstead) {
    TextWindowLists t;
    test::install_effect(t.root, EffectId::text(1, 1), {.name = QStringLiteral("喜")});
    test::install_effect(t.root, EffectId::text(8, 1), {.name = QStringLiteral("毕业快乐")});
    test::install_effect(t.root, EffectId::text(8, 2), {.name = QStringLiteral("前程似锦")});
    // Empty folders for categories 2 to 7 lie between the two installed categories. The listing at
    // position 0 still reaches category 8 past them.
    for (int g = 2; g < 8; ++g)
        QDir().mkpath(t.root.text_effect_category_folder(g));
    ASSERT_EQ(text_effect_category_selector()[15], "------------") << "the separator after 08 毕业文字元素";
    for (int separator : {1, 15, 41}) {
        t.ui.messages.clear();
        const CategoryChoice choice = t.editing.choose_category(separator);
        EXPECT_EQ(choice.position, 0) << separator;
        EXPECT_EQ(choice.listing.names, (QStringList{"喜", "毕业快乐", "前程似锦"}));
        EXPECT_EQ(messages(t.ui), QStringList{"没有选中文字特效分类！"});
    }
    t.ui.messages.clear();
    const CategoryChoice graduation = t.editing.choose_category(16);
    EXPECT_EQ(graduation.position, 16);
    EXPECT_EQ(graduation.listing.names, (QStringList{"毕业快乐", "前程似锦"}));
    // ids run parallel to names, so index 1 is the second effect of category 8.
    EXPECT_EQ(graduation.listing.ids[1], EffectId::text(8, 2));
    EXPECT_TRUE(t.ui.messages.empty());
}

// A listing walks the effect numbers of a category and stops at the first folder with no
// definition, saying so once. With nothing installed the list is empty and the same message
// appears.
TEST(TextEffectEditing, AListingStopsAtAFolderWithoutDefinitionAndSaysSo) {
    TextWindowLists t;
    EXPECT_TRUE(t.editing.choose_category(0).listing.names.isEmpty());
    EXPECT_EQ(messages(t.ui), QStringList{"没有找到选中的文字特效文件！"}) << "nothing installed at all";
    t.ui.messages.clear();
    test::install_effect(t.root, EffectId::text(2, 1), {.name = QStringLiteral("宝贝")});
    test::install_bare_folder(t.root, EffectId::text(2, 2));
    test::install_effect(t.root, EffectId::text(2, 3));
    // Position 4 lists category 2. Effect 2,3 lies past the bare folder 2,2, so it is never
    // reached.
    EXPECT_EQ(t.editing.choose_category(4).listing.names, QStringList{"宝贝"});
    EXPECT_EQ(messages(t.ui), QStringList{"没有找到选中的文字特效文件！"});
}

TEST(TextEffectEditing, AddedEffectsTakeTheirDefaultPositionAndResetCentresAndStores) {
    TextWindowLists t;
    // 福 has no still or position in its definition, so it takes the default position.
    test::install_effect(t.root, EffectId::text(1, 1), {.name = QStringLiteral("福"), .frame_count = QStringLiteral("8")});
    test::install_effect(t.root, EffectId::text(1, 2),
                         {.name = QStringLiteral("囍"), .still = QStringLiteral("2"), .position = QStringLiteral("z"),
                          .preview_size = {120, 60}});
    test::install_effect(t.root, EffectId::text(1, 3));
    ASSERT_TRUE(t.editing.add(3, EffectId::text(1, 1), kTime));
    ASSERT_TRUE(t.editing.add(3, EffectId::text(1, 2), kTime));
    // After the name and the 0 come 福's x of 10 and y of 20. The trailing cells are empty apart
    // from the way and the last fixed value.
    EXPECT_EQ(t.lists.table().at(0).cells(),
              (QStringList{"8", "00:01:05", "暂无", "tingzhi", "福", "0", "10", "20", "1", "", "", "", "", "手动添加", "wu"}));
    // 340 and 195 are (800 − 120) / 2 and (450 − 60) / 2, which centres 囍's 120 by 60 still. The
    // same 800 and 450 bound the sliders in the window test.
    EXPECT_EQ(QPoint(t.lists.table().at(1).x, t.lists.table().at(1).y), QPoint(340, 195)) << "centred by its still";

    // A definition gone by the time it is added: named by the one message, nothing added.
    QFile::remove(effect_definition_file(t.root, EffectId::text(1, 3)));
    EXPECT_FALSE(t.editing.add(3, EffectId::text(1, 3), kTime));
    EXPECT_EQ(messages(t.ui), QStringList{"没有找到选中的文字特效文件！"});
    EXPECT_EQ(t.lists.table().size(), 2);

    // The still shows where the row lies; a move is stored only by "保存"; "重置" centres again.
    const std::optional<PlacedStill> still = t.editing.click_row(1);
    // click_row returns the still picture together with the row's stored position.
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->picture.size(), QSize(120, 60));
    EXPECT_EQ(still->position, QPoint(340, 195));
    // Any point is stored as given, a negative x included.
    EXPECT_TRUE(t.editing.save_position(1, QPoint(-30, 400)));
    EXPECT_EQ(QPoint(t.lists.table().at(1).x, t.lists.table().at(1).y), QPoint(-30, 400));
    const std::optional<PlacedStill> reset = t.editing.reset_position(1);
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->position, QPoint(340, 195));
    EXPECT_EQ(QPoint(t.lists.table().at(1).x, t.lists.table().at(1).y), QPoint(340, 195)) << "stored";
    // mid(1) skips the earlier missing-definition message.
    EXPECT_EQ(messages(t.ui).mid(1), (QStringList{"当前设置保存完成！", "当前设置重置完成！"}));

    // Without a definition "重置" leaves the position and still says it is done.
    t.lists.table().at(0).x = 77;
    QFile::remove(effect_definition_file(t.root, EffectId::text(1, 1)));
    EXPECT_TRUE(t.editing.reset_position(0).has_value());
    EXPECT_EQ(t.lists.table().at(0).x, 77);
    EXPECT_EQ(messages(t.ui).back(), "当前设置重置完成！");
}

// With an empty list, click_row and may_move are each refused with the no-effects message. Once a
// row exists, save and reset without a selection each give the not-selected message, and
// may_move(0) passes.
TEST(TextEffectEditing, PositionCommandsNeedASelectedRow) {
    TextWindowLists t;
    EXPECT_FALSE(t.editing.click_row(std::nullopt));
    EXPECT_FALSE(t.editing.may_move(0));
    t.lists.table().append({.frame_count = 3, .start = "00:00:00", .category = 1});
    EXPECT_FALSE(t.editing.save_position(std::nullopt, {}));
    EXPECT_FALSE(t.editing.reset_position(std::nullopt));
    EXPECT_TRUE(t.editing.may_move(0));
    EXPECT_EQ(messages(t.ui), (QStringList{"没有添加文字特效!", "没有添加文字特效!", "没有选中已添加的特效！",
                                           "没有选中已添加的特效！"}));
}

// Three automatic effects on the first template and one on the second, as a placement leaves them.
void place_automatic(TextWindowLists& t) {
    // Tag for each used template. Every slot row takes the tag of the template its used_row points
    // at.
    const QString tags[] = {QStringLiteral("101010_0"), QStringLiteral("101010_1")};
    for (SlotRow& slot : t.a.album.slot_rows)
        slot.effect_mark = tags[slot.used_row];
    // Pairs of template row and frame offset. Each name is its offset, so rows can be told apart.
    const std::pair<int, int> effects[] = {{0, 10}, {0, 20}, {0, 30}, {1, 50}};
    for (const auto& [row, offset] : effects)
        t.lists.table().append({.frame_count = 20, .start = "00:00:00", .name = QString::number(offset),
                                .category = 1, .auto_tag = tags[row], .template_mark = "A", .template_row = row,
                                .frame_offset = offset, .added_by = EffectAddedBy::Automatic});
    // retime works out each automatic start from its template's place in the album plus the
    // entry's frame offset.
    t.lists.retime();
}

TEST(TextEffectEditing, DeletingAutomaticEffectsWarnsKeepsTheTagUntilTheLastAndRetimes) {
    // The first template has 500 frames and two slot rows, the second has 100 frames. Slot rows 0
    // and 1 belong to template 0 and slot row 2 to template 1.
    TextWindowLists t({{.frames = 500, .slot_count = 2}, {.frames = 100}});
    place_automatic(t);
    // The hand-added row sits at index 4, after the four automatic ones.
    t.lists.table().append({.frame_count = 5, .start = "00:00:09", .name = "hand", .category = 1});
    EXPECT_EQ(t.lists.table().at(3).start, "00:00:22") << "500 + 50 frames";

    // Every question from here on is answered yes.
    t.ui.default_confirm = true;
    // The hand-added row is deleted with the plain question, without the automatic warning.
    EXPECT_TRUE(t.editing.delete_selected(4));
    EXPECT_EQ(t.ui.questions.back().question, "是否确定要删除选中的文字特效?");
    // An automatic row brings the longer warning. Two of template 0's three effects remain after
    // this delete.
    EXPECT_TRUE(t.editing.delete_selected(0));
    EXPECT_EQ(t.ui.questions.back().title, "删除文字特效");
    EXPECT_EQ(t.ui.questions.back().question,
              "是否确定要删除选中的文字特效?删除后,自动匹配到模板中的文字特效也会被删除!");
    EXPECT_TRUE(t.editing.delete_selected(0));
    EXPECT_EQ(t.a.album.slot_rows[0].effect_mark, "101010_0") << "one effect still carries the tag";
    EXPECT_EQ(t.a.album.slot_rows[1].effect_mark, "101010_0");
    // Deleting template 0's last effect clears its tag from both of its slot rows. Template 1's
    // tag stays.
    EXPECT_TRUE(t.editing.delete_selected(0));
    EXPECT_TRUE(t.a.album.slot_rows[0].effect_mark.isEmpty()) << "the last one took the tag with it";
    EXPECT_TRUE(t.a.album.slot_rows[1].effect_mark.isEmpty());
    EXPECT_EQ(t.a.album.slot_rows[2].effect_mark, "101010_1");

    // Deleting does not move the second template's effect: retiming leaves it where it was.
    ASSERT_EQ(t.lists.table().size(), 1);
    EXPECT_EQ(t.lists.table().at(0).start, "00:00:22");
    EXPECT_EQ(t.lists.table().view_row(0).start, "00:00:22");
}

// Once template 0 is unmatched, its 500 frames no longer count. Retiming then puts template 1's
// effect at offset 50 from frame 0, which is 2 s.
TEST(TextEffectEditing, RetimingAfterATemplateLosesItsMatchMovesTheLaterEffects) {
    TextWindowLists t({{.frames = 500}, {.frames = 100}});
    place_automatic(t);
    t.a.album.used_templates[0].complete = false;   // as deleting a photo of it does
    t.ui.default_confirm = true;
    EXPECT_TRUE(t.editing.delete_selected(0));
    EXPECT_EQ(t.lists.table().at(2).start, "00:00:02") << "50 frames into the first matched template";
}

// The first delete_all has only a hand-added row, so its question has no warning. The second
// follows place_automatic and adds the warning, then clears the tag on every slot row.
TEST(TextEffectEditing, DeleteAllWarnsAboutAutomaticEffectsAndClearsEveryTag) {
    TextWindowLists t({{}, {}});
    t.lists.table().append({.frame_count = 5, .start = "00:00:01", .category = 1});
    t.ui.default_confirm = true;
    EXPECT_TRUE(t.editing.delete_all());
    EXPECT_EQ(t.ui.questions.back().question, "是否确定要删除全部添加的文字特效?");
    place_automatic(t);
    EXPECT_TRUE(t.editing.delete_all());
    EXPECT_EQ(t.ui.questions.back().question,
              "是否确定要删除全部添加的文字特效?删除后,自动添加到模板中的文字特效也会被全部删除!");
    for (const SlotRow& slot : t.a.album.slot_rows)
        EXPECT_TRUE(slot.effect_mark.isEmpty());
}

// Deleting by way removes the four automatic rows, keeps the hand row and clears every tag. A
// second request finds nothing, shows the not-found message and returns false.
TEST(TextEffectEditing, SelectiveDeleteOfAutomaticEffectsFreesTheTemplates) {
    TextWindowLists t({{}, {}});
    place_automatic(t);
    t.lists.table().append({.frame_count = 5, .start = "00:00:01", .category = 1});
    EXPECT_TRUE(t.editing.may_delete_selectively());
    EXPECT_TRUE(t.editing.delete_added_by(EffectAddedBy::Automatic));
    EXPECT_EQ(t.lists.table().size(), 1);
    for (const SlotRow& slot : t.a.album.slot_rows)
        EXPECT_TRUE(slot.effect_mark.isEmpty());
    EXPECT_FALSE(t.editing.delete_added_by(EffectAddedBy::Automatic));
    EXPECT_EQ(messages(t.ui), (QStringList{"已经全部删除自动添加的文字特效,单击[确定]按钮返回到文字特效窗口！",
                                           "没有找到自动添加的文字特效！"}));
}

// Each case runs the opening check and the placement check on separate ScriptedUi objects, so each
// message list belongs to one check.
TEST(AutomaticEffectChecks, EachPlacementSaysWhyItCannotRun) {
    struct Case {
        std::vector<test::MarkedTemplate> templates;
        bool tagged;
        std::optional<int> category;
        QStringList opening;    // text window's button
        QStringList placing;    // "自动加入"
    };
    const Case cases[] = {
        {{}, false, 0, {"没有添加相片文件或模板文件!"}, {"没有添加相片文件或模板文件!"}},
        {{{.complete = false}, {.complete = false}},
         false,
         2,
         {"已经添加的模板文件没有匹配相片文件!"},
         {"已经使用的模板文件有 2 个模板文件没有匹配相片文件!请匹配后再添加文字特效!"}},
        {{{.complete = false}, {}},
         false,
         2,
         {},
         {"已经使用的模板文件有 1 个模板文件没有匹配相片文件!这些将被忽略添加文字特效!"}},
        {{{}, {}}, true, 0, {"已经添加的模板文件,全部添加了文字特效!"}, {}},
        {{{}}, false, std::nullopt, {}, {"没有选择文字特效分类。"}},
        {{{}}, false, 15, {}, {"没有选择文字特效分类。"}},
    };
    for (const Case& c : cases) {
        // Starts with no templates and adds only the case's own.
        test::EffectAlbum a(std::initializer_list<test::MarkedTemplate>{});
        for (const test::MarkedTemplate& t : c.templates)
            a.add(t);
        // tagged marks every slot row, as if every template already carried text effects.
        for (SlotRow& slot : a.album.slot_rows)
            slot.effect_mark = c.tagged ? QStringLiteral("tag") : QString();
        ScriptedUi opening, placing;
        EXPECT_EQ(may_open_text_placement(opening, a.album), c.opening.isEmpty());
        // The placement goes on with no message, or when its only message warns that unmatched
        // templates will be skipped. Any other message stops it.
        const bool goes_on = c.placing.isEmpty() || c.placing[0].endsWith(QStringLiteral("这些将被忽略添加文字特效!"));
        EXPECT_EQ(may_place_text_effects(placing, a.album, c.category), goes_on);
        EXPECT_EQ(messages(opening), c.opening);
        EXPECT_EQ(messages(placing), c.placing);
    }
}

} // namespace
} // namespace velmora
