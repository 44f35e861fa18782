// The template-management window on the offscreen platform, over the shipped catalogue.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSet>
#include <gtest/gtest.h>

#include "app/modal_answers.h"
#include "core/jpeg_writer.h"
#include "core/scripted_ui.h"
#include "support/test_support.h"
#include "templates/lottie_template_fixture.h"
#include "templates/album_fixture.h"
#include "templates/template_manager_window.h"

namespace velmora {
namespace {

// Carries photo `photo_row` over `frame` and drops it there, as a drag from the strip does.
// Qt delivers a drop to the widget that accepted the drag's entry, so the entry comes first.
void drop_on(QWidget* frame, int photo_row) {
    // One mime object serves both events. It is deleted after the drop, because sendEvent returns
    // only once the widget has handled the event.
    QMimeData* data = photo_drag_data(photo_row);
    // The frame's centre, in its own coordinates.
    const QPoint centre(frame->width() / 2, frame->height() / 2);
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(frame, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(frame, &drop);
    delete data;
}

// Each test gets a fresh copy of the shipped data and a window built over it. The window lives in
// a unique_ptr so a test can replace it.
class TemplateManagerWindowTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    DataRoot root{folder.file(QStringLiteral("smxcwjj"))};
    WindowSkin skin = WindowSkin::paint();
    TemplateCatalogue catalogue;
    Album album;
    SystemSettings settings;
    ScriptedUi ui;
    AppState state;
    BackgroundPool pool;
    ThumbnailService thumbnails;
    std::unique_ptr<TemplateManagerWindow> window;

    void SetUp() override {
        test::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path());
        load_template_catalogue(root, catalogue);
        // Built after the catalogue is loaded, so the window's list holds every shipped template.
        window = std::make_unique<TemplateManagerWindow>(
            TemplateManagementServices{album, catalogue, settings, ui, root, state, pool, [](int) { return 0; }},
            thumbnails, skin, TemplateManagerHooks{});
    }

    // Writes a real single-colour JPEG for the strip to load, then adds an album entry pointing at
    // it.
    void add_photo(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(60, 140, 200));
        PhotoEntry photo = test::make_photo(name, width, height);
        photo.location = folder.file(name + QStringLiteral(".jpg"));
        save_jpeg(image, photo.location);
        album.photos.push_back(photo);
    }

    // Opens the window, waits for the strip, runs `act` and leaves through the close label.
    void while_open(const std::function<void()>& act) {
        bool ran = false;
        // open() blocks while the window is modal, so the test runs from this callback once the
        // window shows. The callback waits until every photo is in the strip and loading has
        // ended, then leaves through the close label so open() returns.
        test::when_modal_shows([&](QWidget* shown) {
            EXPECT_EQ(shown, window.get());
            const int n = int(album.photos.size());
            ASSERT_TRUE(test::wait_until([&] { return window->strip()->count() == n && !window->busy(); }));
            act();
            test::press_close_label(window.get());
            ran = true;
        });
        window->open();
        // Fails if the window never showed, since `act` would then not have run.
        EXPECT_TRUE(ran);
        EXPECT_EQ(window->strip()->count(), 0) << "the strip lives only while the window is open";
    }

    void select(QTreeWidget* list, int row) {
        // Clearing first leaves only the chosen row selected.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
    }
    int portrait_template_row() const {
        return test::list_row(catalogue, QStringLiteral("书影"), QStringLiteral("竖照模板"));
    }
};

TEST_F(TemplateManagerWindowTest, LoadsTheStripAndLaysItOutWithoutOverlaps) {
    // Even k gives a 400 x 300 landscape photo and odd k a 300 x 400 portrait photo.
    for (int k = 0; k < 6; ++k)
        add_photo(QStringLiteral("p%1").arg(k + 1), k % 2 ? 300 : 400, k % 2 ? 400 : 300);
    while_open([&] {
        EXPECT_EQ(window->objectName(), "TForm8");
        EXPECT_EQ(window->caption(), "模板管理");
        EXPECT_EQ(ui.messages.back().text, "加载照片文件完成！");
        // The progress bar ends at one step per photo.
        EXPECT_EQ(window->progress()->value(), 6);
        EXPECT_EQ(window->progress()->maximum(), 6);
        EXPECT_EQ(window->catalogue_view()->topLevelItemCount(), int(catalogue.moban.size()));
        PhotoStripView* strip = window->strip();
        // Tooltips count from 1, so index 1 is shown as the second photo.
        EXPECT_EQ(strip->picture(1)->toolTip(), "第2张, 照片名称: p2");
        EXPECT_EQ(strip->caption(1)->text(), "p2");
        EXPECT_EQ(strip->picture(0)->size(), QSize(128, 90));
        const int width = strip->viewport()->width();
        for (int k = 0; k < strip->count(); ++k) {
            EXPECT_LE(strip->picture(k)->geometry().right(), width) << "photo " << k << " cut off";
            // QRect::bottom is top + height − 1, so the +1 puts the caption directly under its
            // picture.
            EXPECT_EQ(strip->caption(k)->geometry().top(), strip->picture(k)->geometry().bottom() + 1);
        }
        // The photos wrap: a later row starts below the captions of the row above.
        const int last = strip->count() - 1;
        ASSERT_GT(strip->picture(last)->y(), strip->picture(0)->y());
        EXPECT_GT(strip->picture(last)->y(), strip->caption(0)->geometry().bottom());
    });
}

