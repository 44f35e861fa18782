// The photo pages in the running program: the nine places, the large photo's drag in every
// size mode, and the thumbnail list of the large modes with its deletions.
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "app/desktop/desktop_app.h"
#include "core/jpeg_writer.h"
#include "core/main_window_layout.h"
#include "modal_answers.h"
#include "preview/template_preview_window.h"
#include "support/test_support.h"

namespace velmora {
namespace {

// Each test gets its own copy of the data root in a temporary folder, so adding or deleting photos
// leaves the shipped data untouched.
class PhotoPagesWindowTest : public ::testing::Test {
protected:
    test::TempFolder dir;
    DataRoot root{dir.file("smxcwjj")};
    // Exit codes the app reports through its finish callback; a non-empty list means the app
    // stopped instead of showing its main window.
    std::vector<int> finished;
    // Texts of the message boxes answered by answer_every_message, with the most recent last.
    QStringList messages;

    void SetUp() override { test::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path()); }

    std::unique_ptr<DesktopApp> started_app() {
        DesktopApp::Options options;
        options.splash_ms = 0;
        options.finish = [this](int code) { finished.push_back(code); };
        auto app = std::make_unique<DesktopApp>(root, std::move(options));
        bool ready = false;
        QObject::connect(app.get(), &DesktopApp::main_window_ready, [&ready] { ready = true; });
        app->start();
        // Waits for the main window or for an early finish; the app is returned either way, so a
        // failed start shows up as failed expectations later on.
        EXPECT_TRUE(test::wait_until([&] { return ready || !finished.empty(); }));
        return app;
    }

    // `count` photos, landscape and portrait in turn, added as if dropped on the window.
    void add_photos(DesktopApp& app, int count) {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            // An even i gives a 400 x 300 landscape and an odd i a 300 x 400 portrait, so with 12
            // photos place 2 (i = 1) holds a portrait.
            QImage picture(i % 2 ? QSize(300, 400) : QSize(400, 300), QImage::Format_RGB32);
            // The hue steps by 37 degrees, so neighbouring photos differ: i = 10 gives 370 % 360 =
            // 10.
            picture.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
            // Names are padded to two digits, so i = 8 gives photo_08, which the tooltip checks
            // expect.
            files << dir.file(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            save_jpeg(picture, files.back());
        }
        // Any message box opened by add_dropped is answered while this timer lives; the timer is
        // destroyed when add_photos returns.
        const auto answering = test::answer_every_message(messages);
        app.add_dropped(files);
    }
};

// Sends a left click (press and release) at `at` in `widget`.
void click_at(QWidget* widget, QPoint at, bool double_click = false) {
    const QPointF p(at);
    const QPointF global = widget->mapToGlobal(p);
    QMouseEvent pressed(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent released(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &pressed);
    QApplication::sendEvent(widget, &released);
    // The double-click event follows a complete press and release, the same order Qt delivers for
    // a real double click.
    if (double_click) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &twice);
    }
}

TEST_F(PhotoPagesWindowTest, PagesShowTheirPhotosAndAClickShowsOneLarge) {
    auto app = started_app();
    add_photos(*app, 12);
    MainWindow& main = app->windows().main();
    EXPECT_EQ(app->state().fangye_hao, 0);
    EXPECT_EQ(app->state().fanye_shouci, FirstPageLoad::Done);
    // Twelve photos fill all nine places of page 0, and page 1 holds the remaining three.
    for (int place = 1; place <= 9; ++place)
        EXPECT_FALSE(main.place(place)->pixmap().isNull()) << place;
    EXPECT_EQ(main.place(9)->toolTip(), QStringLiteral("鼠标双击预览模板效果。    第9张, 照片名称: photo_08"));
    // Fitting 300 x 400 to a height of 74 gives about 55 x 74; the canvas around it brings the
    // pixmap to 61 x 80.
    EXPECT_EQ(main.place(2)->pixmap().size(), QSize(61, 80)) << "a portrait photo fitted into 112 x 74, on its canvas";

    test::press(&main, QStringLiteral("›"));
    EXPECT_EQ(app->state().fangye_hao, 1);
    // Page 1 holds photos 9 to 11 in places 1 to 3, so place 4 is empty.
    EXPECT_FALSE(main.place(3)->pixmap().isNull());
    EXPECT_TRUE(main.place(4)->pixmap().isNull());
    EXPECT_TRUE(main.place(4)->toolTip().isEmpty());

    click_at(main.place(4), {10, 10});
    EXPECT_FALSE(app->state().hangshu) << "an empty place does nothing";
    click_at(main.place(2), {10, 10});
    // Place 2 of page 1 is photo 9 + 2 - 1 = 10, the landscape with i = 10.
    EXPECT_EQ(app->state().hangshu, 10);
    // A 400 x 300 photo scaled to the 800-wide area becomes 800 x 600; centred in the 450-high
    // area, its top is at (450 - 600) / 2 = -75.
    EXPECT_EQ(main.large_photo()->geometry(), QRect(0, -75, 800, 600)) << "a landscape photo as wide as the area";

    const auto answering = test::answer_every_message(messages);
    app->run_command(MainCommand::NextPage);
    EXPECT_EQ(messages.last(), QStringLiteral("已经是最后一页了！"));
    // While playback is marked Playing, a click on a place is refused with a message and photo 10
    // stays shown large.
    app->state().tuichu = PreviewPlayback::Playing;
    click_at(main.place(1), {10, 10});
    EXPECT_EQ(messages.last(), QStringLiteral("正在播放相册,点停止按钮后,再操作！"));
    EXPECT_EQ(app->state().hangshu, 10);
}

