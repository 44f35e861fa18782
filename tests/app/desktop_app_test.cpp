/*
 * Drives the whole desktop program through DesktopApp: start-up via the splash to the main window,
 * the main window's commands, menus, keys, drag and drop and live preview, the photo, music,
 * template and effect windows, and exit with its clean-up. Each test copies the shipped data tree
 * into a fresh temporary folder, so files it writes or deletes stay local to that test. Modal
 * windows are answered by handlers armed with test::when_modal_shows before the call that opens
 * them. Nested handlers answer the windows a first window opens in turn. The program's exit is
 * caught through Options::finish instead of ending the process.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_ui.h"
#include "core/cleanup.h"
#include "core/jpeg_writer.h"
#include "core/scripted_ui.h"
#include "media/sine_song.h"
#include "modal_answers.h"
#include "support/test_support.h"

namespace velmora {
namespace {

// Holds a fresh temporary folder, a DataRoot at its smxcwjj subfolder, and the exit codes the app
// reports. The codes stay empty for as long as the program keeps running.
class DesktopAppTest : public ::testing::Test {
protected:
    test::TempFolder dir;
    // root is declared after dir, so dir already exists when root asks it for a path.
    DataRoot root{dir.file("smxcwjj")};
    // Filled by Options::finish. The tests below expect 0 after a confirmed exit and 1 after a
    // failed start-up.
    std::vector<int> finished;

    // Copies the shipped data before each test, so a test may add, break or delete files without
    // affecting the others.
    void SetUp() override { test::copy_tree(QStringLiteral(VELMORA_DATA_ROOT), root.path()); }

    std::unique_ptr<DesktopApp> make_app() {
        DesktopApp::Options options;
        options.splash_ms = 0;
        // finish records the code instead of ending the process, so a test can check the code and
        // carry on.
        options.finish = [this](int code) { finished.push_back(code); };
        return std::make_unique<DesktopApp>(root, std::move(options));
    }

    // Runs the start-up until the main window is ready.
    std::unique_ptr<DesktopApp> started_app() {
        auto app = make_app();
        bool ready = false;
        // Connected before start, so a main_window_ready emitted during start-up is not missed.
        QObject::connect(app.get(), &DesktopApp::main_window_ready, [&ready] { ready = true; });
        app->start();
        // The wait also ends when a finish code arrives, so a failed start-up stops the wait at
        // once instead of timing out; the next check then reports it.
        EXPECT_TRUE(test::wait_until([&] { return ready || !finished.empty(); }));
        EXPECT_TRUE(ready) << "start-up ended early";
        return app;
    }

    // Runs `command` and returns what the message box showed meanwhile ("" for none).
    QString message_from(DesktopApp& app, MainCommand command) {
        // Answers whatever modal window the command opens. TForm14 gets 確定 pressed and any other
        // window gets its close label, so a command that opens its own window still returns. Only
        // a MessageBoxWindow's text is recorded.
        QString shown;
        test::when_modal_shows([&](QWidget* w) {
            if (auto* box = qobject_cast<MessageBoxWindow*>(w))
                shown = box->message();
            if (w->objectName() == QLatin1String("TForm14"))
                test::press(w, QStringLiteral("确定"));
            else
                test::press_close_label(w);
        });
        app.run_command(command);
        return shown;
    }
};

TEST_F(DesktopAppTest, StartsThroughTheSplashToTheMainWindowWithTheStartUpMovie) {
    // Seeds leftovers that start-up must clear. The checks after start confirm that the preview
    // workspace, the wj_to_wj folder beside the data root and the default background jpeg are
    // gone.
    dir.write("smxcwjj/wj_y_l/wj_y_l/old.jpg", "stale preview material");
    dir.write("wj_to_wj/left.txt", "x");
    dir.write("smxcwjj/wj_0_or_6_6/wj_0_or_6_6.jpg", "transient");
    auto app = started_app();

    // 33 windows are created in all: TForm1 to TForm4 first, TForm42 second to last, and the about
    // window last.
    EXPECT_EQ(app->windows().creation_order().size(), 33);
    EXPECT_EQ(app->windows().creation_order().mid(0, 4), (QStringList{"TForm1", "TForm2", "TForm3", "TForm4"}));
    EXPECT_EQ(app->windows().creation_order().at(31), "TForm42");
    EXPECT_EQ(app->windows().creation_order().last(), "about") << "our own about window follows the set";
    EXPECT_FALSE(app->windows().splash().isVisible());
    MainWindow& main = app->windows().main();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.size(), QSize(1189, 695));
    EXPECT_EQ(main.preview_frame()->geometry(), QRect(186, 62, 800, 450));
    EXPECT_GE(app->catalogue().mobancanshu.size(), 10u);
    // The splash progress bar ends at one step per mobancanshu entry, and there are at least 10 of
    // those.
    EXPECT_EQ(app->windows().splash().progress()->value(), int(app->catalogue().mobancanshu.size()));

    ASSERT_NE(app->startup_player(), nullptr);
    EXPECT_TRUE(app->startup_player()->is_playing());
    const int first = app->startup_player()->frame_num();
    // The frame number is compared against the first one read, waiting up to 2000 ms for it to
    // change.
    EXPECT_TRUE(test::wait_until([&] { return app->startup_player()->frame_num() != first; }, 2000)) << "the movie plays";
    EXPECT_FALSE(QFile::exists(root.work_dir() + "/wj_0_or_2_2_d.swf")) << "the unpacked movie is deleted once loaded";
    EXPECT_FALSE(QFileInfo::exists(root.preview_workspace()));
    EXPECT_FALSE(QFileInfo::exists(dir.file("wj_to_wj")));
    EXPECT_FALSE(QFile::exists(root.default_background_jpeg()));
    // Start-up has ended without sending any finish code.
    EXPECT_TRUE(finished.empty());

    // AddPhotos opens the photo window, which message_from closes with its close label. No message
    // box appears.
    EXPECT_EQ(message_from(*app, MainCommand::AddPhotos), "") << "opens the add-photos window";
    EXPECT_EQ(app->startup_player(), nullptr) << "adding photos releases the start-up movie";
    // Once the movie has been released, this state field reads "1".
    EXPECT_EQ(app->state().ShockwaveFlash_qi_dong_dong_hua, "1");
}

// Setting tuichu to Playing by hand is enough for every guarded command to refuse with the same
// message.
TEST_F(DesktopAppTest, GuardedCommandsOnlyTellWhileThePreviewPlays) {
    auto app = started_app();
    app->state().tuichu = PreviewPlayback::Playing;
    for (MainCommand command : {MainCommand::AddPhotos, MainCommand::AddMusic, MainCommand::Settings,
                                MainCommand::TemplateManagement, MainCommand::FullScreenWindow})
        EXPECT_EQ(message_from(*app, command), QString::fromUtf8("正在播放相册,点停止按钮后,再操作！"))
            << info(command).caption.toStdString();
    // AddPhotos would have released the start-up movie and FullScreenWindow would have changed
    // chuangkou_moshi. Both checks show the refused commands had no effect.
    EXPECT_NE(app->startup_player(), nullptr) << "the refused add-photos command changed nothing";
    EXPECT_EQ(app->state().chuangkou_moshi, WindowMode::Default);

    // StopPreview is not guarded, and it returns tuichu to Stopped.
    app->run_command(MainCommand::StopPreview);
    EXPECT_EQ(app->state().tuichu, PreviewPlayback::Stopped);
}

TEST_F(DesktopAppTest, TheEffectCommandsOpenTheEffectWindows) {
    auto app = started_app();
    // Positions 24 to 29 of the creation order are TForm32 to TForm37.
    EXPECT_EQ(app->windows().creation_order().mid(24, 6),
              (QStringList{"TForm32", "TForm33", "TForm34", "TForm35", "TForm36", "TForm37"}));
    // PictureEffects opens TForm32 and TextEffects opens TForm33. Each is closed with its close
    // label.
    for (MainCommand command : {MainCommand::PictureEffects, MainCommand::TextEffects}) {
        QString opened;
        test::when_modal_shows([&](QWidget* w) {
            opened = w->objectName();
            test::press_close_label(w);
        });
        app->run_command(command);
        EXPECT_EQ(opened, command == MainCommand::PictureEffects ? "TForm32" : "TForm33");
    }
    // The main window shows the picture-effects command beside the text effects.
    const QPushButton* pictures = app->windows().main().command_button(MainCommand::PictureEffects);
    ASSERT_NE(pictures, nullptr);
    EXPECT_FALSE(pictures->isHidden());
    EXPECT_EQ(pictures->toolTip(), QStringLiteral("支持多个画面特效"));
    // The text-effect window leads to them too.
    QStringList opened;
    // The outer handler answers TForm33. Before pressing 画面特效, it arms an inner handler for
    // TForm32, so the picture window opened from the text window is recorded and closed first. The
    // text window is then closed, which leaves the order TForm33, TForm32.
    test::when_modal_shows([&](QWidget* text) {
        opened << text->objectName();
        test::when_modal_shows([&](QWidget* pictures) {
            opened << pictures->objectName();
            test::press_close_label(pictures);
        }, QStringLiteral("TForm32"));
        test::press(text, QStringLiteral("画面特效"));
        test::press_close_label(text);
    });
    app->run_command(MainCommand::TextEffects);
    EXPECT_EQ(opened, (QStringList{"TForm33", "TForm32"}));
}

TEST_F(DesktopAppTest, DeferredCommandOpensTemplateManagementOnceTheTimerFires) {
    auto app = started_app();
    QString shown;
    test::when_modal_shows([&](QWidget* w) {
        if (auto* box = qobject_cast<MessageBoxWindow*>(w))
            shown = box->message();
        test::press(w, QStringLiteral("确定"));
    });
    // defer_template_management only starts a timer. With no photos added, template management
    // then refuses with a message, which the handler records and answers.
    app->defer_template_management();
    // Checked right after the call, before the event loop has had a chance to fire the timer.
    EXPECT_TRUE(shown.isEmpty()) << "nothing runs before the timer fires";
    EXPECT_TRUE(test::wait_until([&] { return !shown.isEmpty(); }, 2000));
    EXPECT_EQ(shown, QString::fromUtf8("没有添加照片文件！使用模板管理功能,至少添加一张照片文件！"));
}

TEST_F(DesktopAppTest, ExitCancelledChangesNothingAndConfirmedCleansUp) {
    auto app = started_app();
    // A file inside the work folder gives the confirmed exit something to delete.
    dir.write("smxcwjj/wj_y_l/wj_y_l/wj_y_l/pic/picture_0.jpg", "x");
    ASSERT_TRUE(QFileInfo::exists(root.work_dir()));

    // Both ways of declining, 取消 and the close label, must leave the program running, the work
    // folder in place and the main window shown.
    for (bool use_close_label : {false, true}) {
        test::when_modal_shows([use_close_label](QWidget* w) {
            EXPECT_EQ(w->objectName(), "TForm16");
            if (use_close_label)
                test::press_close_label(w);
            else
                test::press(w, QStringLiteral("取消"));
        });
        app->run_command(MainCommand::Exit);
        EXPECT_TRUE(finished.empty());
        EXPECT_TRUE(QFileInfo::exists(root.work_dir()));
        EXPECT_TRUE(app->windows().main().isVisible());
    }

    int maximum = -1;
    test::when_modal_shows([&](QWidget* w) {
        EXPECT_EQ(static_cast<FramedWindow*>(w)->caption(), QString::fromUtf8("退出软件"));
        test::press(w, QStringLiteral("确定"));
        // The maximum is read inside the handler, after 确定 has been pressed, while the exit
        // window's bar is set up.
        maximum = app->windows().exit().progress()->maximum();
    });
    app->run_command(MainCommand::Exit);
    // A confirmed exit reports code 0, and reports it exactly once.
    EXPECT_EQ(finished, std::vector<int>{0});
    EXPECT_EQ(maximum, 12) << "the bar is sized by the packed files in the work folder: the start-up movie's twelve intermediates";
    EXPECT_FALSE(QFileInfo::exists(root.work_dir()));
    EXPECT_FALSE(QFileInfo::exists(root.preview_workspace()));
    EXPECT_TRUE(QFileInfo::exists(root.template_params_folder())) << "shipped data stays";
}

// Writes three JPEGs, two landscape and one portrait, and selects them all in the file dialog.
TEST_F(DesktopAppTest, PhotosChosenInThePhotoWindowLandInTemplatesAndTheSummaryList) {
    auto app = started_app();
    QStringList names;
    for (const auto& [name, size] : {std::pair{"beach.jpg", QSize(640, 480)}, std::pair{"tower.JPG", QSize(480, 640)},
                                     std::pair{"lake.jpg", QSize(800, 450)}}) {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        save_jpeg(photo, dir.file(QString::fromLatin1(name)));
        // QFileDialog takes several files at once as quoted names joined by spaces.
        names << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name));
    }
    test::when_modal_shows([&](QWidget* photo_window) {
        ASSERT_EQ(photo_window->objectName(), "TForm3");
        test::when_modal_shows([&](QWidget* chooser) {
            auto* dialog = qobject_cast<QFileDialog*>(chooser);
            ASSERT_NE(dialog, nullptr) << chooser->metaObject()->className();
            dialog->setDirectory(dir.path());
            dialog->selectFile(names.join(QLatin1Char(' ')));
            // accept is queued so it runs from the dialog's event loop after this handler returns.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        test::press(photo_window, QStringLiteral("添加照片"));
        test::press_close_label(photo_window);
    });
    app->run_command(MainCommand::AddPhotos);

    // tower.JPG is taken despite its upper-case extension. It is named without the extension and
    // counts as portrait because 480 is narrower than 640.
    ASSERT_EQ(app->album().photos.size(), 3u);
    EXPECT_EQ(app->album().photos[1].name, "tower");
    EXPECT_FALSE(app->album().photos[1].is_landscape());
    ASSERT_FALSE(app->album().used_templates.empty());
    for (const PhotoEntry& photo : app->album().photos)
        EXPECT_TRUE(photo.fitted) << photo.name.toStdString();
    // Each used template has a background. The summary tree has one row per used template, with
    // the template name in column 1.
    EXPECT_EQ(app->album().backgrounds.size(), app->album().used_templates.size());
    QTreeWidget* summary = app->windows().main().used_templates_list();
    ASSERT_EQ(summary->topLevelItemCount(), int(app->album().used_templates.size()));
    EXPECT_EQ(summary->topLevelItem(0)->text(1), app->album().used_templates[0].template_name);
    // With templates filled, zongshijian is no longer 00:00:00.
    EXPECT_NE(app->state().zongshijian, "00:00:00") << "finished templates give the album a length";

    int catalogue_rows = 0;
    // For TForm8, the handler counts the moban tree's rows, then answers the TForm14 box that the
    // window shows once its photo strip has loaded. Closing the manager is queued with singleShot,
    // so it runs after the box handler has returned.
    test::when_modal_shows([&](QWidget* manager) {
        catalogue_rows = manager->findChild<QTreeWidget*>(QStringLiteral("moban"))->topLevelItemCount();
        // The window takes no command while its photo strip loads; it says when it is done.
        test::when_modal_shows(
            [manager](QWidget* box) {
                test::press(box, QStringLiteral("确定"));
                QTimer::singleShot(0, manager, [manager] { test::press_close_label(manager); });
            },
            QStringLiteral("TForm14"));
    }, QStringLiteral("TForm8"));
    app->run_command(MainCommand::TemplateManagement);
    // Template management lists one row per catalogue moban entry.
    EXPECT_EQ(catalogue_rows, int(app->catalogue().moban.size())) << "template management lists the catalogue";
}

TEST_F(DesktopAppTest, SongsAddedInTheMusicWindowAreMeasuredAndSummarised) {
    auto app = started_app();
    // Writes one real 2.5-second mp3 and one mp3-named file of plain text. Only the first becomes
    // a song, and the second is named in a single message.
    test::write_sine_mp3(dir.file("song.mp3"), 2.5);
    dir.write("noise.mp3", "not a song at all");
    QStringList messages;
    test::when_modal_shows([&](QWidget* music_window) {
        ASSERT_EQ(music_window->objectName(), "TForm4");
        test::when_modal_shows([&](QWidget* chooser) {
            auto* dialog = qobject_cast<QFileDialog*>(chooser);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(dir.path());
            dialog->selectFile(QStringLiteral("\"song.mp3\" \"noise.mp3\""));
            // The unreadable file is reported once the songs are measured.
            test::when_modal_shows(
                [&](QWidget* box) {
                    messages << static_cast<MessageBoxWindow*>(box)->message();
                    test::press(box, QStringLiteral("确定"));
                },
                QStringLiteral("TForm14"));
            // Queued so the dialog accepts from its own event loop, after the inner message
            // handler has been armed.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        test::press(music_window, QStringLiteral("添加音乐"));
        test::press_close_label(music_window);
    });
    app->run_command(MainCommand::AddMusic);

    ASSERT_EQ(app->songs().size(), 1);
    EXPECT_EQ(app->songs().songs()[0].name, "song");
    // The measured length must fall within 80 ms of 2500.
    EXPECT_NEAR(double(app->songs().songs()[0].length_ms), 2500.0, 80.0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("noise.mp3"));
    QTreeWidget* summary = app->windows().main().songs_list();
    ASSERT_EQ(summary->topLevelItemCount(), 1);
    // Column 2 shows 2500 ms as 00:00:02, in whole seconds.
    EXPECT_EQ(summary->topLevelItem(0)->text(2), "00:00:02");
    // After the music window has added a song, yinyue_dakai_1ci reads "1".
    EXPECT_EQ(app->state().yinyue_dakai_1ci, "1");
}

// Song mode from the song list and the music window, lyric mode from the lyric list; with no
// songs the preview refuses to open.
TEST_F(DesktopAppTest, TheMusicAndLyricsPreviewOpensFromTheSummaryListsAndTheMusicWindow) {
    auto app = started_app();
    QTreeWidget* songs = app->windows().main().songs_list();
    QTreeWidget* lyrics = app->windows().main().lyrics_list();
    // A row added straight to the song tree, with no song behind it, lets a double click be tried
    // while the song store is still empty.
    auto* placeholder_row = new QTreeWidgetItem(QStringList{"1"});
    songs->addTopLevelItem(placeholder_row);
    QString refusal;
    test::when_modal_shows([&](QWidget* box) {
        refusal = static_cast<MessageBoxWindow*>(box)->message();
        test::press(box, QStringLiteral("确定"));
    });
    emit songs->itemDoubleClicked(placeholder_row, 0);
    EXPECT_EQ(refusal, QStringLiteral("没有添加音乐文件！"));

    test::write_sine_mp3(dir.file("song.mp3"), 1.0);
    // ScriptedUi gives add_songs a user interface that opens no windows. add_songs returns how
    // many songs it added, here 1.
    ScriptedUi quiet;
    ASSERT_EQ(app->songs().add_songs({dir.file("song.mp3")}, ffmpeg_song_length(), quiet), 1);
    // opened_in runs `open`, reads yinyue_geci_kaiguan while the TForm15 preview is showing,
    // closes the preview and returns the value it read.
    const auto opened_in = [&](const std::function<void()>& open) {
        QString mode;
        test::when_modal_shows(
            [&](QWidget* preview) {
                mode = app->state().yinyue_geci_kaiguan;
                test::press_close_label(preview);
            },
            QStringLiteral("TForm15"));
        open();
        return mode;
    };
    EXPECT_EQ(opened_in([&] { emit songs->itemDoubleClicked(placeholder_row, 0); }), "bofangyingyue");
    auto* lyric_row = new QTreeWidgetItem(QStringList{"1"});
    lyrics->addTopLevelItem(lyric_row);
    EXPECT_EQ(opened_in([&] { emit lyrics->itemDoubleClicked(lyric_row, 0); }), "bofanggeci");
    // The music window's on_preview opens the same preview in song mode.
    EXPECT_EQ(opened_in([&] { app->windows().music_list().on_preview(); }), "bofangyingyue");
}

// Releases the left button over the centre of `widget`.
void click(QWidget* widget) {
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent pressed(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, {});
    // The release lists no buttons still held, as after a real click.
    QMouseEvent released(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, {}, {});
    // sendEvent delivers at once, so the widget has handled both events by the time click returns.
    QApplication::sendEvent(widget, &pressed);
    QApplication::sendEvent(widget, &released);
}

// The entries of a menu, "|" for a separator.
QStringList entries_of(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions())
        entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return entries;
}

TEST_F(DesktopAppTest, EachTitleBarLabelPopsUpItsOwnMenuWhoseEntriesRunTheirCommands) {
    auto app = started_app();
    MainWindow& main = app->windows().main();
    // popped_by clicks the named title-bar label and returns the menu that popped up. It returns
    // null if there is no such label or no menu shows within 2000 ms.
    const auto popped_by = [&](const QString& label_name) -> QMenu* {
        auto* label = main.findChild<QLabel*>(label_name);
        if (!label)
            return nullptr;
        click(label);
        test::wait_until([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };

    QMenu* functions = popped_by(QStringLiteral("功能菜单"));
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(entries_of(*functions).join(' ').toStdString(),
              "添加照片 添加音乐 添加歌词 | 照片剪裁 画面质量 同步效果 | 模板管理 | 插入视频 文字特效 背景图片 | "
              "VCD SVCD DVD AVI MOV MP4 | 退出文件");
    // MP4 is found by its text, so the test does not depend on where the separators fall.
    const int mp4 = int(entries_of(*functions).indexOf("MP4"));
    ASSERT_GE(mp4, 0);
    QString shown;
    test::when_modal_shows([&](QWidget* box) {
        shown = static_cast<MessageBoxWindow*>(box)->message();
        test::press(box, QStringLiteral("确定"));
    });
    // With no photos, triggering MP4 refuses with a message. The menu is then closed so that the
    // next label's popup becomes the active one.
    functions->actions()[mp4]->trigger();
    functions->close();
    EXPECT_EQ(shown, QStringLiteral("没有添加照片文件！")) << "\"MP4\" starts making an album";

    QMenu* sizes = popped_by(QStringLiteral("窗口缩放"));
    ASSERT_NE(sizes, nullptr);
    // The window-size label pops up a menu of its own, not the functions menu.
    EXPECT_NE(sizes, functions);
    EXPECT_EQ(entries_of(*sizes).join(' ').toStdString(), "全屏窗口 放大窗口 默认窗口");
    sizes->close();
}

// Full lists show the vertical scroll bar; every column still fits beside it, and the number
// and length columns are wide enough for their header and cells.
TEST_F(DesktopAppTest, SummaryListColumnsFitBesideTheScrollBar) {
    auto app = started_app();
    MainWindow& main = app->windows().main();
    // Twenty rows with a long name in each force the vertical scroll bar into view in all three
    // summary lists.
    for (QTreeWidget* list : {main.used_templates_list(), main.songs_list(), main.lyrics_list()}) {
        for (int i = 1; i <= 20; ++i)
            list->addTopLevelItem(new QTreeWidgetItem({QString::number(i), QStringLiteral("一个名字很长的模板文件名称"),
                                                       list == main.lyrics_list() ? QStringLiteral("LRC")
                                                                                  : QStringLiteral("00:01:08")}));
        const std::string name = list->objectName().toStdString();
        ASSERT_TRUE(test::wait_until([list] { return list->verticalScrollBar()->isVisible(); }, 2000)) << name;
        // Lets the columns resize for the newly shown scroll bar before their widths are read.
        QApplication::processEvents();
        int sum = 0;
        for (int column = 0; column < 3; ++column)
            sum += list->columnWidth(column);
        // The three columns together must fit the viewport that the scroll bar has narrowed.
        EXPECT_LE(sum, list->viewport()->width()) << name;
        for (int column : {0, 2}) {
            // Columns 0 and 2 must be at least as wide as both their header hint and their widest
            // cell. Column 1 keeps at least 40 pixels.
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << name << " header " << column;
            EXPECT_GE(list->columnWidth(column), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column)) << name << " cells " << column;
        }
        EXPECT_GE(list->columnWidth(1), 40) << name << ": the name keeps room";
    }
}

// Qt's standard dialogs read in Chinese: the file dialog the photo window opens.
TEST_F(DesktopAppTest, QtsOwnDialogsSpeakChinese) {
    auto app = started_app();
    QStringList buttons;
    QStringList labels;
    // The file dialog opened from the photo window has its visible buttons and labels collected,
    // and is then rejected so that nothing is added.
    test::when_modal_shows([&](QWidget* photo_window) {
        test::when_modal_shows([&](QWidget* chooser) {
            auto* dialog = qobject_cast<QFileDialog*>(chooser);
            ASSERT_NE(dialog, nullptr) << chooser->metaObject()->className();
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text();
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->isVisible())
                    labels << label->text();
            dialog->reject();
        });
        test::press(photo_window, QStringLiteral("添加照片"));
        test::press_close_label(photo_window);
    });
    app->run_command(MainCommand::AddPhotos);
    const std::string seen = (buttons + labels).join(" | ").toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << seen;
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QString& b) { return b.startsWith(QStringLiteral("打开")); }))
        << seen;
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& l) { return l.contains(QStringLiteral("文件名")); }))
        << seen;
    // None of the stock dialog's English captions may remain.
    for (const char* english : {"&Open", "Open", "Cancel", "Look in:", "File &name:"})
        EXPECT_FALSE(buttons.contains(english) || labels.contains(english)) << english << ": " << seen;
}

TEST_F(DesktopAppTest, TheIntroductionShowsOurAboutWindowWithTheLicences) {
    auto app = started_app();
    QString title;
    QString licences;
    test::when_modal_shows([&](QWidget* w) {
        auto* about = static_cast<AboutWindow*>(w);
        title = about->name_and_version();
        licences = about->licences()->toPlainText();
        QTest::keyClick(about, Qt::Key_Escape);   // Esc closes it like its close label
    }, QStringLiteral("about"));
    app->run_command(MainCommand::Introduction);
    // The title must be Velmora followed by a version number in three parts.
    EXPECT_TRUE(title.contains(QRegularExpression(QStringLiteral("^Velmora\\s+\\d+\\.\\d+\\.\\d+$")))) << title.toStdString();
    for (const char* part : {"Qt 6", "LGPL 第 3 版", "FFmpeg", "rlottie", "OpenCC", "Apache License 2.0", "libjpeg-turbo",
                             "IJG", "Noto Sans CJK", "SIL Open Font License 1.1"})
        EXPECT_TRUE(licences.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(app->windows().about().isVisible());
}

// Photos (files and folders), songs and lyric files dropped together are each added as their
// own command adds them; anything else is named in a message.
TEST_F(DesktopAppTest, FilesDroppedOnTheMainWindowAreAddedByKind) {
    // Drops a photo, a folder of photos, a song, a lyric file and a text file together.
    auto app = started_app();
    const auto photo = [&](const QString& name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        save_jpeg(picture, dir.file(name));
        return dir.file(name);
    };
    QDir().mkpath(dir.file("trip"));
    const QString beach = photo(QStringLiteral("beach.jpg"), QSize(640, 480));
    photo(QStringLiteral("trip/b.JPG"), QSize(480, 640));
    photo(QStringLiteral("trip/c.jpeg"), QSize(800, 450));
    // A non-photo file inside a dropped folder is skipped quietly, unlike a non-photo file dropped
    // on its own.
    dir.write("trip/notes.txt", "kept out");
    test::write_sine_mp3(dir.file("song.mp3"), 1.0);
    dir.write("song.lrc", "[00:00.50]你好\n");
    dir.write("readme.txt", "not for an album");

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(beach), QUrl::fromLocalFile(dir.file("trip")), QUrl::fromLocalFile(dir.file("song.mp3")),
                  QUrl::fromLocalFile(dir.file("song.lrc")), QUrl::fromLocalFile(dir.file("readme.txt"))});
    MainWindow& main = app->windows().main();
    // The drag must be accepted on entry for the drop to follow.
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&main, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the main window takes dropped files";
    QStringList messages;
    // Every message box shown from here on is answered, and its text is collected in messages.
    const auto answering = test::answer_every_message(messages);
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&main, &drop);

    ASSERT_EQ(app->album().photos.size(), 3u);
    // Photos keep the order of the drop: beach first, then the folder's b and c.
    EXPECT_EQ(app->album().photos[0].name, "beach");
    EXPECT_EQ(app->album().photos[1].name, "b");
    EXPECT_EQ(app->album().photos[2].name, "c");
    for (const PhotoEntry& entry : app->album().photos)
        EXPECT_TRUE(entry.fitted) << entry.name.toStdString() << ": templates are assigned as for chosen photos";
    EXPECT_EQ(main.used_templates_list()->topLevelItemCount(), int(app->album().used_templates.size()));
    EXPECT_FALSE(app->album().used_templates.empty());
    EXPECT_EQ(app->startup_player(), nullptr) << "the start-up movie gives way as with \"添加照片\"";
    ASSERT_EQ(app->songs().size(), 1);
    EXPECT_EQ(main.songs_list()->topLevelItemCount(), 1);
    ASSERT_EQ(app->lyrics().entries().size(), 1u);
    EXPECT_EQ(main.lyrics_list()->topLevelItemCount(), 1);
    // Exactly one message, and it names readme.txt.
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].contains("readme.txt"));
    EXPECT_FALSE(messages[0].contains("notes.txt")) << "a folder's other files are not named";

    // Only files are taken.
    QMimeData text;
    // A drag carrying plain text and no file URLs is refused on entry.
    text.setText(QStringLiteral("words"));
    QDragEnterEvent words(QPoint(400, 300), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(&main, &words);
    EXPECT_FALSE(words.isAccepted());
}

TEST_F(DesktopAppTest, ThePreviewPlaysInTheMainWindowRefusesOtherCommandsAndStopsCleanly) {
    auto app = started_app();
    QImage picture(QSize(640, 480), QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    save_jpeg(picture, dir.file("beach.jpg"));
    test::write_sine_mp3(dir.file("song.mp3"), 20.0);
    dir.write("song.lrc", "[00:01.00]你好\n");
    QStringList messages;
    const auto answering = test::answer_every_message(messages);
    // add_dropped sorts files by kind just as a drop does. An empty messages list means all three
    // files were taken.
    app->add_dropped({dir.file("beach.jpg"), dir.file("song.mp3"), dir.file("song.lrc")});
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    MainWindow& main = app->windows().main();

    app->run_command(MainCommand::PreviewAll);   // the preparation window comes and goes
    ASSERT_EQ(app->state().tuichu, PreviewPlayback::Playing);
    // While the preview plays, PreviewAll is disabled and StopPreview is enabled.
    EXPECT_FALSE(main.command_button(MainCommand::PreviewAll)->isEnabled());
    EXPECT_TRUE(main.command_button(MainCommand::StopPreview)->isEnabled());
    // The clock reaching 00:00:01 within ten seconds shows that playback is advancing.
    EXPECT_TRUE(test::wait_until([&] { return main.times().startsWith("00:00:01"); }, 10000)) << main.times().toStdString();
    EXPECT_TRUE(main.preview_display()->isVisible());
    // Display frames come out at 800 by 450, the size of the preview frame.
    EXPECT_EQ(main.preview_display()->frame().size(), QSize(800, 450));
    EXPECT_EQ(app->player().file(), dir.file("song.mp3"));

    // MakeDvd and a double click on a song row are both refused. The second refusal may arrive
    // later, so the test waits until two messages have been collected.
    app->run_command(MainCommand::MakeDvd);
    emit main.songs_list()->itemDoubleClicked(main.songs_list()->topLevelItem(0), 0);
    ASSERT_TRUE(test::wait_until([&] { return messages.size() == 2; }));
    for (const QString& message : messages)
        EXPECT_EQ(message, QStringLiteral("正在播放相册,点停止按钮后,再操作！"));
    EXPECT_EQ(app->state().tuichu, PreviewPlayback::Playing) << "refused commands leave the preview playing";

    // Stopping hides the display, clears the player's file, resets the clock, enables PreviewAll
    // again and removes the preview workspace.
    app->run_command(MainCommand::StopPreview);
    EXPECT_EQ(app->state().tuichu, PreviewPlayback::Stopped);
    EXPECT_FALSE(main.preview_display()->isVisible());
    EXPECT_TRUE(app->player().file().isEmpty()) << "the song is let go";
    EXPECT_TRUE(main.times().startsWith("00:00:00"));
    EXPECT_TRUE(main.command_button(MainCommand::PreviewAll)->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(root.preview_workspace()));
}

// "自动匹配照片" and "使用组合模板" of template management, as the program wires them.
TEST_F(DesktopAppTest, TemplateManagementPlacesThePhotosByTheChosenCombinationOnceAskedToPlaceThemAgain) {
    auto app = started_app();
    QStringList paths;
    // Two landscape photos and one portrait: the wedding combination needs both kinds.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QImage picture = QString::fromLatin1(name) == QLatin1String("b.jpg") ? QImage(480, 640, QImage::Format_RGB32)
                                                                               : QImage(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 60));
        save_jpeg(picture, dir.file(QString::fromLatin1(name)));
        paths << dir.file(QString::fromLatin1(name));
    }
    QStringList messages;
    const auto answering = test::answer_every_message(messages);
    app->add_dropped(paths);
    ASSERT_EQ(app->album().photos.size(), 3u);
    ASSERT_FALSE(app->album().used_templates.empty());
    // button finds a template manager button by its caption, or returns null if none matches.
    const auto button = [&](const QString& caption) {
        for (QPushButton* b : app->windows().template_manager().findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };

    messages.clear();
    // Every photo already has its template, so 自动匹配照片 only reports that matching is complete.
    button(QStringLiteral("自动匹配照片"))->click();
    EXPECT_EQ(messages, QStringList{"照片与模板自动匹配已完成！"}) << "every photo has its template: no job runs";

    QString question;
    // 使用组合模板 opens TForm41. Pressing its recommended option brings up the TForm17 confirmation,
    // whose message-label text is read before 确定 is pressed.
    test::when_modal_shows([&](QWidget* options) {
        test::when_modal_shows([&](QWidget* confirm) {
            question = confirm->findChild<QLabel*>(QStringLiteral("message"))->text();
            test::press(confirm, QStringLiteral("确定"));
        }, QStringLiteral("TForm17"));
        test::press(options, QStringLiteral("使用模板组合添加照片   ← 推荐使用"));
    }, QStringLiteral("TForm41"));
    button(QStringLiteral("使用组合模板"))->click();
    EXPECT_TRUE(question.contains(QStringLiteral("按选中的组合模板重新放置全部照片"))) << question.toStdString();
    QStringList used;
    for (const UsedTemplate& u : app->album().used_templates)
        used << u.template_name;
    // Nine templates are placed in the combination's order, with 倾城 used twice.
    EXPECT_EQ(used, (QStringList{"婚纱", "婚礼", "倾城", "心动", "双影", "晨光", "清荷", "倾城", "相册页"}))
        << "combination 1, entry by entry";
    for (const PhotoEntry& photo : app->album().photos)
        EXPECT_TRUE(photo.fitted) << photo.name.toStdString();
    // Placing by combination leaves the assignment in Combination mode.
    EXPECT_EQ(app->assignment().mobanfashi, AssignmentMode::Combination);
}

// The main window's keys; Delete in the photo window; a hint on every command button.
TEST_F(DesktopAppTest, KeysReachTheirCommands) {
    auto app = started_app();
    MainWindow& main = app->windows().main();
    // Every command that has a button must carry a tooltip. Commands without a button are skipped.
    for (const MainCommandInfo& command : main_commands()) {
        if (QPushButton* button = main.command_button(command.command)) {
            EXPECT_FALSE(button->toolTip().isEmpty()) << command.caption.toStdString();
        }
    }
    // Keys go to the active window; a closed modal window may leave none active.
    const auto key = [&main](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        main.activateWindow();
        // An ASSERT inside this lambda only leaves the lambda, not the whole test.
        ASSERT_TRUE(test::wait_until([&] { return QApplication::activeWindow() == &main; }, 2000));
        QTest::keyClick(&main, k, modifiers);
    };

    QString opened;
    test::when_modal_shows([&](QWidget* w) {
        opened = w->objectName();
        test::press_close_label(w);
    });
    // Ctrl+O opens the photo window, TForm3.
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, "TForm3") << "Ctrl+O adds photos";

    // F11 switches chuangkou_moshi to FullScreen, and a second F11 switches it back to Default.
    key(Qt::Key_F11);
    EXPECT_EQ(app->state().chuangkou_moshi, WindowMode::FullScreen);
    key(Qt::Key_F11);
    EXPECT_EQ(app->state().chuangkou_moshi, WindowMode::Default);

    app->state().tuichu = PreviewPlayback::Playing;
    key(Qt::Key_Space);
    EXPECT_EQ(app->state().tuichu, PreviewPlayback::Stopped) << "Space stops a playing preview";

    QString asked;
    test::when_modal_shows([&](QWidget* w) {
        asked = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);   // Esc answers the exit box like "取消"
    });
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked, "TForm16") << "Ctrl+Q asks to exit";
    // Esc declined the exit, so no finish code was sent.
    EXPECT_TRUE(finished.empty());

    // Delete in the photo window deletes the selected photo once confirmed.
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    save_jpeg(picture, dir.file("one.jpg"));
    // add_files adds the photo straight to the album, without opening a dialog.
    app->windows().photo_list().add_files({dir.file("one.jpg")});
    ASSERT_EQ(app->album().photos.size(), 1u);
    QString question;
    QStringList messages;
    const auto answering = test::answer_every_message(messages);
    test::when_modal_shows([&](QWidget* photo_window) {
        auto* window = static_cast<PhotoListWindow*>(photo_window);
        // Row 0 is selected so that Delete has a photo to act on. The TForm17 confirmation handler
        // is armed before the key is sent.
        window->select_row(0);
        test::when_modal_shows([&](QWidget* box) {
            question = static_cast<FramedWindow*>(box)->caption();
            test::press(box, QStringLiteral("确定"));
        }, QStringLiteral("TForm17"));
        // The window's shortcuts answer only once it is the active window.
        window->activateWindow();
        EXPECT_TRUE(test::wait_until([window] { return QApplication::activeWindow() == window; }, 2000));
        QTest::keyClick(window->list(), Qt::Key_Delete);
        test::press_close_label(window);
    }, QStringLiteral("TForm3"));
    app->run_command(MainCommand::AddPhotos);
    EXPECT_EQ(question, "删除照片");
    EXPECT_TRUE(app->album().photos.empty());
    // A single message confirms the deletion once the album is empty.
    EXPECT_EQ(messages, QStringList{"选中的照片文件已经删除！"});
}

// Each kind of file dialog opens in the folder its last one was answered in; a folder the
// caller names comes first.
TEST(DesktopUiFolders, EachKindOfDialogOpensWhereItsLastOneWasAnswered) {
    // Tests DesktopUi on its own, without the app. Every dialog is answered by a queued accept
    // after the test has set its folder and file.
    test::TempFolder dir;
    for (const char* folder : {"photos", "songs", "albums", "samples"})
        QDir().mkpath(dir.file(QString::fromLatin1(folder)));
    dir.write("photos/a.jpg", "x");
    dir.write("songs/s.mp3", "x");
    DesktopUi ui;
    const auto answered_in = [](const QString& folder, const QString& file) {
        // answered_in sets the dialog's folder and, if one is given, its file, then accepts.
        test::when_modal_shows([folder, file](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(folder);
            if (!file.isEmpty())
                dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    };
    // opens_in records the folder the dialog opened in, then rejects the dialog.
    const auto opens_in = [](const std::function<void()>& open) {
        QString folder;
        test::when_modal_shows([&folder](QWidget* w) {
            folder = static_cast<QFileDialog*>(w)->directory().absolutePath();
            static_cast<QFileDialog*>(w)->reject();
        });
        open();
        return folder;
    };
    const QString photos_filter = QStringLiteral("照片 (*.jpg)");
    const QString songs_filter = QStringLiteral("音乐 (*.mp3)");
    // Answers a photo dialog, a song dialog and a folder dialog once each, so each kind has a
    // folder to remember.
    answered_in(dir.file("photos"), QStringLiteral("a.jpg"));
    EXPECT_EQ(ui.choose_files(QStringLiteral("添加照片"), {}, photos_filter), QStringList{dir.file("photos/a.jpg")});
    answered_in(dir.file("songs"), QStringLiteral("s.mp3"));
    EXPECT_EQ(ui.choose_files(QStringLiteral("添加音乐"), {}, songs_filter), QStringList{dir.file("songs/s.mp3")});
    answered_in(dir.file("albums"), {});
    EXPECT_EQ(ui.choose_folder(QStringLiteral("保存位置"), {}), dir.file("albums"));

    EXPECT_EQ(opens_in([&] { ui.choose_files(QStringLiteral("添加照片"), {}, photos_filter); }), dir.file("photos"));
    EXPECT_EQ(opens_in([&] { ui.choose_files(QStringLiteral("添加音乐"), {}, songs_filter); }), dir.file("songs"));
    EXPECT_EQ(opens_in([&] { ui.choose_folder(QStringLiteral("保存位置"), {}); }), dir.file("albums"));
    // The 添加歌词 dialog has never been answered, so it does not open in the songs folder.
    EXPECT_NE(opens_in([&] { ui.choose_files(QStringLiteral("添加歌词"), {}, {}); }), dir.file("songs"))
        << "a kind not used yet has no folder of its own";
    // A folder named by the caller takes precedence over the remembered one.
    EXPECT_EQ(opens_in([&] { ui.choose_files(QStringLiteral("添加音乐"), dir.file("samples"), songs_filter); }),
              dir.file("samples"));
    // Every dialog in opens_in was rejected, so the songs folder remembered from the earlier
    // accept still holds.
    EXPECT_EQ(opens_in([&] { ui.choose_files(QStringLiteral("添加音乐"), {}, songs_filter); }), dir.file("songs"))
        << "a cancelled dialog changes nothing";
}

TEST_F(DesktopAppTest, StartUpMovieOfTheWrongSizeEndsTheProgram) {
    // Replaces the packed start-up movie with a five-byte file. Start-up then ends with code 1 and
    // leaves no player behind.
    dir.write("smxcwjj/wj_0_or_2_2/wj_0_or_2_2_d.rar", "short");
    auto app = make_app();
    app->start();
    EXPECT_TRUE(test::wait_until([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_EQ(app->startup_player(), nullptr);
}

TEST_F(DesktopAppTest, MissingTemplateMoviesEndTheProgram) {
    // Without the template movies folder, start-up ends with code 1 before the main window is
    // shown.
    QDir(root.template_movies_folder()).removeRecursively();
    auto app = make_app();
    app->start();
    EXPECT_TRUE(test::wait_until([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_FALSE(app->windows().main().isVisible());
}

} // namespace
} // namespace velmora