TEST_F(TemplateManagerWindowTest, PutsATemplateToUseAndTakesOnlyPhotosOfTheSlotsKind) {
    add_photo(QStringLiteral("wide"), 400, 300);
    add_photo(QStringLiteral("tall"), 300, 400);
    while_open([&] {
        // Pressing a photo before any used template shows its slots is refused.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton, {});
        // No used template is selected, so pressing a strip photo brings the refusal message.
        QApplication::sendEvent(window->strip()->picture(0), &press);
        EXPECT_EQ(ui.messages.back().text, "没有选中已经添加模板文件！选中模板后,模板所需照片框会出现");

        select(window->catalogue_view(), portrait_template_row());
        test::press(window.get(), QStringLiteral("使用选中模板  ↓"));
        ASSERT_EQ(album.used_templates.size(), 1u);
        ASSERT_EQ(window->used_list()->topLevelItemCount(), 1);
        // Column 7 of the used list shows the match state.
        EXPECT_EQ(window->used_list()->topLevelItem(0)->text(7), "未完成");
        ASSERT_EQ(window->slot_frames()->count(), 1);
        // The one frame is of the shu kind and waits with its placeholder caption.
        EXPECT_EQ(window->slot_frames()->frame_kind(0), "shu");
        EXPECT_EQ(window->slot_frames()->caption(0)->text(), "显示照片名称");
        EXPECT_EQ(window->detail(QStringLiteral("模板名称")), QStringLiteral("书影"));
        EXPECT_EQ(window->detail(QStringLiteral("模板行数")), "1");

        // Photo 0 is landscape, so the portrait frame refuses it and keeps its placeholder.
        drop_on(window->slot_frames()->picture(0), 0);
        EXPECT_EQ(ui.messages.back().text, "此处需要一张竖照片！");
        EXPECT_FALSE(album.slot_rows[0].matched);
        EXPECT_FALSE(album.photos[0].fitted);
        EXPECT_EQ(window->slot_frames()->caption(0)->text(), "显示照片名称");

        // Photo 1 is portrait and fills the frame.
        drop_on(window->slot_frames()->picture(0), 1);
        EXPECT_TRUE(album.slot_rows[0].matched);
        EXPECT_EQ(album.slot_rows[0].photo_row, 1);
        EXPECT_TRUE(album.photos[1].fitted);
        EXPECT_EQ(window->slot_frames()->caption(0)->text(), "tall");
        // The frame shows the same picture as the strip cell.
        EXPECT_EQ(window->slot_frames()->picture(0)->pixmap().toImage(), window->strip()->cell(1).toImage());
        EXPECT_EQ(window->used_list()->topLevelItem(0)->text(7), "已完成");
        EXPECT_EQ(window->detail(QStringLiteral("已添加竖照片")), "1");
    });
    // The album keeps what was done in the window.
    EXPECT_EQ(album.used_templates[0].match_state(), "已完成");
}