TEST_F(PhotoPagesWindowTest, DraggingKeepsTheGrabbedPointUnderThePointerInEverySizeMode) {
    auto app = started_app();
    add_photos(*app, 3);
    MainWindow& main = app->windows().main();
    QLabel* photo = main.large_photo();
    for (MainCommand mode : {MainCommand::DefaultWindow, MainCommand::EnlargedWindow, MainCommand::FullScreenWindow}) {
        app->run_command(mode);
        // Shows the first photo large again after each resize, so every drag starts from the
        // photo's fresh position.
        app->pages().show_row(0);
        const QPoint grabbed(150, 100);
        const QPoint pointer_global = photo->mapToGlobal(grabbed);
        QMouseEvent pressed(QEvent::MouseButtonPress, QPointF(grabbed), QPointF(pointer_global), Qt::LeftButton,
                            Qt::LeftButton, {});
        QApplication::sendEvent(photo, &pressed);
        // Each step is measured from the label's current position, so the steps add up; the -300
        // step pushes the photo well past the area's left edge.
        for (const QPoint step : {QPoint(40, 25), QPoint(-300, 60), QPoint(10, -90)}) {
            const QPoint target = photo->mapToGlobal(grabbed) + step;
            // The local position is recomputed from where the label now is, as a real pointer
            // event would report it.
            QMouseEvent moved(QEvent::MouseMove, QPointF(photo->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(photo, &moved);
            EXPECT_EQ(photo->mapToGlobal(grabbed), target) << info(mode).caption.toStdString();
        }
        QMouseEvent released(QEvent::MouseButtonRelease, QPointF(grabbed), QPointF(photo->mapToGlobal(grabbed)),
                             Qt::LeftButton, {}, {});
        QApplication::sendEvent(photo, &released);
        EXPECT_EQ(app->state().tuodong_kaiguan, DragButton::Released);
    }
}

TEST_F(PhotoPagesWindowTest, SizeModesLayTheWindowOutAndSwapTheStripForTheList) {
    auto app = started_app();
    add_photos(*app, 4);
    MainWindow& main = app->windows().main();
    const QRect screen = main.screen()->availableGeometry();
    app->pages().show_row(1);
    for (WindowMode mode : {WindowMode::Enlarged, WindowMode::FullScreen, WindowMode::Default}) {
        app->run_command(mode == WindowMode::Default    ? MainCommand::DefaultWindow
                         : mode == WindowMode::Enlarged ? MainCommand::EnlargedWindow
                                                        : MainCommand::FullScreenWindow);
        // The expected geometry comes from the same layout function, applied to the actual
        // available screen.
        const MainWindowLayout layout = main_window_layout(mode, screen);
        const std::string name = to_text(mode).toStdString();
        EXPECT_EQ(app->state().chuangkou_moshi, mode);
        EXPECT_EQ(main.size(), layout.window.size()) << name;
        EXPECT_EQ(main.preview_frame()->geometry(), layout.preview_frame) << name;
        // The photo area stays 800 x 450 in every mode; only the window and the preview frame
        // around it change.
        EXPECT_EQ(main.photo_area()->size(), QSize(800, 450)) << name;
        EXPECT_EQ(main.place(1)->isVisibleTo(&main), mode == WindowMode::Default) << name;
        EXPECT_EQ(main.thumbnail_list()->isVisibleTo(&main), mode != WindowMode::Default) << name;
        // The list is filled only in the large modes and is emptied again on returning to Default.
        EXPECT_EQ(app->thumbnail_list().rowCount(), mode == WindowMode::Default ? 0 : 4) << name;
        EXPECT_EQ(app->state().hangshu, 1) << "the photo stays selected";
        EXPECT_EQ(app->state().fangye_hao, 0);
    }
    // The loop ends in Default, whose window is 1189 x 695.
    EXPECT_EQ(main.size(), QSize(1189, 695));
    EXPECT_EQ(main.thumbnail_list()->geometry().isEmpty(), true);

    // The title bar's double click: default to full screen and back.
    emit main.title_double_clicked();
    EXPECT_EQ(app->state().chuangkou_moshi, WindowMode::FullScreen);
    emit main.title_double_clicked();
    EXPECT_EQ(app->state().chuangkou_moshi, WindowMode::Default);
}

TEST_F(PhotoPagesWindowTest, DeletingFromTheListKeepsEveryPlacePointingAtAPhoto) {
    auto app = started_app();
    add_photos(*app, 10);
    MainWindow& main = app->windows().main();
    // Ten photos make two pages, so the last page is page 1, holding photo 9 alone.
    app->run_command(MainCommand::LastPage);
    ASSERT_EQ(app->state().fangye_hao, 1);
    app->run_command(MainCommand::EnlargedWindow);
    auto& list = app->windows().thumbnail_list();
    // Waits until all ten rows, 0 to 9, are ready before rows are selected or clicked.
    ASSERT_TRUE(test::wait_until([&] { return app->thumbnail_list().rows_ready(0, 9); }));

    const auto answering = test::answer_every_message(messages);
    // Each confirmation must be armed before the request that opens its TForm17 box, because that
    // box's exec() blocks until it is answered.
    const auto confirm_next = [] {
        test::when_modal_shows([](QWidget* box) { test::press(box, QStringLiteral("确定")); }, QStringLiteral("TForm17"));
    };
    // No row is selected yet, so the request is refused with a message.
    emit list.delete_requested();
    EXPECT_EQ(messages.last(), QStringLiteral("没有选中照片文件！"));

    // Photo 9 is the only one of page 1 and the one shown large.
    list.select_row(9);
    emit list.photo_clicked(9);
    ASSERT_EQ(app->state().hangshu, 9);
    confirm_next();
    emit list.delete_requested();
    // Deletion completes later: first the album shrinks, then the pending main-window request is
    // cleared.
    ASSERT_TRUE(test::wait_until([&] { return app->album().photos.size() == 9u; }));
    ASSERT_TRUE(test::wait_until([&] { return app->state().delete_request_main_window.isEmpty(); }));
    EXPECT_EQ(app->state().fangye_hao, 0) << "page 1 is gone";
    EXPECT_EQ(app->state().hangshu, 0) << "the list's first photo is shown large";
    EXPECT_EQ(list.selected_row(), 0);
    EXPECT_EQ(app->thumbnail_list().rowCount(), 9);
    // Place 9 of page 0 still shows photo_08, unaffected by the deletion of photo 9.
    EXPECT_EQ(main.place(9)->toolTip(), QStringLiteral("鼠标双击预览模板效果。    第9张, 照片名称: photo_08"));

    confirm_next();
    emit list.delete_all_requested();
    ASSERT_TRUE(test::wait_until([&] { return app->album().photos.empty(); }));
    EXPECT_EQ(app->thumbnail_list().rowCount(), 0);
    EXPECT_EQ(main.used_templates_list()->topLevelItemCount(), 0) << "the summary follows";
    EXPECT_EQ(app->state().fangye_hao, 0);
    EXPECT_FALSE(app->state().hangshu);
    for (int place = 1; place <= 9; ++place)
        EXPECT_TRUE(main.place(place)->pixmap().isNull() && main.place(place)->toolTip().isEmpty()) << place;
    // With no photos left, zooming is refused with a message.
    app->run_command(MainCommand::ZoomIn);
    EXPECT_EQ(messages.last(), QStringLiteral("没有添加照片文件！"));
}

TEST_F(PhotoPagesWindowTest, ADoubleClickOpensTheTemplatesOfThePhotoThenShowsIt) {
    auto app = started_app();
    add_photos(*app, 2);
    MainWindow& main = app->windows().main();
    // The first half needs at least one slot row, because the photo must belong to a template for
    // a double click to open anything.
    ASSERT_FALSE(app->album().slot_rows.empty());
    // The photo is the only one of its finished template: its preview starts by itself.
    QString opened;
    test::when_modal_shows(
        [&](QWidget* w) {
            opened = w->objectName();
            auto* preview = qobject_cast<TemplatePreviewWindow*>(w);
            ASSERT_TRUE(preview);
            // Allows up to 60000 ms for the preview to play before its back button becomes
            // enabled.
            EXPECT_TRUE(test::wait_until([&] { return preview->back_button()->isEnabled(); }, 60000));
            test::press(w, QStringLiteral("返回"));
        },
        QStringLiteral("TForm19"));
    click_at(main.place(2), {10, 10}, true);
    EXPECT_EQ(opened, "TForm19");
    EXPECT_EQ(app->state().hangshu, 1);
    // Photo 1 is a 300 x 400 portrait, and 333 x 444 keeps that 3:4 shape when shown large.
    EXPECT_EQ(main.large_photo()->geometry().size(), QSize(333, 444));

    // A photo no slot holds: nothing opens, the photo is still shown.
    for (SlotRow& slot : app->album().slot_rows)
        slot.photo_row.reset();
    opened.clear();
    click_at(main.place(1), {10, 10}, true);
    // Lets queued events run before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(app->state().hangshu, 0);
}

} // namespace
} // namespace velmora
