// The effect windows on the offscreen platform, answered from a script: the picture-effect and
// text-effect windows, their selective-delete windows and the two automatic placements.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/modal_answers.h"
#include "core/scripted_ui.h"
#include "effects/effect_album.h"
#include "effects/effect_fixture.h"
#include "effects/picture_combinations_window.h"
#include "effects/picture_effects_window.h"
#include "effects/selective_delete_window.h"
#include "effects/text_effects_window.h"
#include "effects/text_placement_window.h"

namespace velmora {
namespace {

// Reads every column of one top-level item. The row must exist in the view.
QStringList view_cells(const QTreeWidget* view, int row) {
    QStringList cells;
    for (int column = 0; column < view->columnCount(); ++column)
        cells << view->topLevelItem(row)->text(column);
    return cells;
}

// Same collector as in the editing tests: message texts only, in order.
QStringList messages(const ScriptedUi& ui) {
    QStringList out;
    for (const auto& m : ui.messages)
        out << m.text;
    return out;
}

// Renders the panel into an image and reads one pixel, so colours check what is actually drawn.
QColor panel_pixel(EffectPreviewView* panel, QPoint at) { return panel->grab().toImage().pixelColor(at); }

// Every effect window over one album, with a preview clock the test moves by hand.
struct Windows {
    // The folder is declared first, so it exists before root is built from its path.
    test::TempFolder dir;
    DataRoot root{dir.path()};
    WindowSkin skin = WindowSkin::paint();
    ScriptedUi ui;
    test::EffectAlbum a;
    AlbumEffects effects{a.album, a.catalogue};
    qint64 now_ms = 0;
    // Preview time comes only from now_ms, so a test moves the preview by assigning it.
    EffectPreviewView::Clock clock = [this] { return now_ms; };
    // Automatic services get a callback that returns 0 for any int and a fixed time of 09:30:05.
    AutoEffectServices automatic{root, a.catalogue, [](int) { return 0; }, [] { return QTime(9, 30, 5); }};
    // The windows are declared after the album, effects and services they are given, so those
    // exist when the windows are built.
    PictureEffectsWindow picture{effects.picture, a.album, root, ui, skin, clock};
    TextEffectsWindow text{effects.text, a.album, root, ui, skin, clock};
    TextPlacementWindow placement{effects.text, a.album, automatic, ui, skin};
    PictureCombinationsWindow combinations{effects.picture, a.album, automatic, ui, skin};
    SelectiveDeleteWindow text_selective{QStringLiteral("TForm36"), EffectKind::Text, skin};
    SelectiveDeleteWindow picture_selective{QStringLiteral("TForm37"), EffectKind::Picture, skin};

    // Links each main window to its selective-delete window and to its combinations or placement
    // window before any test opens one.
    explicit Windows(std::initializer_list<test::MarkedTemplate> templates = {}) : a(templates) {
        picture.attach(picture_selective, combinations);
        text.attach(text_selective, placement);
    }