// "添加外部模板文件": the movie is listed last, selected, and used like any other.
TEST_F(TemplateManagerWindowTest, AnAddedLottieMovieIsListedLastSelectedAndPutToUse) {
    add_photo(QStringLiteral("tall"), 300, 400);
    test::LottieJson movie = test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks());
    // The movie gets a name of its own so the added row can be told apart.
    movie["nm"] = "自制";
    // Written in a subfolder of the temporary folder.
    const QString file = folder.write(QStringLiteral("mine/own.json"), QByteArray::fromStdString(movie.dump()));
    // Taken before opening, so the added row must appear at this index, after every installed one.
    const int installed = int(catalogue.moban.size());
    while_open([&] {
        ui.file_answers = {{file}};
        test::press(window.get(), QStringLiteral("添加外部模板文件"));
        ASSERT_EQ(window->catalogue_view()->topLevelItemCount(), installed + 1);
        QTreeWidgetItem* added = window->catalogue_view()->topLevelItem(installed);
        // Column 0 shows the added template's number, which is the last index of mobancanshu.
        EXPECT_EQ(added->text(0), QString::number(catalogue.mobancanshu.size() - 1));
        EXPECT_EQ(added->text(1), "自制");
        // Its 720 x 1080 slot puts the movie under the same category as the portrait template.
        EXPECT_EQ(added->text(6), "竖照模板");
        EXPECT_EQ(window->catalogue_view()->currentItem(), added) << "ready to be put to use";
        EXPECT_TRUE(ui.messages.back().text.contains(QStringLiteral("已经添加 1 个外部模板文件")));

        // No select() call is needed because the added row is already current.
        test::press(window.get(), QStringLiteral("使用选中模板  ↓"));
        ASSERT_EQ(album.used_templates.size(), 1u);
        EXPECT_EQ(album.used_templates[0].template_name, "自制");
        drop_on(window->slot_frames()->picture(0), 0);
        EXPECT_EQ(window->used_list()->topLevelItem(0)->text(7), "已完成");
    });
}

TEST_F(TemplateManagerWindowTest, DeletesTheSelectedUsedTemplateAfterConfirmation) {
    add_photo(QStringLiteral("tall"), 300, 400);
    while_open([&] {
        select(window->catalogue_view(), portrait_template_row());
        test::press(window.get(), QStringLiteral("使用选中模板  ↓"));
        // Using the same template twice gives two used rows.
        test::press(window.get(), QStringLiteral("使用选中模板  ↓"));
        ASSERT_EQ(window->used_list()->topLevelItemCount(), 2);
        select(window->used_list(), 0);
        // setCurrentItem does not emit itemClicked, so the signal is sent by hand to show row 0's
        // slot frames.
        emit window->used_list()->itemClicked(window->used_list()->topLevelItem(0), 0);
        // Fills the one frame with the portrait photo.
        drop_on(window->slot_frames()->picture(0), 0);
        ASSERT_TRUE(album.photos[0].fitted);

        ui.confirm_answers = {false};
        // Declined: both used rows and the frame stay.
        test::press(window.get(), QStringLiteral("删除"));
        EXPECT_EQ(album.used_templates.size(), 2u);
        EXPECT_EQ(window->slot_frames()->count(), 1);

        ui.confirm_answers = {true};
        // Confirmed: row 0 goes, the frames and details are cleared, and the photo is no longer
        // fitted.
        test::press(window.get(), QStringLiteral("删除"));
        EXPECT_EQ(ui.questions.back().question, "是否确定要删除当前选中已经使用的模板文件?");
        EXPECT_EQ(ui.messages.back().text, "选中的模板文件已经删除！");
        EXPECT_EQ(album.used_templates.size(), 1u);
        EXPECT_EQ(window->used_list()->topLevelItemCount(), 1);
        EXPECT_EQ(window->used_list()->topLevelItem(0)->text(8), "1");
        EXPECT_EQ(window->slot_frames()->count(), 0);
        EXPECT_TRUE(window->detail(QStringLiteral("模板名称")).isEmpty());
        EXPECT_FALSE(album.photos[0].fitted);

        // Nothing selected now: the next deletion is refused.
        test::press(window.get(), QStringLiteral("删除"));
        EXPECT_EQ(ui.messages.back().text, "没有选中模板文件！");
        EXPECT_EQ(album.used_templates.size(), 1u);
    });
}

