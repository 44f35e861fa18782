/*
 * Drives FrameAssembly through whole albums built from small coded movies. The tests check which
 * movie frame shows at each album frame, the snapshot written at a template switch, effects drawn
 * by the layers, song start and end events, seeking, loading ahead and a failing switch. The
 * fixture writes two template movies and a closing movie as JSON with one solid layer per frame,
 * whose colour names the movie and the frame, so a single pixel read tells where an output frame
 * came from. RecordingLayers reads the state's frame counter through a pointer, so each event
 * carries the album frame at which it fired.
 */
#include "core/data_error.h"
#include "core/data_root.h"
#include "production/frame_assembly.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// A small render size keeps each frame cheap; (80, 45) is its centre, where the colour is read.
constexpr QSize kRender(160, 90);

// Movie m shows at frame k the colour (40 + 60 m, 20 + 20 k, 200), so every output frame
// names the movie and the frame it came from.
QColor coded(int movie, int frame) { return QColor(40 + 60 * movie, 20 + 20 * frame, 200); }

// Wraps a value as the property object the movie JSON uses, with "a" set to 0 and the value under
// "k".
Json still(Json value) { return Json{{"a", 0}, {"k", std::move(value)}}; }

// Layer k is a 1920×1080 solid coloured coded(movie, k) and is present from frame k to k+1, so the
// movie shows one colour per frame over frames 0 to frames-1 at 25 fps. The movie's own "op" is
// the frame count.
QByteArray coded_movie(int movie, int frames) {
    Json layers = Json::array();
    for (int k = 0; k < frames; ++k) {
        Json transform{{"o", still(100)}, {"r", still(0)}, {"p", still({0, 0, 0})},
                       {"a", still({0, 0, 0})}, {"s", still({100, 100, 100})}};
        // The colour goes in as QColor::name text, "#rrggbb".
        layers.push_back(Json{{"ddd", 0}, {"ind", k + 1}, {"ty", 1}, {"nm", "f" + std::to_string(k)}, {"sr", 1},
                              {"ks", transform}, {"ao", 0}, {"ip", k}, {"op", k + 1}, {"st", 0}, {"bm", 0},
                              {"sc", coded(movie, k).name().toStdString()}, {"sw", 1920}, {"sh", 1080}});
    }
    const Json markers = Json::array({Json{{"cm", "l_x_z_q_r_f_c_x_c=l_x_z_k_t_f_c_s_y_q_rx_c_w_j"},
                                           {"tm", 0}, {"dr", 0}}});
    const Json movie_json{{"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", frames}, {"w", 1920}, {"h", 1080},
                          {"nm", "coded"}, {"ddd", 0}, {"assets", Json::array()}, {"layers", layers},
                          {"markers", markers}};
    return QByteArray::fromStdString(movie_json.dump());
}

// Records what the frame step tells the layers.
struct RecordingLayers : FrameLayers {
    std::vector<std::pair<int, int>> events;   // (album frame at the event, schedule row); row -1: ended
    // Each test that builds a fresh state must point this at that state's counter, or the events
    // get stamped from the wrong counter.
    int* frame = nullptr;
    void song_started(int row, const SongScheduleRow&) override { events.push_back({*frame, row}); }
    void song_ended(int) override { events.push_back({*frame, -1}); }
    // Draws a 4×4 red square at the top-left corner on album frame 2 only, so a test can tell
    // whether effects reach just their own frame.
    void paint_effects(QPainter& painter, QSize, int album_frame) override {
        if (album_frame == 2)
            painter.fillRect(0, 0, 4, 4, Qt::red);
    }
};

// Template A (movie 0, 3 frames) in folder 1, template B (movie 1, 2 frames) in folder 2, and a
// closing movie (movie 2, 4 frames).
class FrameAssemblyTest : public ::testing::Test {
protected:
    // The order matters: members are built in declaration order, root from dir's path and paths
    // from root.
    test::TempFolder dir;
    DataRoot root{dir.path()};
    WorkspacePaths paths{root};
    Album album;
    ProductionState state;
    RecordingLayers layers;

