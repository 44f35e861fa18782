/*
 * Drives the two windows that sit in front of TemplatePreview, answering their modal dialogs
 * through test::when_modal_shows. The callback runs while open() is blocked in the form named by
 * the second argument. TemplatePreviewWindow must replay a finished movie without reloading it and
 * must release the movie when the user goes back. PhotoTemplatesWindow lists the templates a photo
 * is used in. The chosen one goes either to the preview hook or, when it still lacks photos and
 * the user agrees, to the template management hook.
 */
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/modal_answers.h"
#include "core/window_skin.h"
#include "preview/album_preview_fixture.h"
#include "preview/photo_templates_window.h"
#include "preview/template_preview_window.h"
#include "templates/template_preview_movie.h"

namespace velmora {
namespace {

class TemplatePreviewWindows : public ::testing::Test, public test::AlbumPreviewFixture {
protected:
    WindowSkin skin = WindowSkin::paint();
    TemplatePreview template_preview{{root, album, catalogue, thumbnails, effect_layer}};
    // Set by the preview hook; it stays empty when no preview was asked for.
    std::optional<TemplatePreviewRequest> previewed;
    // Records whether the extracted movie still existed at the moment the hook ran, since the
    // workspace may be removed afterwards.
    bool movie_there_when_previewed = false;
    int template_management_asked = 0;

    // The first hook receives a preview request and the second a request to open template
    // management.
    PhotoTemplatesHooks photo_hooks() {
        return {[this](const TemplatePreviewRequest& request) {
                    previewed = request;
                    movie_there_when_previewed = QFileInfo::exists(request.mobandizhi);
                },
                [this] { ++template_management_asked; }};
    }
};

TEST_F(TemplatePreviewWindows, PlayAfterTheEndPlaysTheTemplateAgainWithoutLoadingIt) {
    add_photos(1);
    TemplatePreviewWindow window(template_preview, ui, skin);
    TemplatePreviewRequest request = preview_request(album.used_templates[0], TemplatePreviewMode::UsedTemplate, 0);
    const PreviewMovie movie =
        extract_preview_movie(root, catalogue.mobancanshu.at(std::size_t(request.catalogue_number)).weizhi,
                              used_preview_intermediates(".rar"), ".rar");
    request.mobandizhi = movie.movie;
    request.mobandizhi_2 = movie.copy;
    int first_run = 0, second_run = 0;
    bool commands_waited = false;
    test::when_modal_shows(
        [&](QWidget* w) {
            // Read before any waiting, so it shows the back button is disabled while the template
            // plays.
            commands_waited = !window.back_button()->isEnabled();
            // The play button is enabled again only when the run has ended; the wait allows up to
            // 60000 ms.
            EXPECT_TRUE(test::wait_until([&] { return window.play_button()->isEnabled(); }, 60000));
            first_run = window.frames_shown();
            // A load now would fail: the movie file is gone.
            QFile::remove(WorkspacePaths(root).template_movie(1));
            test::press(w, QStringLiteral("播放"));
            EXPECT_TRUE(window.playing());
            EXPECT_TRUE(test::wait_until([&] { return window.play_button()->isEnabled(); }, 60000));
            second_run = window.frames_shown();
            test::press(w, QStringLiteral("返回"));
        },
        QStringLiteral("TForm19"));
    window.open(request);
    EXPECT_TRUE(commands_waited) << "返回 waits while the template plays";
    EXPECT_GT(first_run, 10);
    EXPECT_GT(second_run, 10);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
    // Going back unloads the template preview.
    EXPECT_FALSE(template_preview.loaded()) << "返回 lets the movie go";
}

TEST_F(TemplatePreviewWindows, ATemplateStillLackingPhotosIsHandedToTemplateManagement) {
    add_photos(1);
    // The extra slot shares the photo's template row but has no photo, so that template counts as
    // still lacking photos.
    SlotRow empty;   // the photo's template gets a slot without a photo
    empty.used_row = album.slot_rows.front().used_row;
    album.slot_rows.push_back(empty);
    PhotoTemplatesWindow window(root, album, catalogue, ui, ".rar", skin, photo_hooks());
    // The single confirmation asked by the window is answered yes.
    ui.confirm_answers = {true};
    QString caption;
    int rows = 0;
    test::when_modal_shows(
        [&](QWidget* w) {
            caption = window.caption_text();
            rows = window.list()->topLevelItemCount();
            // Pressing it with no row selected must produce exactly one message and leave the
            // window open.
            test::press(w, QStringLiteral("确定"));   // nothing chosen yet
            window.list()->setCurrentItem(window.list()->topLevelItem(0));
            test::press(w, QStringLiteral("确定"));
        },
        QStringLiteral("TForm20"));
    // Passing false means the window waits for the user instead of starting on its own.
    window.open(*album.slot_rows.front().photo_row, false);
    EXPECT_EQ(caption, QStringLiteral("此张照片用在 1 个模板文件中,选择下面一项后,点确定按钮,开始预览效果"));
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("没有选中模板文件！"));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, QStringLiteral("补全照片文件"));
    EXPECT_EQ(ui.questions[0].question, QStringLiteral("此模板中的照片文件没有补全,是否确定现在去补全照片文件?"));
    EXPECT_EQ(template_management_asked, 1);
    // The incomplete template goes to template management, never to the preview hook.
    EXPECT_FALSE(previewed);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TemplatePreviewWindows, AutomaticStartPreviewsThePhotosTemplateAndCloses) {
    add_photos(1);
    const SlotRow& slot = album.slot_rows.front();
    PhotoTemplatesWindow window(root, album, catalogue, ui, ".rar", skin, photo_hooks());
    // Passing true previews at once without showing the modal list, so no dialog script is needed.
    window.open(*slot.photo_row, true);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->caozuo_xuanze, TemplatePreviewMode::PhotoTemplate);
    EXPECT_EQ(previewed->xuanzhong_hang, slot.used_row);
    EXPECT_EQ(previewed->photo_slot_row, 0);
    EXPECT_TRUE(movie_there_when_previewed);
    EXPECT_FALSE(window.isVisible());
    // The hook saw the movie, yet the preview folder is gone once the hook has returned.
    EXPECT_FALSE(workspace_exists()) << "the preview folder goes once the preview returned";
}

} // namespace
} // namespace velmora
