/*
 * Tests the framed dialog boxes and the system settings: a confirmation box's answer and its
 * caozuo field, a message box's caption and its size as the text grows, and how SystemSettings and
 * the SettingsWindow built on it select, show and restore choices. Each modal box is answered by a
 * handler armed with test::when_modal_shows before the call that opens it. That call returns only
 * once the box has been answered, so the handler must press a button or the close label.
 */
#include <gtest/gtest.h>

#include "core/confirm_window.h"
#include "core/message_box_window.h"
#include "core/settings_window.h"
#include "modal_answers.h"

namespace velmora {
namespace {

// Gives every box a test builds the same WindowSkin, made fresh for each test by
// WindowSkin::paint().
class BoxesTest : public ::testing::Test {
protected:
    WindowSkin skin = WindowSkin::paint();
};

// Each case starts with caozuo already "yes". The check on caozuo therefore proves that ask sets
// it on confirm and empties it otherwise, rather than just leaving the old value alone.
TEST_F(BoxesTest, ConfirmationReadsYesOnlyAfterConfirm) {
    ConfirmWindow box(skin);
    struct Case {
        const char* how;
        std::function<void(QWidget*)> answer;
        bool confirmed;
    };
    // Only the 确定 button counts as yes. 取消 and the close label both make ask return false and both
    // must empty caozuo.
    const Case cases[] = {
        {"确定", [](QWidget* w) { test::press(w, QStringLiteral("确定")); }, true},
        {"取消", [](QWidget* w) { test::press(w, QStringLiteral("取消")); }, false},
        {"close label", [](QWidget* w) { test::press_close_label(w); }, false},
    };
    for (const Case& c : cases) {
        box.caozuo = QStringLiteral("yes"); // left over from an earlier question
        QString caption;
        // The caption is read inside the handler because the window is only on screen while the
        // handler runs. The handler then answers the box so that ask can return.
        test::when_modal_shows([&](QWidget* w) {
            caption = static_cast<FramedWindow*>(w)->caption();
            c.answer(w);
        });
        EXPECT_EQ(box.ask(QStringLiteral("删除照片"), QStringLiteral("是否删除?")), c.confirmed) << c.how;
        EXPECT_EQ(box.caozuo, c.confirmed ? "yes" : "") << c.how;
        // The first argument of ask becomes the window caption, whichever way the box is answered.
        EXPECT_EQ(caption, QString::fromUtf8("删除照片"));
    }
}

// One box shows two messages. The first has its own title and the second an empty one, which
// proves the custom caption is not carried over and the default 提示 comes back.
TEST_F(BoxesTest, AMessageWithItsOwnTitleDoesNotKeepIt) {
    MessageBoxWindow box(skin);
    QStringList captions;
    for (const QString& title : {QStringLiteral("组合模板"), QString()}) {
        test::when_modal_shows([&](QWidget* w) {
            captions << static_cast<FramedWindow*>(w)->caption();
            test::press(w, QStringLiteral("确定"));
        });
        box.show_message(QStringLiteral("text"), title);
    }
    // Captions are collected in loop order, so the custom title must come first and the default
    // second.
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("组合模板"), QString::fromUtf8("提示")}));
}

// A list of problems is read whole: the box grows with it, then scrolls; a short one is as before.
TEST_F(BoxesTest, ALongMessageGrowsTheBoxAndAShortOneKeepsItsSize) {
    MessageBoxWindow box(skin);
    // shown_size opens the box with `text` and records three things while it is open: the window
    // size, the geometry of the area holding the message label, and the 确定 button's geometry. It
    // then checks that the button sits below the text.
    const auto shown_size = [&](const QString& text) {
        QSize size;
        QRect text_area, button;
        test::when_modal_shows([&](QWidget* w) {
            size = w->size();
            // Two parentWidget steps climb from the "message" label to the widget this test treats
            // as the text area. If the label's nesting changes, this lookup must change with it.
            text_area = w->findChild<QLabel*>(QStringLiteral("message"))->parentWidget()->parentWidget()->geometry();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("确定"))
                    button = b->geometry();
            test::press(w, QStringLiteral("确定"));
        });
        box.show_message(text);
        EXPECT_GE(button.top(), text_area.bottom()) << "the button stays below the text";
        return size;
    };
    // One short line keeps the box at its base size of 584 by 171.
    EXPECT_EQ(shown_size(QStringLiteral("加载照片文件完成！")), QSize(584, 171));
    QStringList lines;
    for (int k = 0; k < 8; ++k)
        lines << QStringLiteral("refused  layer \"title %1\": is a text layer: rlottie draws no text, so turn the text "
                                "into shapes").arg(k);
    const QSize eight = shown_size(lines.join(QLatin1Char('\n')));
    // Eight long lines must add more than 5 * 14 = 70 pixels to the base 171, so the height must
    // exceed 241. The width must also exceed 584.
    EXPECT_GT(eight.height(), 171 + 5 * 14) << "eight lines take more room than one";
    EXPECT_GT(eight.width(), 584);
    for (int k = 8; k < 200; ++k)
        lines << QStringLiteral("line %1").arg(k);
    EXPECT_LE(shown_size(lines.join(QLatin1Char('\n'))).height(), 680) << "a very long one scrolls";
    // message() keeps the whole text, all 200 lines, not only what fits on screen.
    EXPECT_EQ(box.message(), lines.join(QLatin1Char('\n')));
}

