/*
 * Drives template management through its commands against a scripted interface, over either a
 * small in-memory catalogue or the shipped data copied into a temporary folder. The Management
 * fixture builds one TemplateManagement over the album, catalogue, settings, ScriptedUi, data
 * root, state and pool it owns, so each test reads results straight from those objects. ScriptedUi
 * records messages and questions and hands out the confirm and file-dialog answers a test scripts
 * before a command. Tests first put catalogue rows to use with use_template and fill slots with
 * drop_photo, then run the deletion, preview, external-add, fitting and combination commands.
 * Preview commands pass a request to `record`, and the tests check that the workspace is removed
 * and which rounds were left in the work folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/data_error.h"
#include "core/jpeg_writer.h"
#include "core/scripted_ui.h"
#include "support/test_support.h"
#include "templates/album_fixture.h"
#include "templates/lottie_template_fixture.h"
#include "templates/template_management.h"
#include "templates/template_preview_movie.h"
#include "templates/used_templates.h"

namespace velmora {
namespace {

using test::list_row;
using test::make_catalogue;
using test::make_photo;
using test::LottieJson;

// Lists only regular files, sorted by name, so subfolders are left out; a folder that does not
// exist gives an empty list.
QStringList file_names(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Template management over an in-memory catalogue, or over the shipped one copied into a
// temporary data folder.
struct Management {
    // Members are built in declaration order, so `folder` exists before `root` is placed inside
    // it, and every service exists before `management` takes it; moving a member below
    // `management` would hand it an unbuilt object.
    test::TempFolder folder;
    DataRoot root{folder.file(QStringLiteral("smxcwjj"))};
    TemplateCatalogue catalogue;
    Album album;
    SystemSettings settings;
    ScriptedUi ui;
    AppState state;
    BackgroundPool pool;
    // The last service is a callback that returns 0 for any int it gets.
    TemplateManagement management{{album, catalogue, settings, ui, root, state, pool, [](int) { return 0; }}};
    std::vector<TemplatePreviewRequest> previews;
    // Passed to the preview commands as the window opener. Its checks run while the command is
    // still inside the call, before the command removes its preview workspace, which the tests
    // check afterwards.
    OpenTemplatePreview record = [this](const TemplatePreviewRequest& r) {
        // What the preview window would find while it is open.
        EXPECT_TRUE(QFileInfo(preview_picture_folder(root)).isDir());
        // Both movie files handed to the window hold identical bytes.
        EXPECT_EQ(test::read_file(r.mobandizhi), test::read_file(r.mobandizhi_2));
        EXPECT_TRUE(test::read_file(r.mobandizhi).startsWith('{')) << "a plain Lottie movie";
        previews.push_back(r);
    };

    // The empty default catalogue suits the tests that call load_shipped. The catalogue is moved
    // in before `management` is built, so management sees it.
    explicit Management(TemplateCatalogue c = {}) : catalogue(std::move(c)) {}
    void load_shipped() {
        // Copies the shipped data first and loads from the copy, so tests that rewrite or resize
        // template files never touch VELMORA_DATA_ROOT; loading before the copy would find no
        // files.
        test::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path());
        load_template_catalogue(root, catalogue);
    }
    // Gives empty text when nothing has been said yet, so a test can compare without first
    // checking `messages` for emptiness.
    QString last_message() const { return ui.messages.empty() ? QString() : ui.messages.back().text; }
};

TemplateCatalogue two_templates() {
    // Two one-slot templates, heng and shu. Later tests see shu's slot as a portrait slot named
    // picture_1.
    return make_catalogue({{"heng", "|heng|", "|picture_1|"}, {"shu", "|shu|", "|picture_1|"}});
}

TEST(TemplateManagement, PutsTheSelectedCatalogueTemplateToUseUnfinished) {
    Management m{two_templates()};
    // No selection (nullopt) is refused with a message.
    EXPECT_FALSE(m.management.use_template(std::nullopt));
    EXPECT_EQ(m.last_message(), "没有选中模板文件！");
    // Row 7 lies past the two catalogue rows, so it is refused too and adds a second message.
    EXPECT_FALSE(m.management.use_template(7));
    EXPECT_EQ(m.ui.messages.size(), 2u);

    const int row = list_row(m.catalogue, "shu", "竖照模板");
    // A valid row returns the index of the new used template, which is 0 here because it is the
    // first.
    EXPECT_EQ(m.management.use_template(row), 0);
    ASSERT_EQ(m.album.used_templates.size(), 1u);
    EXPECT_EQ(m.album.used_templates[0].template_name, "shu");
    // A used template stays unfinished until its slots hold photos.
    EXPECT_EQ(m.album.used_templates[0].match_state(), "未完成");
    // Putting a template to use adds one slot row per slot and one background.
    ASSERT_EQ(m.album.slot_rows.size(), 1u);
    EXPECT_EQ(m.album.slot_rows[0].slot_kind, SlotKind::Portrait);
    EXPECT_EQ(m.album.slot_rows[0].picture, "picture_1");
    EXPECT_EQ(m.album.backgrounds.size(), 1u);

    Management empty;
    // Unlike row 7 above, an out-of-range row on an empty catalogue is refused without a message.
    EXPECT_FALSE(empty.management.use_template(0));
    EXPECT_TRUE(empty.ui.messages.empty()) << "an empty catalogue offers nothing and says nothing";
}

TEST(TemplateManagement, RefusesCommandsOnUsedTemplatesUntilOneIsAddedAndSelected) {
    Management m{two_templates()};
    // With no used templates, selecting one, deleting one and deleting all share one refusal
    // message. Picking a photo with nothing selected has its own message.
    EXPECT_FALSE(m.management.selected_used(0));
    EXPECT_EQ(m.last_message(), "没有添加模板文件！");
    EXPECT_FALSE(m.management.delete_used(0));
    EXPECT_EQ(m.last_message(), "没有添加模板文件！");
    EXPECT_FALSE(m.management.delete_all());
    EXPECT_EQ(m.last_message(), "没有添加模板文件！");
    EXPECT_FALSE(m.management.can_pick_photo(std::nullopt));
    EXPECT_EQ(m.last_message(), "没有选中已经添加模板文件！选中模板后,模板所需照片框会出现");

    m.management.use_template(0);
    // Once a used template exists, a missing selection gets the no-selection message instead.
    EXPECT_FALSE(m.management.selected_used(std::nullopt));
    EXPECT_EQ(m.last_message(), "没有选中模板文件！");
    m.management.preview_used_template(std::nullopt, m.record);
    EXPECT_EQ(m.last_message(), "没有选中模板文件！");
    // A preview with no selection asks no question and never reaches `record`.
    EXPECT_TRUE(m.ui.questions.empty());
    // selected_used echoes a valid row back.
    EXPECT_EQ(m.management.selected_used(0), 0);
    EXPECT_TRUE(m.management.can_pick_photo(0));
}

TEST(TemplateManagement, DeletesTheSelectedUsedTemplateOnlyWhenConfirmed) {
    Management m{two_templates()};
    // Photo a is landscape (400 x 300) and b is portrait, so each fits one of the two templates.
    m.album.photos = {make_photo("a", 400, 300), make_photo("b", 300, 400)};
    m.management.use_template(list_row(m.catalogue, "heng", "横照模板"));
    m.management.use_template(list_row(m.catalogue, "shu", "竖照模板"));
    // The arguments are the used-template row, the slot and the photo row. Photo a goes into
    // heng's slot and photo b into shu's, which marks both as fitted.
    ASSERT_EQ(m.management.drop_photo(0, 0, 0), HandPlacement::Placed);
    ASSERT_EQ(m.management.drop_photo(1, 0, 1), HandPlacement::Placed);

    // confirm_answers scripts the reply to the next question. False declines it, so nothing is
    // removed, but the question is still recorded.
    m.ui.confirm_answers = {false};
    EXPECT_FALSE(m.management.delete_used(0));
    EXPECT_EQ(m.album.used_templates.size(), 2u);
    ASSERT_EQ(m.ui.questions.size(), 1u);
    EXPECT_EQ(m.ui.questions[0].title, "删除模板文件");
    EXPECT_EQ(m.ui.questions[0].question, "是否确定要删除当前选中已经使用的模板文件?");

    m.ui.confirm_answers = {true};
    EXPECT_TRUE(m.management.delete_used(0));
    EXPECT_EQ(m.last_message(), "选中的模板文件已经删除！");
    ASSERT_EQ(m.album.used_templates.size(), 1u);
    EXPECT_EQ(m.album.used_templates[0].template_name, "shu");
    // shu's slot row pointed at used row 1; once heng at row 0 is removed, it is renumbered to 0.
    EXPECT_EQ(m.album.slot_rows[0].used_row, 0);
    EXPECT_FALSE(m.album.photos[0].fitted) << "free for the fitting job again";
    EXPECT_TRUE(m.album.photos[1].fitted);

    m.ui.confirm_answers = {false};
    // Declining delete_all keeps the remaining template.
    EXPECT_FALSE(m.management.delete_all());
    EXPECT_EQ(m.ui.questions.back().question, "是否确定要删除全部已经使用的模板文件?");
    EXPECT_EQ(m.album.used_templates.size(), 1u);
    m.ui.confirm_answers = {true};
    EXPECT_TRUE(m.management.delete_all());
    EXPECT_EQ(m.last_message(), "已经使用的模板文件已经全部删除！");
    EXPECT_TRUE(m.album.used_templates.empty());
    // Deleting all also clears the slot rows and backgrounds, and it frees photo b.
    EXPECT_TRUE(m.album.slot_rows.empty());
    EXPECT_TRUE(m.album.backgrounds.empty());
    EXPECT_FALSE(m.album.photos[1].fitted);
}

TEST(TemplatePreview, ExtractsTheCatalogueTemplatesMovieAndRemovesTheWorkspaceAfterwards) {
    Management m;
    m.load_shipped();
    // With no selection the command is refused before anything is extracted.
    m.management.preview_catalogue_template(std::nullopt, m.record);
    EXPECT_EQ(m.last_message(), "没有选中模板文件！");
    EXPECT_TRUE(m.previews.empty());

    const int row = list_row(m.catalogue, QStringLiteral("书影"), QStringLiteral("竖照模板"));
    ASSERT_GE(row, 0);
    // A valid row calls `record` exactly once.
    m.management.preview_catalogue_template(row, m.record);
    ASSERT_EQ(m.previews.size(), 1u);
    const TemplatePreviewRequest& r = m.previews[0];
    EXPECT_EQ(to_text(r.caozuo_xuanze), "yulan_yuanmoban");
    EXPECT_EQ(r.xuanzhong_hang, row);
    EXPECT_EQ(r.name, QStringLiteral("书影"));
    EXPECT_EQ(r.category, QStringLiteral("竖照模板"));
    // The shipped template under this name has one portrait slot.
    EXPECT_EQ(r.portrait_slots, 1);
    EXPECT_EQ(QFileInfo(r.mobandizhi).fileName(), "wj_y_l_d_g_2.rar");
    EXPECT_EQ(QFileInfo(r.mobandizhi_2).fileName(), "wj_y_l_d_g_2_2.rar");
    // Both movies are placed in the preview movie folder under the data root.
    EXPECT_EQ(QFileInfo(r.mobandizhi).absolutePath(), QFileInfo(preview_movie_folder(m.root)).absoluteFilePath());
    // The workspace is gone once the command returns, even though the picture folder existed while
    // `record` ran.
    EXPECT_FALSE(QFileInfo::exists(m.root.preview_workspace()));

    // 19 intermediate rounds in the work folder; the picture folder took 2 checks to make.
    const QStringList names = file_names(m.root.work_dir());
    // Greedy \d+ backs off until exactly six digits remain, so the capture is the round number
    // before the last six digits. For example, wj_y_l_d_g_12-7123456.rar gives round 7.
    const QRegularExpression pattern(QStringLiteral("^wj_y_l_d_g_12-(\\d+)\\d{6}\\.rar$"));
    QList<int> rounds;
    for (const QString& name : names)
        if (const QRegularExpressionMatch match = pattern.match(name); match.hasMatch())
            rounds.append(match.captured(1).toInt());
    // file_names sorts as text, which places round 10 before round 2. Sorting the numbers makes
    // front and back the lowest and highest rounds.
    std::sort(rounds.begin(), rounds.end());
    ASSERT_EQ(rounds.size(), 19) << names.join(' ').toStdString();
    EXPECT_EQ(rounds.front(), 1);
    EXPECT_EQ(rounds.back(), 19);
}

TEST(TemplatePreview, PreviewsAUsedTemplateOnlyWhenEverySlotHoldsAPhoto) {
    Management m;
    m.load_shipped();
    // There is only one portrait photo, so it can fill just one of the two used templates.
    m.album.photos = {make_photo("tall", 300, 400)};
    const int row = list_row(m.catalogue, QStringLiteral("书影"), QStringLiteral("竖照模板"));
    m.management.use_template(row);
    // Using the same catalogue row twice gives used rows 0 and 1, each with its own slot.
    m.management.use_template(row);

    // Used row 1 still has an empty slot, so the preview is refused with a count of 1, and no
    // request is made.
    m.management.preview_used_template(1, m.record);
    EXPECT_EQ(m.last_message(), "选中的模板文件,照片与此模板还有 1 处没有完成匹配！");
    EXPECT_TRUE(m.previews.empty());
    EXPECT_FALSE(QFileInfo::exists(m.root.preview_workspace()));

    // Fills the only slot of used row 1 with photo 0.
    m.management.drop_photo(1, 0, 0);
    m.management.preview_used_template(1, m.record);
    ASSERT_EQ(m.previews.size(), 1u);
    EXPECT_EQ(to_text(m.previews[0].caozuo_xuanze), "yulan_shiyongmoban");
    EXPECT_EQ(m.previews[0].xuanzhong_hang, 1);
    // The request lists the album slot rows of the previewed template: index 1, the one slot of
    // the second used template.
    EXPECT_EQ(m.previews[0].slot_rows, std::vector<int>{1});
    EXPECT_FALSE(QFileInfo::exists(m.root.preview_workspace()));
    bool used_names = false;
    for (const QString& name : file_names(m.root.work_dir()))
        used_names = used_names || name.startsWith(QStringLiteral("wj_y_l_d_g_1_wj_y_l_d_g_12-"));
    EXPECT_TRUE(used_names);
}

TEST(TemplatePreview, ADamagedMovieIsReportedAndNothingIsShown) {
    Management m{two_templates()};
    // The explicit length of 11 keeps the bytes after the embedded zeros, which a plain C string
    // would cut off at the first zero.
    const QString broken = m.folder.write(QStringLiteral("broken.rar"), QByteArray("\x10\x00\x00\x00garbage", 11));
    // Every template points at the broken file, so whichever row is previewed fails.
    for (TemplateParams& p : m.catalogue.mobancanshu)
        p.weizhi = broken;
    m.management.preview_catalogue_template(0, m.record);
    EXPECT_TRUE(m.previews.empty());
    ASSERT_EQ(m.ui.messages.size(), 1u);
    // The one message names the damaged file. No preview opens, and the workspace is still
    // removed.
    EXPECT_TRUE(m.last_message().contains(QStringLiteral("broken.rar"))) << m.last_message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m.root.preview_workspace()));
}

// --- The commands "添加外部模板文件", "自动匹配照片" and "使用组合模板" -----------------------

TEST(TemplateManagement, AddsTheChosenLottieMoviesAndNamesTheRefusedOnesInOneMessage) {
    Management m{two_templates()};
    // With no scripted file answer the dialog counts as cancelled: no rows are returned and no
    // message is shown.
    EXPECT_TRUE(m.management.add_external_templates().empty()) << "cancelled";
    EXPECT_TRUE(m.ui.messages.empty());

    LottieJson broken = test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks());
    // Setting the movie width to 1280 against a 720 x 1080 picture gets this file refused, and the
    // message quotes its 1280 x 1080 size.
    broken["w"] = 1280;
    const QString good = m.folder.write(QStringLiteral("good.json"), QByteArray::fromStdString(
        test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks()).dump()));
    const QString bad = m.folder.write(QStringLiteral("bad.json"), QByteArray::fromStdString(broken.dump()));
    // A single dialog answer holding two files, one good and one bad.
    m.ui.file_answers = {{good, bad}};
    const std::vector<int> rows = m.management.add_external_templates();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(m.catalogue.moban[std::size_t(rows[0])].xuhao, 2) << "the next number after the installed ones";
    EXPECT_EQ(rows[0], int(m.catalogue.moban.size()) - 1) << "listed last";
    // Accepted and refused files are reported together in one message.
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].title, "添加外部模板文件");
    EXPECT_TRUE(m.last_message().contains(QStringLiteral("已经添加 1 个外部模板文件")));
    // Refused paths are shown with native separators.
    EXPECT_TRUE(m.last_message().contains(QDir::toNativeSeparators(bad)));
    EXPECT_TRUE(m.last_message().contains(QStringLiteral("1280 x 1080")));

    // Put to use and filled like any other.
    m.album.photos = {make_photo("tall", 300, 400)};
    // An added movie is put to use and filled like a shipped template: the 300 x 400 photo fills
    // its 720 x 1080 slot.
    const std::optional<int> used = m.management.use_template(rows[0]);
    ASSERT_TRUE(used);
    EXPECT_EQ(m.management.drop_photo(*used, 0, 0), HandPlacement::Placed);
    EXPECT_EQ(m.album.used_templates[std::size_t(*used)].match_state(), "已完成");
}

TEST(TemplateManagement, TheFittingJobSaysWhyItHasNothingToDo) {
    Management m{two_templates()};
    // There are no photos at all.
    EXPECT_FALSE(m.management.fitting_has_work());
    EXPECT_EQ(m.last_message(), "没有添加照片文件！");
    m.album.photos = {make_photo("a", 400, 300)};
    // When every photo is fitted, the job reports that matching is already done.
    m.album.photos[0].fitted = true;
    EXPECT_FALSE(m.management.fitting_has_work());
    EXPECT_EQ(m.last_message(), "照片与模板自动匹配已完成！");
    m.album.photos.push_back(make_photo("b", 300, 400));
    // Cleared so the next check sees only what this call says.
    m.ui.messages.clear();
    // One unfitted photo means there is work, and nothing is said.
    EXPECT_TRUE(m.management.fitting_has_work());
    EXPECT_TRUE(m.ui.messages.empty());
}

// Combination mode with the required counts; every other field keeps its default.
AssignmentState chosen_combination(int landscape, int portrait) {
    AssignmentState state;
    state.mobanfashi = AssignmentMode::Combination;
    state.required_landscape = landscape;
    state.required_portrait = portrait;
    return state;
}

TEST(TemplateManagement, UsingACombinationAsksBeforeItPlacesPhotosThatHaveTemplatesAgain) {
    Management m{two_templates()};
    m.album.photos = {make_photo("a", 400, 300)};
    ASSERT_TRUE(m.management.use_template(test::list_row(m.catalogue, "heng", QStringLiteral("横照模板"))));
    // Photo a now sits in a used template, which is what makes the command ask before placing
    // photos again.
    m.management.drop_photo(0, 0, 0);

    AssignmentState random;
    random.mobanfashi = AssignmentMode::Random;
    EXPECT_FALSE(m.management.prepare_combination(random)) << "the random way was chosen: nothing to place by a combination";
    EXPECT_TRUE(m.ui.questions.empty());

    // The command asks one question before touching a used template that already holds a photo.
    EXPECT_FALSE(m.management.prepare_combination(chosen_combination(1, 0)));
    ASSERT_EQ(m.ui.questions.size(), 1u);
    EXPECT_EQ(m.ui.questions[0].title, "使用组合模板");
    EXPECT_EQ(m.album.used_templates.size(), 1u) << "not confirmed: nothing changes";

    // This time the answer is yes, but a portrait photo is required and the album's only photo is
    // landscape. A photo dialog opens and, with no file answer, counts as cancelled.
    m.ui.confirm_answers = {true};
    EXPECT_FALSE(m.management.prepare_combination(chosen_combination(1, 1)))
        << "a portrait photo was asked for and the photo dialog cancelled";
    EXPECT_EQ(m.album.used_templates.size(), 1u) << "nothing goes before the photos are settled";

    m.ui.confirm_answers = {true};
    // One landscape photo is needed and photo a supplies it. The used templates are cleared, a is
    // unfitted, and no new files are returned.
    const auto files = m.management.prepare_combination(chosen_combination(1, 0));
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty()) << "the album's own photos are placed";
    EXPECT_TRUE(m.album.used_templates.empty());
    EXPECT_FALSE(m.album.photos[0].fitted);
}

TEST(TemplateManagement, ACombinationNeedingAKindThePhotosLackAsksForMore) {
    Management m{two_templates()};
    const QString wide = m.folder.file(QStringLiteral("wide.jpg")), tall = m.folder.file(QStringLiteral("tall.jpg"));
    // Real JPEG files, one landscape and one portrait, back the dialog answers below.
    save_jpeg(QImage(64, 48, QImage::Format_RGB32), wide);
    save_jpeg(QImage(48, 64, QImage::Format_RGB32), tall);
    m.album.photos = {make_photo("wide", 64, 48)};
    // Only the landscape photo is in the album, and no template is in use yet.
    m.album.photos[0].location = wide;

    EXPECT_FALSE(m.management.prepare_combination(chosen_combination(1, 1))) << "the photo dialog was cancelled";
    // The message names the missing count and kind before the dialog, which is then cancelled.
    EXPECT_EQ(m.last_message(), "当前选中的组合模板，至少需要添加 1 张竖照片,点[确定]按钮继续添加照片");

    m.ui.messages.clear();
    // The first answer is the landscape file again, so the portrait is still missing; the second
    // answer supplies it.
    m.ui.file_answers = {{wide}, {tall}};
    const auto files = m.management.prepare_combination(chosen_combination(1, 1));
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, QStringList{tall}) << "only the new photo is added";
    EXPECT_EQ(m.ui.messages.size(), 2u) << "asked again while the portrait photo was missing";
    EXPECT_TRUE(m.ui.questions.empty()) << "a photo waits for a template: nothing needs placing again";
}

} // namespace
} // namespace velmora