// How many colours a picture holds, roughly: a blank or failed render has one or two.
int colour_count(const QImage& picture) {
    QSet<QRgb> colours;
    // Samples every sixth pixel in each direction. The mask keeps the top four bits of each colour
    // channel and drops alpha, so 0xFF3A7C1F counts as 0x307010 and near shades merge.
    for (int y = 0; y < picture.height(); y += 6)
        for (int x = 0; x < picture.width(); x += 6)
            colours.insert(picture.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

TEST(TemplatePictureCache, RendersEachTemplateOnceAndKeepsIt) {
    test::TempFolder folder;
    const DataRoot root{folder.file(QStringLiteral("smxcwjj"))};
    test::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path());
    TemplateCatalogue catalogue;
    // The cache is made before the catalogue is loaded. Because it reads the catalogue only when
    // asked for a picture, loading afterwards still works.
    TemplatePictureCache cache(root, catalogue, folder.file(QStringLiteral("pictures")));
    load_template_catalogue(root, catalogue);   // the desktop program reads it after making the cache
    ASSERT_GE(catalogue.mobancanshu.size(), 2u);
    const QImage first = cache.picture(0);
    EXPECT_EQ(first.size(), TemplatePictureCache::kPictureSize);
    EXPECT_GT(colour_count(first), 20) << "a painted template, not a blank frame";
    // A second request for row 0 returns the kept picture without rendering.
    EXPECT_EQ(cache.picture(0), first);
    EXPECT_NE(cache.picture(1), first);
    // Three requests led to only two renders, one for row 0 and one for row 1.
    EXPECT_EQ(cache.renders(), 2);
    // An index past either end gives a null picture and no render.
    EXPECT_TRUE(cache.picture(int(catalogue.mobancanshu.size())).isNull());
    EXPECT_TRUE(cache.picture(-1).isNull());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("pictures")))) << "nothing is left on disk";
    // A damaged movie gives no picture, once.
    QFile::resize(catalogue.mobancanshu[2].weizhi, 10);
    EXPECT_TRUE(cache.picture(2).isNull());
    EXPECT_TRUE(cache.picture(2).isNull());
    // Only one more render happens: the failed result is kept, so the second request does not try
    // again.
    EXPECT_EQ(cache.renders(), 3);
}

TEST_F(TemplateManagerWindowTest, ListsShowTemplatePicturesRenderedOnlyForTheRowsInView) {
    TemplatePictureCache cache(root, catalogue, folder.file(QStringLiteral("pictures")));
    // Replaces the window from SetUp with one that takes the cache.
    window = std::make_unique<TemplateManagerWindow>(
        TemplateManagementServices{album, catalogue, settings, ui, root, state, pool, [](int) { return 0; }},
        thumbnails, skin, TemplateManagerHooks{}, &cache);
    add_photo(QStringLiteral("tall"), 300, 400);
    while_open([&] {
        QTreeWidget* list = window->catalogue_view();
        // Waits until every visible row has its picture.
        ASSERT_TRUE(test::wait_until([&] { return window->pictures_in_view_shown(); }));
        const int rows = list->topLevelItemCount();
        const QTreeWidgetItem* first = list->topLevelItem(0);
        EXPECT_EQ(first->icon(1).actualSize(TemplateManagerWindow::kListPictureSize),
                  TemplateManagerWindow::kListPictureSize);
        // Only the rows in view were rendered; the last rows wait until they are scrolled to.
        const int in_view = cache.renders();
        EXPECT_GT(in_view, 0);
        // Fewer renders than rows shows that off-screen rows were skipped.
        ASSERT_LT(in_view, rows) << "the list is expected to hold more rows than it shows";
        EXPECT_TRUE(list->topLevelItem(rows - 1)->icon(1).isNull());
        // Scrolling brings the last rows into view, which renders them.
        list->scrollToBottom();
        ASSERT_TRUE(test::wait_until([&] { return window->pictures_in_view_shown(); }));
        EXPECT_FALSE(list->topLevelItem(rows - 1)->icon(1).isNull());

        // A used template shows the same picture without rendering again.
        const int renders = cache.renders();
        select(list, rows - 1);
        // Uses the last catalogue row, whose picture is already kept.
        test::press(window.get(), QStringLiteral("使用选中模板  ↓"));
        ASSERT_TRUE(test::wait_until([&] { return window->pictures_in_view_shown(); }));
        EXPECT_FALSE(window->used_list()->topLevelItem(0)->icon(1).isNull());
        EXPECT_EQ(cache.renders(), renders);

        // Resting the pointer on a row shows the larger picture; leaving the list hides it.
        QWidget* viewport = list->viewport();
        const QPoint at = list->visualItemRect(list->topLevelItem(rows - 1)).center();
        // A tooltip event at the last row's centre, as resting the pointer there would send.
        QHelpEvent rest(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &rest);
        ASSERT_TRUE(window->hover_picture()->isVisible());
        const QImage large = window->hover_picture()->pixmap().toImage();
        EXPECT_EQ(large.size(), TemplatePictureCache::kPictureSize);
        // The larger picture is the kept render for that row's xuhao, compared after converting to
        // RGB32.
        EXPECT_EQ(large.convertToFormat(QImage::Format_RGB32), cache.picture(catalogue.moban.back().xuhao));
        QEvent leave(QEvent::Leave);
        // A Leave event on the viewport hides it.
        QApplication::sendEvent(viewport, &leave);
        EXPECT_FALSE(window->hover_picture()->isVisible());
    });
    // Still hidden after the window has closed.
    EXPECT_FALSE(window->hover_picture()->isVisible());
}

} // namespace
} // namespace velmora