// Checks the defaults, changes several groups and one out-of-range index, then restores. Visible
// groups return to their defaults, while AutoPictureEffects, a hidden group, keeps choice 0, which
// reads as true.
TEST(SystemSettings, DefaultsAndRestoringLeavesTheHiddenGroupAlone) {
    SystemSettings settings;
    EXPECT_TRUE(settings.landscape_crop_full_screen());
    EXPECT_TRUE(settings.landscape_display_full_screen());
    EXPECT_TRUE(settings.auto_text_effects());
    EXPECT_FALSE(settings.auto_picture_effects());
    EXPECT_FALSE(settings.use_template_combinations());

    settings.select(SettingsGroup::LandscapeCrop, 0);
    settings.select(SettingsGroup::AutoTextEffects, 1);
    settings.select(SettingsGroup::TemplateCombination, 0);
    settings.select(SettingsGroup::AutoPictureEffects, 0);
    settings.select(SettingsGroup::PortraitCrop, 5); // no such choice: ignored
    // Restoring touches only the groups the settings window shows. TemplateCombination is one of
    // them; AutoPictureEffects is not.
    settings.restore_visible_defaults();

    EXPECT_TRUE(settings.landscape_crop_full_screen());
    EXPECT_TRUE(settings.auto_text_effects());
    EXPECT_FALSE(settings.use_template_combinations()) << "the combination group is shown, so it is restored";
    EXPECT_TRUE(settings.auto_picture_effects()) << "the hidden group keeps its choice";
    // After the ignored index 5 and the restore, PortraitCrop reads choice 0.
    EXPECT_EQ(settings.choice(SettingsGroup::PortraitCrop), 0);
}

// The window works on a SystemSettings it shares. A click on one of its buttons changes the
// settings at once, and a restore started from the window rechecks the buttons.
TEST_F(BoxesTest, SettingsWindowShowsVisibleGroupsAndRestoresThem) {
    SystemSettings settings;
    SettingsWindow window(settings, skin);
    EXPECT_EQ(window.objectName(), "TForm18");
    // A hidden group gets no buttons, so button returns null for it. A shown group gets real
    // buttons.
    EXPECT_EQ(window.button(SettingsGroup::AutoPictureEffects, 0), nullptr) << "hidden";
    ASSERT_NE(window.button(SettingsGroup::TemplateCombination, 0), nullptr) << "shown";
    // Index 1 of LandscapeCrop is the checked default, matching landscape_crop_full_screen being
    // true.
    EXPECT_TRUE(window.button(SettingsGroup::LandscapeCrop, 1)->isChecked());

    // Clicking index 0 of LandscapeCrop turns full screen off, and clicking index 0 of
    // TemplateCombination turns combinations on.
    window.button(SettingsGroup::LandscapeCrop, 0)->click();
    window.button(SettingsGroup::TemplateCombination, 0)->click();
    EXPECT_FALSE(settings.landscape_crop_full_screen());
    EXPECT_TRUE(settings.use_template_combinations());

    // The hidden group is changed directly on the settings object. Pressing 恢复默认设置 must reset the
    // visible groups and recheck their default buttons, yet leave this choice as it is.
    settings.select(SettingsGroup::AutoPictureEffects, 0);
    test::press(&window, QStringLiteral("恢复默认设置"));
    EXPECT_TRUE(settings.landscape_crop_full_screen());
    EXPECT_TRUE(window.button(SettingsGroup::LandscapeCrop, 1)->isChecked());
    EXPECT_TRUE(window.button(SettingsGroup::TemplateCombination, 1)->isChecked());
    EXPECT_TRUE(settings.auto_picture_effects());
}

} // namespace
} // namespace velmora