    void SetUp() override {
        // template_movie and closing_movie give full paths; mid drops the folder and its
        // separator, so write gets a path relative to dir.
        dir.write(paths.template_movie(1).mid(dir.path().size() + 1), coded_movie(0, 3));
        dir.write(paths.template_movie(2).mid(dir.path().size() + 1), coded_movie(1, 2));
        dir.write(paths.closing_movie().mid(dir.path().size() + 1), coded_movie(2, 4));
        QDir().mkpath(paths.snapshot_folder());
        // Both sizes are set to the small render size, and the three lists set up two templates, 0
        // and 1, which the tests then see played from folders 1 and 2.
        state.Falsh_size = state.Zhaopian_size = kRender;
        state.xuyao_shiyongmoban_shuliang = {NeededTemplate{{}, 0}, NeededTemplate{{}, 1}};
        state.duiying_keyong_hanghao = {0, 1};
        state.yijing_wancheng_shiyongmoban_hanghao = {0, 1};
        layers.frame = &state.zhizuo_zhenshu_leijia_sum;
    }

    // The frame total is stored before the assembly is built over the state. The assembly is then
    // started in the same order the other tests use and asked for one frame per album frame.
    std::vector<QImage> frames(int total) {
        state.zhizuo_zongzhen_sum = total;
        FrameAssembly assembly(state, paths, album, layers);
        assembly.load_first_template();
        assembly.start_first_song();
        std::vector<QImage> out;
        for (int i = 0; i < total; ++i)
            out.push_back(assembly.next_frame());
        return out;
    }
};

// (movie, frame) expected at each album frame; movie -1 is black.
void expect_sequence(const std::vector<QImage>& frames, const std::vector<std::pair<int, int>>& expected) {
    // Colours are compared within 3 per channel, since the movies are drawn scaled down to the
    // render size.
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const QColor want = expected[n].first < 0 ? QColor(Qt::black) : coded(expected[n].first, expected[n].second);
        const QColor got = frames[n].pixelColor(80, 45);
        EXPECT_EQ(frames[n].size(), kRender);
        EXPECT_EQ(got.alpha(), 255) << "frame " << n;
        EXPECT_NEAR(got.red(), want.red(), 3) << "frame " << n;
        EXPECT_NEAR(got.green(), want.green(), 3) << "frame " << n;
        EXPECT_NEAR(got.blue(), want.blue(), 3) << "frame " << n;
    }
}

// Frame 0 is black before the first template, then A's 3 frames, B's 2 frames and the closing
// movie's 4 frames, which makes 1 + 3 + 2 + 4 = 10. The 3 frames after that hold the closing
// movie's last frame, (2, 3), for 13 in all.
TEST_F(FrameAssemblyTest, TemplateSyncPlaysEachMovieOnceThenHoldsTheClosingMoviesLastFrame) {
    const auto made = frames(13);
    expect_sequence(made, {{-1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3},
                           {2, 3}, {2, 3}, {2, 3}});
    EXPECT_EQ(state.moban_jietu_kaiguan, Switch::Off);
    EXPECT_EQ(state.zhizuo_zhenshu_leijia_sum, 13);
}

TEST_F(FrameAssemblyTest, SnapshotHoldsTheLastFrameOfTheTemplateJustFinished) {
    state.zhizuo_zongzhen_sum = 20;
    FrameAssembly assembly(state, paths, album, layers);
    assembly.load_first_template();
    for (int i = 0; i < 4; ++i)   // black, A0, A1, A2: the switch to B happens on A's last frame
        assembly.next_frame();
    // By then the counter has moved to B and the player has loaded folder 2's movie. The snapshot
    // shows A's last frame, (0, 2), checked with a wider tolerance of 6.
    EXPECT_EQ(state.moban_hanghao_leijia, 1);
    EXPECT_EQ(assembly.player().movie_path(), paths.template_movie(2));
    const QImage snapshot(paths.snapshot());
    ASSERT_FALSE(snapshot.isNull());
    const QColor got = snapshot.pixelColor(80, 45);
    EXPECT_NEAR(got.green(), coded(0, 2).green(), 6);
    EXPECT_NEAR(got.red(), coded(0, 2).red(), 6);
}

