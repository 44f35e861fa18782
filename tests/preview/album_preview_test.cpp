/*
 * Exercises AlbumPreview through the fixture: refusals before play, the auto-match question,
 * frames shown on a 40 ms clock with late frames passed over, stops at a template switch or during
 * preparation, lyrics per song, and time labels under music sync. A separate test drives
 * PlaybackClock alone across songs and into wall-clock time when a song can't be played. Time
 * moves only through advance_to or an explicit wall value, so each expectation is tied to a fixed
 * millisecond.
 */
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/clock.h"
#include "preview/album_preview_fixture.h"
#include "preview/playback_clock.h"

namespace velmora {
namespace {

using test::AlbumPreviewFixture;

// Mixes the fixture into a gtest fixture so each TEST_F body reaches its members directly.
class AlbumPreviewTest : public ::testing::Test, public AlbumPreviewFixture {};

TEST_F(AlbumPreviewTest, PhotosWithoutATemplateAreAskedAboutAndCancelLeavesEverythingAsItWas) {
    add_photos(1);
    // Pushed straight into the album rather than through add_photos, so this photo has no template
    // and play must ask about it.
    album.photos.push_back(PhotoEntry{QStringLiteral("loose"), QStringLiteral(".jpg"), 400, 300, folder_.file("x.jpg")});
    // A copy to show that declining leaves the photo and template counts as they were.
    const Album before = album;
    // One scripted answer, no, so the question is declined.
    ui.confirm_answers = {false};
    AlbumPreview& p = preview();
    EXPECT_FALSE(p.play());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, QStringLiteral("自动完成"));
    EXPECT_EQ(ui.questions[0].question, QStringLiteral("有 1 张照片没有与模板匹配,是否自动完成照片与模板的匹配?"));
    EXPECT_EQ(auto_matches, 0);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(app_state.tuichu, PreviewPlayback::Stopped);
    EXPECT_FALSE(workspace_exists());
    EXPECT_EQ(album.photos.size(), before.photos.size());
    EXPECT_EQ(album.used_templates.size(), before.used_templates.size());
    EXPECT_TRUE(player.calls.isEmpty());