    // Registers the handler, keyed by the window's object name, before opening it. Once the window
    // shows, act runs, then the back label is pressed. The labels must match exactly: the picture
    // window's has four spaces, the text window's five.
    template <class Window>
    void open(Window& window, const QString& back, std::function<void()> act) {
        test::when_modal_shows([&window, back, act = std::move(act)](QWidget*) {
            act();
            test::press(&window, back);
        }, window.objectName());
        window.open();
    }
    // Presses `button` of `window` once `form` shows, there `act`s and presses `answer`.
    void in_next(const QString& form, std::function<void(QWidget*)> act, const QString& answer) {
        // Keyed by form name. It must be registered before the press that shows the form, and it
        // runs act and the answer press while the form is up.
        test::when_modal_shows([act = std::move(act), answer](QWidget* w) {
            act(w);
            test::press(w, answer);
        }, form);
    }
};

TEST(PictureEffectsWindow, AddsDeletesAndDeletesByTheWayEffectsWereAdded) {
    // Two templates of 150 and 100 frames, 250 in all.
    Windows w({{.frames = 150}, {.frames = 100}});
    // Installs 光1 to 光6 with frame counts 101 to 106.
    for (int n = 1; n <= 6; ++n)
        test::install_effect(w.root, EffectId::picture(n),
                             {.name = QStringLiteral("光%1").arg(n), .frame_count = QString::number(100 + n)});
    PictureEffectsWindow& win = w.picture;
    w.open(win, QStringLiteral("返    回"), [&] {
        EXPECT_EQ(win.effects()->count(), 6);
        for (QComboBox* selector : {win.hours(), win.minutes(), win.seconds(), win.effects()})
            EXPECT_EQ(selector->currentIndex(), 0);
        EXPECT_EQ(win.seconds()->itemText(59), "59  秒");
        // Index -1 means no effect is chosen, so this add is refused with the empty-effect
        // message.
        win.effects()->setCurrentIndex(-1);
        test::press(&win, QStringLiteral("添加特效"));
        // Adds 光3 at minute 1, which is 00:01:00.
        win.effects()->setCurrentIndex(2);
        win.minutes()->setCurrentIndex(1);
        test::press(&win, QStringLiteral("添加特效"));
        win.effects()->setCurrentIndex(0);
        test::press(&win, QStringLiteral("添加特效"));
        ASSERT_EQ(win.view()->topLevelItemCount(), 2);
        EXPECT_EQ(view_cells(win.view(), 0), (QStringList{"1", "103", "00:01:00", "光3", "手动添加"}));

        // Nothing is selected yet, so this press gives the not-selected message.
        test::press(&win, QStringLiteral("删除特效"));
        win.select_row(0);
        w.ui.confirm_answers = {true};
        // Removes the selected 光3 after a yes, leaving 光1.
        test::press(&win, QStringLiteral("删除特效"));
        ASSERT_EQ(win.view()->topLevelItemCount(), 1);
        EXPECT_EQ(view_cells(win.view(), 0), (QStringList{"1", "101", "00:01:00", "光1", "手动添加"}));
        EXPECT_EQ(w.effects.picture.at(0).name, "光1");

        // The combinations ask to empty the list first, then lay "自动添加" rows.
        w.ui.confirm_answers = {true};
        // Checks the combination form's defaults. The seconds field is enabled only while option 2
        // is checked.
        w.in_next(QStringLiteral("TForm35"), [&](QWidget*) {
            EXPECT_EQ(w.combinations.categories()->currentText(), "婚纱特效组合");
            EXPECT_TRUE(w.combinations.option(0)->isChecked());
            EXPECT_FALSE(w.combinations.seconds()->isEnabled());
            w.combinations.option(2)->setChecked(true);
            EXPECT_TRUE(w.combinations.seconds()->isEnabled()) << "only with the third option";
            EXPECT_EQ(w.combinations.progress()->maximum(), 100);
        }, QStringLiteral("确定"));
        test::press(&win, QStringLiteral("自动添加组合特效"));
        EXPECT_TRUE(test::wait_until([&] { return !w.combinations.isVisible(); }));
        // Combination |1|5|5|5| with |0|0|1|2|, once more from frame 101; a third would end past 250 + 30.
        ASSERT_EQ(win.view()->topLevelItemCount(), 8);
        // Row 7 is 光5 with its 105 frames, from the combination pattern.
        EXPECT_EQ(view_cells(win.view(), 6), (QStringList{"7", "105", "00:00:05", "光5", "自动添加"}));

        // The effect index and minute are still set from before, so this adds one more hand row.
        // Both ways are now in the list for the selective delete.
        test::press(&win, QStringLiteral("添加特效"));
        w.in_next(QStringLiteral("TForm37"), [&](QWidget*) {
            EXPECT_TRUE(w.picture_selective.option(EffectAddedBy::Hand)->isChecked());
            EXPECT_EQ(w.picture_selective.option(EffectAddedBy::Automatic)->text(), "全部删除自动添加的画面特效");
            w.picture_selective.option(EffectAddedBy::Automatic)->setChecked(true);
        }, QStringLiteral("确定"));
        test::press(&win, QStringLiteral("选择删除特效"));
        ASSERT_EQ(win.view()->topLevelItemCount(), 1);
        EXPECT_EQ(view_cells(win.view(), 0)[4], "手动添加");
    });
    // The whole session's messages in order. The added rows and the confirmed hand delete leave
    // none of their own.
    EXPECT_EQ(messages(w.ui),
              (QStringList{"(画面特效)不能为空！", "没有选中已添加的特效！",
                           "自动添加画面特效已完成,单击[确定]按钮返回到画面特效窗口！",
                           "已经全部删除自动添加的画面特效,单击[确定]按钮返回到画面特效窗口！"}));
    EXPECT_EQ(w.ui.questions.back().question,
              "使用[自动添加组合特效]功能,需要先删除已经添加的画面特效!是否确定要删除已经添加的画面特效?");
}

TEST(PictureEffectsWindow, SelectiveDeleteStaysOpenWhenNothingMatches) {
    Windows w;
    test::install_effect(w.root, EffectId::picture(1));
    w.open(w.picture, QStringLiteral("返    回"), [&] {
        // On an empty list the selective delete is refused with the not-found message.
        test::press(&w.picture, QStringLiteral("选择删除特效"));
        test::press(&w.picture, QStringLiteral("添加特效"));
        // stayed is read after 确定 and before 返回, so it records whether a nothing-found result kept
        // the form open.
        bool stayed = false;
        w.in_next(QStringLiteral("TForm37"), [&](QWidget* s) {
            w.picture_selective.option(EffectAddedBy::Automatic)->setChecked(true);
            test::press(s, QStringLiteral("确定"));
            stayed = s->isVisible();
        }, QStringLiteral("返回"));
        test::press(&w.picture, QStringLiteral("选择删除特效"));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(w.picture.view()->topLevelItemCount(), 1);
    });
    EXPECT_EQ(messages(w.ui), (QStringList{"没有找到添加的画面特效！", "没有找到自动添加的画面特效！"}));
}

TEST(PictureEffectsWindow, PreviewStartsTheEffectOnItsSecondAndEndsCleanly) {
    Windows w;
    // A five-frame effect with a 200 by 100 preview.
    test::install_effect(w.root, EffectId::picture(1), {.frame_count = "5", .preview_size = {200, 100}});
    PictureEffectsWindow& win = w.picture;
    w.open(win, QStringLiteral("返    回"), [&] {
        // Seconds index 1 is the start 00:00:01. Both rows added here start then.
        win.seconds()->setCurrentIndex(1);
        test::press(&win, QStringLiteral("添加特效"));
        test::press(&win, QStringLiteral("添加特效"));   // at 00:00:01 too
        // Sampled before any effect is drawn. Red is the running effect's colour, so the sample
        // must differ from it.
        const QColor sample = panel_pixel(win.panel(), {20, 20});
        ASSERT_NE(sample, QColor(Qt::red));
        win.select_row(1);
        // The preview begins at clock 10,000 ms.
        w.now_ms = 10'000;
        test::press(&win, QStringLiteral("单个预览"));
        ASSERT_TRUE(win.previewing());
        EXPECT_EQ(to_text(win.preview_mode()), "dangeyulan");
        EXPECT_FALSE(win.view()->isEnabled());
        EXPECT_FALSE(win.findChild<QPushButton*>(QStringLiteral("添加特效"))->isEnabled());
        // The single preview's maximum is the frame count of its one row.
        EXPECT_EQ(win.progress()->maximum(), 5);

        w.now_ms = 10'999;
        // 999 ms gives frame 24 and 1,000 ms gives frame 25, 40 ms a frame. The effect stays
        // waiting until the preview clock reaches its 00:00:01 start.
        ASSERT_TRUE(test::wait_until([&] { return win.panel()->run()->frame() == 24; }));
        EXPECT_EQ(panel_pixel(win.panel(), {20, 20}), sample);
        EXPECT_EQ(w.effects.picture.at(1).state, EffectRunState::Waiting);
        w.now_ms = 11'000;
        ASSERT_TRUE(test::wait_until([&] { return win.panel()->run()->frame() == 25; }));
        EXPECT_EQ(panel_pixel(win.panel(), {20, 20}), QColor(Qt::red)) << "starts as the clock turns to 00:00:01";
        EXPECT_EQ(win.clock_text(), "00:00:01");
        EXPECT_EQ(w.effects.picture.at(1).state, EffectRunState::Running);
        EXPECT_TRUE(w.effects.picture.at(1).overlay);
        EXPECT_EQ(w.effects.picture.at(0).state, EffectRunState::Waiting) << "a single preview plays its row only";

        // Four frames after its start the five-frame effect has played frames 0 to 4, and the
        // preview ends.
        w.now_ms = 11'000 + 4 * kPreviewFrameMs;
        ASSERT_TRUE(test::wait_until([&] { return !win.previewing(); })) << "ends once its effect is over";
        EXPECT_EQ(panel_pixel(win.panel(), {20, 20}), sample) << "nothing of it stays";
        EXPECT_EQ(win.clock_text(), "00:00:00");
        EXPECT_FALSE(win.selected_row().has_value());
        EXPECT_TRUE(win.view()->isEnabled());
        EXPECT_EQ(win.progress()->value(), 0);

        // "全部预览", left by "返    回" while both effects show.
        test::press(&win, QStringLiteral("全部预览"));
        // The maximum is 10, the frames of both rows.
        EXPECT_EQ(win.progress()->maximum(), 10);
        w.now_ms += 1'000;
        ASSERT_TRUE(test::wait_until([&] { return win.panel()->run()->frame() == 25; }));
        EXPECT_TRUE(w.effects.picture.at(0).overlay);
        EXPECT_TRUE(w.effects.picture.at(1).overlay);
    });
    // Leaving with 返回 during the preview stops it and returns every entry to waiting with no
    // overlay.
    EXPECT_FALSE(w.picture.previewing());
    for (const PictureEffectEntry& e : w.effects.picture.list()) {
        EXPECT_EQ(e.state, EffectRunState::Waiting);
        EXPECT_FALSE(e.overlay);
    }
    EXPECT_TRUE(w.ui.messages.empty());
}

struct TextWindows : Windows {
    using Windows::Windows;
    void install() {
        // 福 carries mark A, the letter the placement test's templates list in wxcs02.
        test::install_effect(root, EffectId::text(1, 1),
                             {.name = QStringLiteral("福"), .marks = QStringLiteral("A"), .colour = Qt::blue});
        test::install_effect(root, EffectId::text(1, 2),
                             {.name = QStringLiteral("囍"), .still = QStringLiteral("2"), .position = QStringLiteral("z"),
                              .preview_size = {120, 60}, .colour = Qt::yellow});
        // Empty category folders, as in the editing tests, so category 8 still appears in the full
        // listing.
        for (int g = 2; g < 8; ++g)
            QDir().mkpath(root.text_effect_category_folder(g));
        test::install_effect(root, EffectId::text(8, 1), {.name = QStringLiteral("毕业")});
    }
};

TEST(TextEffectsWindow, CategoriesStillSlidersSaveAndReset) {
    TextWindows w;
    w.install();
    TextEffectsWindow& win = w.text;
    w.open(win, QStringLiteral("返     回"), [&] {
        // 42 entries, separators included. Position 0 lists all three installed effects.
        EXPECT_EQ(win.categories()->count(), 42);
        EXPECT_EQ(win.categories()->currentIndex(), 0);
        EXPECT_EQ(win.effects()->count(), 3);
        EXPECT_EQ(panel_pixel(win.panel(), {5, 5}), QColor(62, 62, 62)) << "the canvas colour 4079166";

        // setCurrentIndex alone does not act; choose_category runs the command and refuses the
        // separator.
        win.categories()->setCurrentIndex(15);
        win.choose_category(15);
        EXPECT_EQ(win.categories()->currentIndex(), 0) << "a separator is refused";
        win.choose_category(16);
        EXPECT_EQ(win.effects()->count(), 1);
        EXPECT_EQ(win.effects()->currentText(), "毕业");
        win.choose_category(0);

        // Index 1 is 囍, the effect with a still.
        win.effects()->setCurrentIndex(1);
        test::press(&win, QStringLiteral("添加特效"));
        EXPECT_FALSE(win.still()->isVisible()) << "the still stays empty after adding";
        ASSERT_EQ(win.view()->topLevelItemCount(), 1);

        win.select_row(0);
        win.click_row();
        EXPECT_TRUE(win.still()->isVisible());
        // The still opens at the centred 340, 195 with its own 120 by 60 size.
        EXPECT_EQ(win.still()->geometry(), QRect(340, 195, 120, 60));
        EXPECT_EQ(win.slider_x()->value(), 340);
        EXPECT_EQ(win.slider_y()->value(), 195);
        EXPECT_EQ(win.slider_x()->minimum(), -800);
        EXPECT_EQ(win.slider_y()->maximum(), 450);

        // Sliders move only the still until 保存 stores the point.
        win.slider_x()->setValue(-20);
        win.slider_y()->setValue(400);
        EXPECT_EQ(win.still()->pos(), QPoint(-20, 400));
        EXPECT_EQ(w.effects.text.table().at(0).x, 340) << "moving does not change the row";
        test::press(&win, QStringLiteral("保存"));
        EXPECT_EQ(QPoint(w.effects.text.table().at(0).x, w.effects.text.table().at(0).y), QPoint(-20, 400));
        test::press(&win, QStringLiteral("重置"));
        EXPECT_EQ(win.still()->pos(), QPoint(340, 195));
        EXPECT_EQ(win.slider_x()->value(), 340);
        EXPECT_EQ(w.effects.text.table().at(0).x, 340);

        win.view()->clearSelection();
        // With no selection the slider move is refused, which gives the not-selected message at
        // the end of the list. The slider snaps back to 340.
        win.slider_x()->setValue(10);
        EXPECT_EQ(win.slider_x()->value(), 340) << "no row selected: the still does not move";
        EXPECT_EQ(win.still()->pos(), QPoint(340, 195));

        win.select_row(0);
        w.ui.confirm_answers = {true};
        test::press(&win, QStringLiteral("删除特效"));
        EXPECT_EQ(win.view()->topLevelItemCount(), 0);
        EXPECT_FALSE(win.still()->isVisible());
    });
    EXPECT_EQ(messages(w.ui), (QStringList{"没有选中文字特效分类！", "当前设置保存完成！", "当前设置重置完成！",
                                           "没有选中已添加的特效！"}));
    EXPECT_EQ(w.ui.questions.back().question, "是否确定要删除选中的文字特效?");
}

TEST(TextEffectsWindow, PreviewHidesTheStillAndPlaysAtTheStoredPosition) {
    TextWindows w;
    w.install();
    TextEffectsWindow& win = w.text;
    w.open(win, QStringLiteral("返     回"), [&] {
        test::press(&win, QStringLiteral("添加特效"));   // 福 at 10, 20, from 00:00:00
        win.select_row(0);
        win.click_row();
        ASSERT_TRUE(win.still()->isVisible());
        test::press(&win, QStringLiteral("全部预览"));
        EXPECT_FALSE(win.still()->isVisible());
        EXPECT_FALSE(win.slider_x()->isEnabled());
        EXPECT_FALSE(win.categories()->isEnabled());
        // (15, 25) lies inside 福, drawn at 10, 20 in its blue. (5, 5) keeps the canvas colour.
        EXPECT_EQ(panel_pixel(win.panel(), {15, 25}), QColor(Qt::blue));
        EXPECT_EQ(panel_pixel(win.panel(), {5, 5}), QColor(62, 62, 62));
        test::press(&win, QStringLiteral("停止预览"));
        EXPECT_FALSE(win.previewing());
        EXPECT_EQ(panel_pixel(win.panel(), {15, 25}), QColor(62, 62, 62));
        EXPECT_TRUE(win.slider_x()->isEnabled());
        EXPECT_EQ(w.effects.text.table().at(0).state, EffectRunState::Waiting);
    });
}

TEST(TextPlacementWindow, RefusesWithoutCategoryThenPlacesIntoTheMatchedTemplates) {
    // The second template is unmatched, so the placement skips it.
    TextWindows w({{.frames = 300, .wxcs01 = "|25|", .wxcs02 = "|A|"},
                   {.frames = 200, .wxcs01 = "|50|", .wxcs02 = "|A|", .complete = false},
                   {.frames = 100, .wxcs01 = "|75|", .wxcs02 = "|A|"}});
    w.install();
    TextEffectsWindow& win = w.text;
    w.open(win, QStringLiteral("返     回"), [&] {
        // The placement form, with its defaults checked before any placing.
        w.in_next(QStringLiteral("TForm34"), [&](QWidget* p) {
            EXPECT_TRUE(w.placement.option(TextPlacementOption::EveryTemplate)->isChecked());
            EXPECT_FALSE(w.placement.interval()->isEnabled());
            EXPECT_EQ(w.placement.categories()->currentIndex(), -1);
            EXPECT_EQ(w.placement.progress()->maximum(), 6);
            // Pressing with no category selected is refused with the no-category message.
            test::press(p, QStringLiteral("自动加入"));
            // Index 3 is refused here like a separator, and the box returns to 0.
            w.placement.categories()->setCurrentIndex(3);
            emit w.placement.categories()->activated(3);
            EXPECT_EQ(w.placement.categories()->currentIndex(), 0);
        }, QStringLiteral("自动加入"));
        test::press(&win, QStringLiteral("自动添加组合特效"));
        EXPECT_TRUE(test::wait_until([&] { return !w.placement.isVisible(); }));
        ASSERT_EQ(win.view()->topLevelItemCount(), 2);
        // 25 frames into the first template is 00:00:01.
        EXPECT_EQ(view_cells(win.view(), 0), (QStringList{"1", "3", "00:00:01", "福", "自动添加"}));
        // The unmatched template's 200 frames do not count, so 375 frames is 15 s.
        EXPECT_EQ(view_cells(win.view(), 1), (QStringList{"2", "3", "00:00:15", "福", "自动添加"})) << "300 + 75 frames";
        // Slot row 2 belongs to the third template. The fixed 09:30:05 service time makes this
        // mark predictable.
        EXPECT_EQ(w.a.album.slot_rows[2].effect_mark, "093005_2");

        test::press(&win, QStringLiteral("自动添加组合特效"));   // the matched templates all carry effects now
    });
    // In order: the refused first press, the refused category, the skip warning, the completion
    // message, and the second press finding every matched template filled.
    EXPECT_EQ(messages(w.ui),
              (QStringList{"没有选择文字特效分类。", "没有选中文字特效分类！",
                           "已经使用的模板文件有 1 个模板文件没有匹配相片文件!这些将被忽略添加文字特效!",
                           "自动加入文字特效到已使用模板中完成,单击[确定]按钮返回到文字特效窗口！",
                           "已经添加的模板文件,全部添加了文字特效!"}));
}

} // namespace
} // namespace velmora