// Only frame 2 gets the red corner; frame 3 showing a movie colour there proves nothing carries
// over from the painted frame.
TEST_F(FrameAssemblyTest, EffectsAreDrawnOverTheirFrameOnly) {
    const auto made = frames(4);
    EXPECT_EQ(made[2].pixelColor(1, 1), QColor(Qt::red));
    EXPECT_NE(made[3].pixelColor(1, 1), QColor(Qt::red));
}

// In music sync the templates repeat: black, A, B, A, then one frame of B, which is cut off once
// the last 150 frames are reached. The closing movie fills those 150 frames, showing its frames 0
// to 3 and then holding frame 3: 10 + 150 = 160.
TEST_F(FrameAssemblyTest, MusicSyncRepeatsTemplatesAndGivesTheClosingMovieTheLast150Frames) {
    state.sync_mode = SyncMode::Music;
    const auto made = frames(160);
    std::vector<std::pair<int, int>> expected = {{-1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
                                                 {0, 0}, {0, 1}, {0, 2}, {1, 0}};
    for (int k = 0; k < 150; ++k)
        expected.push_back({2, std::min(k, 3)});
    expect_sequence(made, expected);
}

// Each event is (album frame, row), with -1 marking an end. Row 0 starts at frame 0 and ends at
// frame 3, after its 3 frames. Row 1, with 0 frames, gives no events, and row 2 starts at 3 and
// ends at 5.
TEST_F(FrameAssemblyTest, SongsSwitchAfterTheirFramesAndPlaysShorterThanASecondArePassedOver) {
    state.xuyao_yinyue_shuliang = {{0, 3}, {1, 0}, {0, 2}};
    frames(8);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {3, -1}, {3, 2}, {5, -1}};
    EXPECT_EQ(layers.events, expected);
    EXPECT_EQ(state.Lrc_geci_kaiguan, Switch::Off);
}

// Frames passed over, singly or by a seek, leave the state where making them would: the
// frames made afterwards, the snapshot the next template shows and the song clock agree.
TEST_F(FrameAssemblyTest, FramesPassedOverOrSoughtPastGiveTheFramesARunFromTheStartGives) {
    // A full 160-frame run gives the reference pixels and events. Each list of wanted frames then
    // runs on a fresh state with the same inputs, skipping frame 0 and seeking forward to each
    // wanted frame. The centre pixel checks the movie frame and the corner pixel checks the effect
    // on frame 2.
    state.sync_mode = SyncMode::Music;
    state.xuyao_yinyue_shuliang = {{0, 4}, {1, 200}};
    const auto all = frames(160);
    const auto events_made = layers.events;
    for (const std::vector<int>& wanted : {std::vector<int>{2, 5, 9, 10, 40, 159}, std::vector<int>{4, 7, 158}}) {
        layers.events.clear();
        ProductionState fresh;
        fresh.Falsh_size = fresh.Zhaopian_size = kRender;
        fresh.sync_mode = SyncMode::Music;
        fresh.xuyao_yinyue_shuliang = state.xuyao_yinyue_shuliang;
        fresh.xuyao_shiyongmoban_shuliang = state.xuyao_shiyongmoban_shuliang;
        fresh.duiying_keyong_hanghao = state.duiying_keyong_hanghao;
        fresh.yijing_wancheng_shiyongmoban_hanghao = state.yijing_wancheng_shiyongmoban_hanghao;
        fresh.zhizuo_zongzhen_sum = 160;
        // The layers are pointed at the fresh counter, or the events would be stamped from the
        // finished run's counter.
        layers.frame = &fresh.zhizuo_zhenshu_leijia_sum;
        FrameAssembly assembly(fresh, paths, album, layers);
        assembly.start_album();
        // Frame 0 is passed over without being made, so the first seek starts from frame 1.
        assembly.skip_frame();
        for (int n : wanted) {
            assembly.seek(n);
            const QImage made = assembly.next_frame();
            EXPECT_EQ(made.pixelColor(80, 45), all[std::size_t(n)].pixelColor(80, 45)) << "frame " << n;
            EXPECT_EQ(made.pixelColor(1, 1), all[std::size_t(n)].pixelColor(1, 1)) << "frame " << n;
        }
        EXPECT_EQ(layers.events, events_made) << "songs start and end where a full run starts and ends them";
        // Seeking back to a frame already passed throws invalid_argument, because seeks only go
        // forward.
        EXPECT_THROW(assembly.seek(wanted.front()), std::invalid_argument);
    }
}