    // Answering yes runs the auto_match hook once, yet play still returns false.
    ui.confirm_answers = {true};
    EXPECT_FALSE(p.play()) << "matching is all that happens; the next 播放 plays";
    EXPECT_EQ(auto_matches, 1);
    EXPECT_FALSE(p.playing());
}

TEST_F(AlbumPreviewTest, RefusesWithoutPhotosOrTemplatesOrMusicUnderMusicSync) {
    AlbumPreview& p = preview();
    // An empty album is refused with the first message below.
    EXPECT_FALSE(p.play());
    add_photos(1);
    settings.sync_mode = SyncMode::Music;
    // Music sync with no song added is refused with the second message.
    EXPECT_FALSE(p.play());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("没有添加照片文件！"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！"));
}

// Frame n is shown at n x 40 ms: a late step passes the frames whose time went by.
TEST_F(AlbumPreviewTest, FramesFollowTheClockAndLateStepsPassFramesOverInsteadOfSlowing) {
    add_photos(1);
    AlbumPreview& p = preview();
    ASSERT_TRUE(p.play());
    EXPECT_EQ(app_state.tuichu, PreviewPlayback::Playing);
    EXPECT_TRUE(workspace_exists());
    const int total = p.state().zhizuo_zongzhen_sum;
    // The total time label is derived from the frame count, not from any song.
    EXPECT_EQ(app_state.zongshijian, frames_to_clock(total));
    // This first step, at time 0, shows frame 0.
    p.step();
    advance_to(20);
    // At 1010 ms frame 25 is due (25 x 40 = 1000), so frames 1 to 24 are passed over rather than
    // shown.
    advance_to(1010);
    ASSERT_EQ(shown.size(), 2u) << "the second step at 20 ms had nothing due";
    EXPECT_EQ(shown[0].first, 0);
    EXPECT_EQ(shown[1].first, 25);
    EXPECT_EQ(p.frames_passed(), 24);
    EXPECT_EQ(app_state.danqianshijian, QStringLiteral("00:00:01"));
    for (const auto& [frame, picture] : shown)
        EXPECT_EQ(picture.size(), AlbumPreview::kPreviewSize);

    // Five ms past the last frame's time makes sure the end has been reached.
    advance_to(qint64(total) * 40 + 5);
    EXPECT_FALSE(p.playing()) << "the album ends after its last frame's time";
    EXPECT_EQ(app_state.tuichu, PreviewPlayback::Stopped);
    EXPECT_EQ(app_state.danqianshijian, QStringLiteral("00:00:00"));
    EXPECT_FALSE(workspace_exists());
}

// The frame step that ends a template writes the snapshot and loads the next one; a stop
// arriving there ends the preview once the step returned, with nothing left behind.
TEST_F(AlbumPreviewTest, StopAtATemplateSwitchEndsCleanlyAndShowsNoMore) {
    add_photos(3);
    add_known_song(30);
    ASSERT_GE(album.used_templates.size(), 2u);
    // The hook is set before the preview exists, so it reaches the preview through this pointer,
    // captured by reference.
    AlbumPreview* p = nullptr;
    hooks.show_frame = [&](const QImage& frame) {
        shown.push_back({p->state().zhizuo_zhenshu_leijia_sum - 1, frame});
        // A nonzero template counter means the step has moved past the first template, so the stop
        // comes from inside the switching step.
        if (p->state().moban_hanghao_leijia > 0)
            p->stop();
    };
    p = &preview();
    ASSERT_TRUE(p->play());
    const int first = test::catalogue_frames(catalogue, album.used_templates[0].catalogue_number);
    advance_to(1000);
    // Two frames are shown: one at 1000 ms and frame first + 3, the first shown past the switch,
    // where the hook stops the preview.
    advance_to(qint64(first + 3) * 40 + 5);   // passes the first template's last frame
    EXPECT_FALSE(p->playing());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().first, first + 3);
    EXPECT_EQ(app_state.tuichu, PreviewPlayback::Stopped);
    EXPECT_EQ(player.calls.last(), QStringLiteral("close"));
    EXPECT_FALSE(player.has_file());
    EXPECT_FALSE(p->frame_timer().isActive());
    EXPECT_FALSE(workspace_exists());
    // A stray step after the stop must show nothing more.
    p->step();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(AlbumPreviewTest, StopDuringThePreparationPlaysNothingAndLeavesNoWorkspace) {
    add_photos(2);
    add_known_song(5);
    // The stop callback answers true from its third query (1 and 2 are false), so preparation
    // halts partway and play fails without opening a song.
    hooks.prepare_workspace = [](int steps, const WorkspacePreparation& prepare) {
        EXPECT_GT(steps, 0);
        int asked = 0;
        return prepare(WorkspaceCallbacks{[&asked] { return ++asked > 2; }, {}});
    };
    AlbumPreview& p = preview();
    EXPECT_FALSE(p.play());
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(app_state.tuichu, PreviewPlayback::Stopped);
    EXPECT_FALSE(workspace_exists());
    EXPECT_TRUE(player.calls.isEmpty()) << "no song was opened";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AlbumPreviewTest, WithTwoSongsAndOneLyricFileTheSecondSongShowsNoLine) {
    add_photos(1);
    add_known_song(3);
    add_known_song(3);
    // One LRC line at 1 s, belonging only to the first song.
    add_lyric_file("one.lrc", "[00:01.00]第一首歌\n");
    AlbumPreview& p = preview();
    ASSERT_TRUE(p.play());
    advance_to(1500);
    EXPECT_EQ(lyric_layer.line().text, QStringLiteral("第一首歌"));
    EXPECT_EQ(player.file(), music.songs()[0].location);
    // Each song is about 3 s long, so 4500 ms falls about 1.5 s into the second one.
    advance_to(4500);   // 1.5 s into the second song
    EXPECT_EQ(p.state().yinyue_hanghao_leijia, 1);
    EXPECT_EQ(player.file(), music.songs()[1].location);
    EXPECT_TRUE(lyric_layer.line().text.isEmpty());
    const qint64 second_length = music.songs()[1].length_ms;
    // After both songs the list starts over, so the first song and its lyric come back.
    advance_to(music.songs()[0].length_ms + second_length + 1500);   // the first song again
    EXPECT_EQ(player.file(), music.songs()[0].location);
    EXPECT_EQ(lyric_layer.line().text, QStringLiteral("第一首歌"));
}

TEST_F(AlbumPreviewTest, UnderMusicSyncTheTimeLabelsFollowTheSongAndTheAlbumEndsWithIt) {
    add_photos(1);
    // A 10.5 s song: the total label truncates it to 00:00:10.
    add_known_song(10.5);
    settings.sync_mode = SyncMode::Music;
    AlbumPreview& p = preview();
    ASSERT_TRUE(p.play());
    EXPECT_EQ(app_state.zongshijian, QStringLiteral("00:00:10"));
    advance_to(2500);
    EXPECT_EQ(app_state.danqianshijian, QStringLiteral("00:00:02"));
    advance_to(7300);
    EXPECT_EQ(app_state.danqianshijian, QStringLiteral("00:00:07"));
    // 7300 / 40 = 182.5, so the last frame due is 182.
    EXPECT_EQ(shown.back().first, 182);
    advance_to(music.songs()[0].length_ms);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(app_state.danqianshijian, QStringLiteral("00:00:00"));
}

TEST(PlaybackClockTest, SongsFollowOneAnotherAndAnUnplayableSongHandsTheRestToTheWallClock) {
    test::FakeSongPlayer player;
    MusicList music;
    ScriptedUi ui;
    // Both songs are listed with a 3000 ms length, but only a is given to the player.
    music.add_songs({"/s/a.mp3", "/s/b.mp3"}, [](const QString&, QString&) { return std::optional<qint64>(3000); }, ui);
    player.lengths[QStringLiteral("/s/a.mp3")] = 3000;   // b cannot be played
    qint64 wall = 100;
    PlaybackClock clock(player, music, [&wall] { return wall; });
    clock.start({{0, 75}, {1, 75}, {0, 75}});
    player.position = 1200;
    clock.tick();
    EXPECT_EQ(clock.position_ms(), 1200);
    // Reaching a's end moves on to b. As b can't be opened, the clock leaves sound, holds 3000 and
    // then adds wall time, so 500 ms later it reads 3500.
    player.position = 3000;
    clock.tick();
    EXPECT_FALSE(clock.on_sound());
    EXPECT_TRUE(clock.problem().contains(QStringLiteral("b.mp3"))) << clock.problem().toStdString();
    EXPECT_EQ(clock.position_ms(), 3000);
    wall += 500;
    EXPECT_EQ(clock.position_ms(), 3500);
    // After stop the clock stays frozen and the player has no file open.
    clock.stop();
    wall += 500;
    EXPECT_EQ(clock.position_ms(), 3500);
    EXPECT_FALSE(player.has_file());
}

} // namespace
} // namespace velmora
