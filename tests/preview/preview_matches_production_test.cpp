#include <cmath>
#include <gtest/gtest.h>

#include "batch/decoded_frames.h"
#include "core/clock.h"
#include "effects/effect_fixture.h"
#include "preview/album_preview_fixture.h"
#include "production/album_type_choice.h"
#include "production/production_run.h"

namespace velmora {
namespace {

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The album preview and production are two consumers of one frame step: at the same size the
// preview shows the frames production encodes (lyric line, effects, template switches and the
// snapshot the next template starts from), whichever frames the preview passed over.
class PreviewMatchesProduction : public ::testing::Test, public test::AlbumPreviewFixture {
protected:
    void SetUp() override {
        add_photos(3);
        add_known_song(20);
        add_lyric_file("song.lrc", "[00:01.00]第一行歌词\n[00:04.00]第二行歌词\n");
        test::install_effect(root, EffectId::text(1, 1),
                             {.frame_count = "40", .preview_size = {40, 20}, .production_size = {96, 48},
                              .colour = QColor(0, 230, 0)});
        test::install_effect(root, EffectId::picture(1),
                             {.frame_count = "60", .preview_size = {600, 150}, .production_size = {1920, 1080},
                              .production_box = QRect(0, 0, 1440, 360), .colour = QColor(230, 0, 0)});
        TextEffectEntry text;
        text.frame_count = 40;
        text.start = QStringLiteral("00:00:02");
        text.x = 300;
        text.y = 200;
        text.category = 1;
        effects.text.table().append(text);
        prepare_album_type_choice(settings, mcl::AlbumType::mp4);
        settings.xiangce_mingcheng = QStringLiteral("album");
        settings.xiangce_baocun_weizhi = out() + QLatin1Char('/');
        settings.chicun_width = 800;
        settings.chicun_height = 450;
        settings.huamianzhiliang_xuanzhong = PictureQuality::biaoqing;
    }

    // A picture effect running across the end of the first template, so the next template
    // starts from a snapshot that holds it.
    void add_effect_across_first_switch(int first_template_frames) {
        PictureEffectEntry picture;
        picture.frame_count = 60;
        picture.start = frames_to_clock(first_template_frames - 30);
        effects.picture.append(picture);
    }

    QString make_album() {
        TimedLyricTable table;
        AlbumLyrics production_lyrics(lyrics, table, scripts);
        EffectLayer production_effects(root, effects.picture, effects.text.table(), FrameSet::Production);
        LayerStack production_layers({&production_effects, &production_lyrics});
        ProductionRun run(input(), app_state, ui, {}, production_layers);
        EXPECT_EQ(run.run(), ProductionOutcome::Complete) << run.error_text().toStdString();
        return output_path();
    }
};

TEST_F(PreviewMatchesProduction, PreviewFramesAreTheFramesProductionEncodesAtTheSameSize) {
    ASSERT_GE(album.used_templates.size(), 2u);
    const int first = test::catalogue_frames(catalogue, album.used_templates[0].catalogue_number);
    add_effect_across_first_switch(first);
    const std::vector<int> wanted{30, 55, 110, first, first + 2, first + 12};

    AlbumPreview& p = preview();
    ASSERT_TRUE(p.play());
    for (int frame : wanted)
        advance_to(qint64(frame) * AlbumPreview::kFrameMs + 15);
    ASSERT_EQ(shown.size(), wanted.size());
    EXPECT_GT(p.frames_passed(), first);
    p.stop();

    const std::vector<QImage> made = test::decoded_frames(make_album(), wanted);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const QImage& seen = shown[i].second;
        ASSERT_EQ(shown[i].first, wanted[i]);
        ASSERT_EQ(seen.size(), made[i].size());
        EXPECT_LT(test::mean_channel_difference(seen, made[i]), 4.0) << "frame " << wanted[i];
    }
    // The text effect (frames 50 to 88) at its place; the picture effect's red box, in the
    // frames and in the snapshot the second template starts from.
    EXPECT_TRUE(near(shown[1].second.pixelColor(320, 210), QColor(0, 230, 0), 40));
    EXPECT_TRUE(near(made[1].pixelColor(320, 210), QColor(0, 230, 0), 40));
    EXPECT_FALSE(near(shown[2].second.pixelColor(320, 210), QColor(0, 230, 0), 40));
    for (std::size_t i : {3u, 4u})
        EXPECT_TRUE(near(shown[i].second.pixelColor(550, 125), made[i].pixelColor(550, 125), 40)) << wanted[i];
    EXPECT_TRUE(near(shown[3].second.pixelColor(550, 125), QColor(230, 0, 0), 40));
}

} // namespace
} // namespace velmora
