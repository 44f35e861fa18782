/*
 * Checks what TemplatePreview shows for a used template and for a catalogue template, working on
 * the album, catalogue and effect layer that AlbumPreviewFixture provides. Each test first
 * extracts the template's preview movie the way the template management window does, then loads a
 * request and samples frame pixels. A used template must pick up the album's effects at the album
 * frames its span covers. A catalogue template must show placeholders shaped by the fit choice and
 * none of the album's effects.
 */
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "core/clock.h"
#include "effects/effect_fixture.h"
#include "preview/album_preview_fixture.h"
#include "preview/template_preview.h"
#include "templates/template_category.h"
#include "templates/template_preview_movie.h"
#include "templates/used_templates.h"

namespace velmora {
namespace {

// The thresholds accept the installed effect colour (0, 230, 0) and reject the teal placeholders
// and dark backgrounds.
bool is_green(QColor c) { return c.green() > 160 && c.red() < 90 && c.blue() < 90; }

class TemplatePreviewTest : public ::testing::Test, public test::AlbumPreviewFixture {
protected:
    // Base classes are built before members, so root, album, catalogue, thumbnails and
    // effect_layer already exist when the preview takes them.
    TemplatePreview template_preview{{root, album, catalogue, thumbnails, effect_layer}};

    // The movie of catalogue template `xuhao` extracted as the template management window does.
    TemplatePreviewRequest with_movie(TemplatePreviewRequest request) {
        // The movie is extracted with the ".rar" intermediates, and both the movie and its copy go
        // into the request so that load() has files to open.
        const PreviewMovie movie = extract_preview_movie(
            root, catalogue.mobancanshu.at(std::size_t(request.catalogue_number)).weizhi,
            used_preview_intermediates(QStringLiteral(".rar")), QStringLiteral(".rar"));
        request.mobandizhi = movie.movie;
        request.mobandizhi_2 = movie.copy;
        return request;
    }

    // Category 1 with 30 frames matches the EffectId::text(1, 1) effect that the tests install
    // with frame_count "30".
    void add_text_effect(const QString& start, int x, int y) {
        TextEffectEntry e;
        e.frame_count = 30;
        e.start = start;
        e.x = x;
        e.y = y;
        e.category = 1;
        effects.text.table().append(e);
    }
};

// A used template shows the album's effects of its own span, at the album frames it takes there.
TEST_F(TemplatePreviewTest, EffectsStartingInsideTheTemplatesSpanShowAndOthersNever) {
    add_photos(3);
    ASSERT_GE(album.used_templates.size(), 2u);
    test::install_effect(root, EffectId::text(1, 1), {.frame_count = "30", .colour = QColor(0, 230, 0)});
    const int before = test::catalogue_frames(catalogue, album.used_templates[0].catalogue_number);
    // Picks a start second inside the second template's span: with before = 100, (100 + 1 + 40) /
    // 25 + 1 = 6.
    const int inside_second = (before + 1 + 40) / 25 + 1;
    add_text_effect(seconds_to_clock(inside_second), 300, 200);
    add_text_effect(QStringLiteral("00:00:00"), 500, 300);   // over long before the template starts

    template_preview.load(with_movie(preview_request(album.used_templates[1], TemplatePreviewMode::UsedTemplate, 1)));
    ASSERT_TRUE(template_preview.loaded());
    // The second used template starts after the frames of the first, so its album offset equals
    // the first template's catalogue frame count.
    EXPECT_EQ(template_preview.album_offset(), before);
    const int shows_at = inside_second * 25 - before - 1;   // movie frame of the effect's first album frame
    // All four edge frames checked below must lie inside the movie.
    ASSERT_LT(shows_at + 28, template_preview.total_frames());
    // The effect must be off just before its first frame, on for frames shows_at to shows_at + 28,
    // and off again at shows_at + 29.
    EXPECT_FALSE(is_green(template_preview.frame(shows_at - 1).pixelColor(320, 210)));
    EXPECT_TRUE(is_green(template_preview.frame(shows_at).pixelColor(320, 210)));
    EXPECT_TRUE(is_green(template_preview.frame(shows_at + 28).pixelColor(320, 210)));
    EXPECT_FALSE(is_green(template_preview.frame(shows_at + 29).pixelColor(320, 210)));
    // The effect placed at 00:00:00 starts before this template's span, so it must never appear at
    // its own spot; every third frame is sampled.
    for (int k = 0; k < template_preview.total_frames(); k += 3)
        EXPECT_FALSE(is_green(template_preview.frame(k).pixelColor(520, 310))) << "movie frame " << k;
    EXPECT_FALSE(QFileInfo::exists(preview_movie_folder(root) + "/wj_y_l_d_g_2.rar")) << "moved beside its pictures";
}

// A catalogue template shows placeholders where photos would go, laid out by the fit choice,
// and none of the album's effects: it has no place in the album.
TEST_F(TemplatePreviewTest, CatalogueTemplateShowsPlaceholdersOfTheFitChosen) {
    add_photos(1);
    test::install_effect(root, EffectId::text(1, 1), {.frame_count = "30", .colour = QColor(0, 230, 0)});
    add_text_effect(QStringLiteral("00:00:00"), 300, 200);
    // A landscape row is needed because the fit choice is offered only for it, as the next
    // assertion requires.
    const auto landscape = std::find_if(catalogue.moban.begin(), catalogue.moban.end(), [](const TemplateListRow& r) {
        return category_of(r.category) == TemplateCategory::Landscape;
    });
    ASSERT_NE(landscape, catalogue.moban.end());
    const TemplateParams& params = catalogue.mobancanshu.at(std::size_t(landscape->xuhao));
    template_preview.load(
        with_movie(preview_request(used_template_from(*landscape), TemplatePreviewMode::CatalogueTemplate, 0)));
    ASSERT_TRUE(template_preview.offers_fit_choice());
    // A catalogue template has no place in the album: the fit defaults to FullScreen and the album
    // offset is zero.
    EXPECT_EQ(template_preview.fit(), CropMark::FullScreen);
    EXPECT_EQ(template_preview.album_offset(), 0);
    const QString folder = WorkspacePaths(root).template_folder(1);
    // The slot picture is named after the first non-empty '|' field of the template's xpjpgmc
    // list.
    const QString slot_picture = folder + "/" + params.xpjpgmc.split('|', Qt::SkipEmptyParts).first() + ".jpg";
    EXPECT_EQ(QImage(slot_picture).size(), QSize(800, 450));
    EXPECT_TRUE(QImage(slot_picture).pixelColor(5, 5).blue() > 100 && QImage(slot_picture).pixelColor(5, 5).red() < 40)
        << "teal";
    for (int k = 0; k < 30; k += 5)
        EXPECT_FALSE(is_green(template_preview.frame(k).pixelColor(320, 210))) << "no album effect, frame " << k;

    template_preview.set_fit(CropMark::Fitted);
    // Switching the fit rewrites the slot picture at a new size, while the displayed frames keep
    // kDisplaySize.
    EXPECT_EQ(QImage(slot_picture).size(), QSize(675, 450));
    EXPECT_EQ(template_preview.frame(10).size(), TemplatePreview::kDisplaySize);
}

} // namespace
} // namespace velmora