// Loading ahead only moves work earlier: the same frames, and the same snapshots written.
TEST_F(FrameAssemblyTest, LoadingAheadGivesTheSameFramesAndSnapshots) {
    // For each sync mode the album is made twice on copies of the fixture state, once without
    // loading ahead and once with it. Both runs record the pixels and the distinct snapshot
    // contents seen after each frame.
    for (SyncMode sync : {SyncMode::Template, SyncMode::Music}) {
        std::vector<QByteArray> snapshots[2];
        std::vector<QColor> colours[2];
        for (int ahead = 0; ahead < 2; ++ahead) {
            ProductionState fresh = state;
            fresh.sync_mode = sync;
            fresh.zhizuo_zongzhen_sum = sync == SyncMode::Music ? 160 : 12;
            layers.frame = &fresh.zhizuo_zhenshu_leijia_sum;
            // The snapshot is removed before each run, so one run can't read the other's file.
            QFile::remove(paths.snapshot());
            FrameAssembly assembly(fresh, paths, album, layers);
            assembly.set_load_ahead(ahead == 1);
            assembly.start_album();
            for (int n = 0; n < fresh.zhizuo_zongzhen_sum; ++n) {
                const QImage frame = assembly.next_frame();
                colours[ahead].push_back(frame.pixelColor(80, 45));
                colours[ahead].push_back(frame.pixelColor(1, 1));
                const QByteArray snapshot = test::read_file(paths.snapshot());
                // A snapshot is kept only when it differs from the last one kept, so the list
                // holds each written snapshot once, in order.
                if (!snapshot.isEmpty() && (snapshots[ahead].empty() || snapshots[ahead].back() != snapshot))
                    snapshots[ahead].push_back(snapshot);
            }
        }
        EXPECT_EQ(colours[0], colours[1]);
        // Ahead, each snapshot is written before its switch, in the same order.
        EXPECT_EQ(snapshots[0], snapshots[1]);
        // At least two snapshots, so the comparison covers more than one switch.
        EXPECT_GE(snapshots[0].size(), 2u);
    }
}

// With folder 2's movie removed, three frames pass (black, A0, A1). The fourth, A's last, is where
// the switch to B happens, so it throws a DataError whose message must contain the text checked
// below.
TEST_F(FrameAssemblyTest, AMissingMovieFailsTheSwitchWithItsName) {
    QFile::remove(paths.template_movie(2));
    state.zhizuo_zongzhen_sum = 10;
    FrameAssembly assembly(state, paths, album, layers);
    assembly.load_first_template();
    for (int i = 0; i < 3; ++i)
        assembly.next_frame();
    try {
        assembly.next_frame();
        FAIL() << "the switch to a missing movie went through";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("wj_y_l_2"))) << error.message().toStdString();
    }
}

} // namespace
} // namespace velmora
