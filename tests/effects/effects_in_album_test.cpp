/*
 * Tests the effect overlays of an album, the effect preview run, how deleting a photo affects
 * automatic text effects, and the decoded-frame cache. Most tests follow one pattern. They install
 * effects into a temporary data root and fill picture and text effect tables. Then they build an
 * EffectLayer over those tables and call album_started before painting. Each frame is painted onto
 * a fresh black image, and lit_rect reads back where something was drawn. The cache tests instead
 * give EffectFrameCache a counting loader and check which frames it decodes, on which thread, and
 * which it keeps under its byte budget.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/scripted_ui.h"
#include "effects/auto_text_placement.h"
#include "effects/effect_album.h"
#include "effects/effect_fixture.h"
#include "effects/effect_layer.h"
#include "effects/effect_preview_run.h"
#include "effects/preview_overlays.h"
#include "templates/photo_list.h"

namespace velmora {
namespace {

// The rectangle of pixels that are not black.
QRect lit_rect(const QImage& frame) {
    // Starts as a null rectangle, and uniting with a null rectangle yields the other one, so an
    // all-black frame returns an empty rectangle. The tests read that as "nothing drawn". The mask
    // drops the alpha byte, which RGB32 always fills.
    QRect r;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xFFFFFF) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Each call paints on a new black frame, so lit_rect sees only what this one album frame draws.
QImage frame_with_effects(EffectLayer& layer, QSize size, int album_frame) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    layer.paint_effects(painter, size, album_frame);
    return frame;
}

// Worked numbers: at 800 x 450 the picture box 960 x 540 scales by 800/1920 to 400 x 225. The text
// effect's canvas position 400,225 scales to itself, and its 192 x 108 picture to 80 x 45. At 1920
// x 1080 the position scales by 2.4 to 960,540 and the size stays 192 x 108.
TEST(EffectLayer, OverlaysScaleByRenderSizeOver1920x1080AndTextPositionsByTheCanvas) {
    struct Case {
        QSize render;
        QRect picture;
        QRect text;
    };
    const Case cases[] = {
        {{800, 450}, {0, 0, 400, 225}, {400, 225, 80, 45}},
        {{1920, 1080}, {0, 0, 960, 540}, {960, 540, 192, 108}},
    };
    test::TempFolder dir;
    const DataRoot root(dir.path());
    // A picture effect whose visible part is the top-left quarter, and a text effect at the centre.
    test::install_effect(root, EffectId::picture(1), {.production_size = {1920, 1080}, .production_box = {0, 0, 960, 540}});
    test::install_effect(root, EffectId::text(1, 1), {.production_size = {192, 108}});
    PictureEffectTable pictures;
    pictures.append({.frame_count = 3, .start = "00:00:00", .number = 0});
    TextEffectTable texts;
    texts.append({.frame_count = 3, .start = "00:00:00", .number = 0, .x = 400, .y = 225, .category = 1});
    // Each render size is painted twice, once with only the picture table and once with only the
    // text table, so each lit rectangle belongs to a single effect.
    for (const Case& c : cases) {
        for (bool picture : {true, false}) {
            const PictureEffectTable only_pictures = picture ? pictures : PictureEffectTable{};
            const TextEffectTable only_texts = picture ? TextEffectTable{} : texts;
            EffectLayer layer(root, only_pictures, only_texts);
            layer.album_started();
            EXPECT_EQ(lit_rect(frame_with_effects(layer, c.render, 1)), picture ? c.picture : c.text)
                << c.render.width() << (picture ? " picture" : " text");
            // With a frame count of 3, frame 2 is the effect's last frame, and it draws nothing
            // there.
            EXPECT_TRUE(lit_rect(frame_with_effects(layer, c.render, 2)).isEmpty()) << "hidden on its last frame";
        }
    }
    // The preview pictures are drawn for the effect canvas: at 800 x 450 they lie as stored.
    const PictureEffectTable no_pictures;  // the layer reads its tables for as long as it lives
    // The same text table, played with the preview frame set, gives a 40 x 20 picture at the
    // canvas position 400,225 on an 800 x 450 frame.
    EffectLayer preview(root, no_pictures, texts, FrameSet::Preview);
    preview.album_started();
    EXPECT_EQ(lit_rect(frame_with_effects(preview, {800, 450}, 1)), QRect(400, 225, 40, 20));
}

TEST(EffectLayer, EffectsStackInTheOrderTheyStarted) {
    test::TempFolder dir;
    const DataRoot root(dir.path());
    // Each effect is a single solid colour, so the colour at one pixel inside all three shows
    // which effect lies on top.
    test::install_effect(root, EffectId::text(1, 1), {.frame_count = "60", .production_size = {96, 96}, .colour = Qt::blue});
    test::install_effect(root, EffectId::text(1, 2), {.frame_count = "60", .production_size = {96, 96}, .colour = Qt::green});
    test::install_effect(root, EffectId::picture(1), {.frame_count = "60", .production_size = {96, 96}, .colour = Qt::red});
    PictureEffectTable pictures;
    pictures.append({.frame_count = 60, .start = "00:00:00", .number = 0});
    TextEffectTable texts;
    texts.append({.frame_count = 60, .start = "00:00:01", .number = 0, .category = 1});  // blue, later
    texts.append({.frame_count = 60, .start = "00:00:00", .number = 1, .category = 1});  // green
    // A 96 x 96 frame at four bytes a pixel is 36864 bytes, so this budget holds one decoded frame
    // at a time. The stacking order must not depend on the cache.
    EffectLayer layer(root, pictures, texts, FrameSet::Production, /*cache_bytes=*/64 * 1024);
    layer.album_started();
    EXPECT_EQ(frame_with_effects(layer, {1920, 1080}, 10).pixelColor(40, 40), QColor(Qt::green))
        << "a text effect lies above a picture effect of the same start";
    // Frames 11 to 29 are painted in order, so the layer steps through second 1 (frame 25), where
    // the blue effect starts, before frame 30 is checked.
    for (int frame = 11; frame < 30; ++frame)
        frame_with_effects(layer, {1920, 1080}, frame);
    EXPECT_EQ(frame_with_effects(layer, {1920, 1080}, 30).pixelColor(40, 40), QColor(Qt::blue))
        << "the effect that started last lies on top";
}

// At 25 frames a second, the text effect starting at second 1 shows on frames 25 and 26 and is
// hidden on 27, its third and last frame. The 800 x 450 picture preview fills the whole 400 x 225
// frame on frame 1.
TEST(AlbumPreviewEffects, LayBothListsWithThePreviewPicturesScaledToThePreview) {
    test::TempFolder dir;
    const DataRoot root(dir.path());
    test::install_effect(root, EffectId::picture(1), {.preview_size = {800, 450}, .colour = Qt::red});
    test::install_effect(root, EffectId::text(1, 1), {.preview_size = {40, 20}, .colour = Qt::blue});
    test::EffectAlbum a({{}});
    AlbumEffects effects(a.album, a.catalogue);
    effects.picture.append({.frame_count = 3, .start = "00:00:00", .number = 0});
    effects.text.table().append({.frame_count = 3, .start = "00:00:01", .number = 0, .x = 400, .y = 200, .category = 1});
    const std::unique_ptr<EffectLayer> layer = create_preview_overlays(root, effects);
    layer->album_started();
    // Only the picture effect is running on frame 1, and it covers the whole frame.
    EXPECT_EQ(lit_rect(frame_with_effects(*layer, {400, 225}, 1)), QRect(0, 0, 400, 225));
    EXPECT_EQ(lit_rect(frame_with_effects(*layer, {400, 225}, 26)), QRect(200, 100, 20, 10))
        << "the text effect's preview picture at half its canvas position and size";
    EXPECT_TRUE(lit_rect(frame_with_effects(*layer, {400, 225}, 27)).isEmpty());
    EXPECT_EQ(effects.text.table().at(0).state, EffectRunState::Waiting) << "the preview leaves the rows as they were";
}

// The run is built over row 1 only. Row 1 starts at second 1, so it plays album frames 25 to 29,
// and its fifth frame, 29, is the last.
TEST(EffectPreviewRun, PlaysEachEffectOnceFromItsStartSecondAndResetsTheRows) {
    test::TempFolder dir;
    const DataRoot root(dir.path());
    test::install_effect(root, EffectId::picture(1), {.frame_count = "5", .preview_size = {40, 20}});
    PictureEffectTable list;
    list.append({.frame_count = 5, .start = "00:00:03", .number = 0});
    list.append({.frame_count = 5, .start = "00:00:01", .number = 0});
    list.at(0).state = EffectRunState::Finished;   // as an earlier run may have left it
    EffectPreviewRun run(root, list, {1});
    // Building the run sets every row back to Waiting, including the row left Finished above.
    EXPECT_EQ(list.at(0).state, EffectRunState::Waiting) << "every row starts waiting";
    EXPECT_EQ(run.progress_maximum(), 5);

    // frame_at turns milliseconds into frames at 25 a second, rounding down: 999 ms gives 24.975,
    // so 24, and 1000 ms gives 25.
    EXPECT_EQ(EffectPreviewRun::frame_at(999), 24);
    EXPECT_EQ(EffectPreviewRun::frame_at(1000), 25);
    // Sets the run to one album frame and paints its overlays on a fresh 800 x 450 black image.
    const auto shown = [&](int frame) {
        run.show_frame(frame);
        QImage image(800, 450, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        run.paint(painter, image.size());
        return lit_rect(image);
    };
    EXPECT_TRUE(shown(24).isEmpty());
    EXPECT_EQ(list.at(1).state, EffectRunState::Waiting);
    EXPECT_EQ(run.clock_text(), "00:00:00");
    EXPECT_EQ(shown(25), QRect(0, 0, 40, 20)) << "starts on the first frame of its second";
    EXPECT_EQ(run.clock_text(), "00:00:01");
    EXPECT_EQ(list.at(1).state, EffectRunState::Running);
    EXPECT_TRUE(list.at(1).overlay);
    EXPECT_EQ(run.progress(), 1);
    // Frames 26 and 27 are never shown; the run still places frame 28 by the effect's start, not
    // by how many frames it has shown.
    EXPECT_EQ(shown(28), QRect(0, 0, 40, 20)) << "frames skipped by a slow painter do not delay it";
    EXPECT_FALSE(run.finished());
    // Frame 29 is 25 + 4, the fifth of five frames, so the effect ends there and its progress
    // reaches the maximum of 5.
    EXPECT_TRUE(shown(29).isEmpty()) << "its last frame is loaded and hidden at once";
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(run.progress(), 5);
    EXPECT_EQ(list.at(1).state, EffectRunState::Finished);
    EXPECT_FALSE(list.at(1).overlay);
    EXPECT_TRUE(shown(200).isEmpty()) << "an effect plays once per preview";
    EXPECT_EQ(list.at(0).state, EffectRunState::Waiting) << "rows not played are left alone";

    // reset_rows puts every row back to Waiting with no overlay, whether it was played or not.
    run.reset_rows();
    for (const PictureEffectEntry& e : list.list()) {
        EXPECT_EQ(e.state, EffectRunState::Waiting);
        EXPECT_FALSE(e.overlay);
    }
}

// Two matched templates, one photo each, with automatic effects placed on both.
TEST(EffectsAndPhotos, DeletingAPhotoTakesItsTemplatesEffectsAndRetimesTheRest) {
    test::TempFolder dir;
    const DataRoot root(dir.path());
    test::install_effect(root, EffectId::text(1, 1), {.marks = "A"});
    // Two templates of 300 and 200 frames. The automatic text effect of each is placed from the
    // values in these fields.
    test::EffectAlbum a({{.frames = 300, .wxcs01 = "|30|", .wxcs02 = "|A|"}, {.frames = 200, .wxcs01 = "|60|", .wxcs02 = "|A|"}});
    for (int r = 0; r < 2; ++r) {
        PhotoEntry photo;
        photo.width = 400;
        photo.height = 300;
        a.album.photos.push_back(photo);
        // Both template slots are marked as matched, each to the photo with its own index.
        a.album.slot_rows[std::size_t(r)].matched = true;
        a.album.slot_rows[std::size_t(r)].photo_row = r;
    }
    TextEffectLists lists(a.album, a.catalogue);
    auto_text_effects({}, a.album, a.catalogue, root, [](int) { return 0; }, QTime(10, 0), lists);
    ASSERT_EQ(lists.table().size(), 2);
    // At 25 frames a second, 360 frames is 14.4 s, which shows as 00:00:14.
    EXPECT_EQ(lists.table().at(1).start, QStringLiteral("00:00:14"));   // 300 + 60 frames

    AppState state;
    ScriptedUi ui;
    ui.default_confirm = true;
    // default_confirm answers yes to every question the photo list asks, so the deletion goes
    // ahead.
    PhotoList photos(a.album, state, ui, [](int) { return 0; }, lists);
    ASSERT_TRUE(photos.delete_photo(0));
    ASSERT_EQ(lists.table().size(), 1);
    EXPECT_EQ(lists.table().at(0).auto_tag, QStringLiteral("100000_1"));
    // The first template is no longer matched: the second's effect starts 60 frames in.
    EXPECT_EQ(lists.table().at(0).start, QStringLiteral("00:00:02"));
    // The row the view shows is retimed together with the table row.
    EXPECT_EQ(lists.table().view_row(0).start, QStringLiteral("00:00:02"));
    // The slot that lost its photo also loses its effect mark.
    EXPECT_TRUE(a.album.slot_rows[0].effect_mark.isEmpty());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("此张照片文件删除后,自动匹配到相关模板中的文字特效也已经删除!！"));
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// The loader paints each 100 x 100 frame with the key's file number in its red channel, so a pixel
// read shows which key the frame came from. It counts every call made off the calling thread as a
// decode on the worker.
TEST(EffectFrameCache, DecodesAheadOnItsWorkerWithinItsBudgetAndLetsGoOfWhatIsNoLongerWanted) {
    std::atomic<int> on_worker{0};
    const auto caller = std::this_thread::get_id();
    // Each frame 100 x 100 premultiplied pixels: 40000 bytes; the budget holds three.
    EffectFrameCache cache(
        [&](const EffectFrameKey& key) {
            if (std::this_thread::get_id() != caller)
                ++on_worker;
            QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(qRgba(key.file, 0, 0, 255));
            return CroppedFrame{image, {}, {}, {}};
        },
        3 * 40000);
    std::vector<EffectFrameKey> wanted;
    for (int file = 1; file <= 10; ++file)
        wanted.push_back({0, file});
    cache.ahead(wanted);
    // Waits up to 2000 x 5 ms for three decodes, then 20 ms more, so a fourth decode past the
    // budget would have time to show.
    for (int i = 0; i < 2000 && on_worker < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(on_worker, 3) << "the worker stops at the budget";
    EXPECT_EQ(cache.bytes(), 3 * 40000);
    // File 2 is one of the frames the worker decoded, so get answers from the cache.
    EXPECT_EQ(qRed(cache.get({0, 2}).image.pixel(0, 0)), 2);
    EXPECT_EQ(qRed(cache.get({0, 9}).image.pixel(0, 0)), 9) << "decoded on the caller when not held";
    cache.ahead({});   // nothing more to decode, so freed room stays free
    // Only keys for which the callback returns a value are kept: files 9 and 1 stay, and the
    // others are released.
    cache.retain([](const EffectFrameKey& key) -> std::optional<int> {
        return key.file == 9 ? std::optional<int>(100) : key.file == 1 ? std::optional<int>(50) : std::nullopt;
    });
    EXPECT_EQ(cache.bytes(), 2 * 40000) << "frames needed again are kept, the others let go";
    EXPECT_EQ(qRed(cache.get({0, 1}).image.pixel(0, 0)), 1);
}

// A picture with something in three tiles of 64: the first and last of its top row of tiles,
// and the middle one of its bottom row.
QImage sparse_picture(QImage::Format format) {
    // 320 x 192 is 5 x 3 tiles of 64. The points (3,5), (63,63) and (10,20) fall in tile (0,0),
    // (300,10) in tile (4,0), and (130,190) in tile (2,2).
    QImage image(320, 192, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const QPoint at : {QPoint(3, 5), QPoint(63, 63), QPoint(300, 10), QPoint(130, 190)})
        image.setPixelColor(at, QColor(200, 40, 10, 128));
    image.setPixelColor(QPoint(10, 20), QColor(Qt::white));
    // Threshold dithering turns the picture into a palette image without spreading dither noise
    // into the empty tiles.
    return format == QImage::Format_Indexed8 ? image.convertToFormat(format, Qt::ThresholdDither) : image;
}

TEST(EffectFrameCache, PacksTheVisibleTilesSideBySideAndLaysThemBackAsTheyWere) {
    for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        const QImage picture = sparse_picture(format);
        // The two occupied top tiles lie side by side, 128 wide, and the bottom tile sits below
        // them, making 128 high.
        const CroppedFrame frame = pack_visible_tiles(picture, picture.size(), picture.size());
        EXPECT_EQ(frame.image.size(), QSize(128, 128)) << "two tiles of the top row side by side, one below";
        EXPECT_EQ(frame.image.format() == QImage::Format_Indexed8, format == QImage::Format_Indexed8)
            << "a palette picture keeps its indices";
        QImage scratch;
        QImage laid(picture.size(), QImage::Format_ARGB32_Premultiplied);
        laid.fill(Qt::transparent);
        QPainter painter(&laid);
        // Source mode copies each part's pixels, transparent ones included, instead of blending
        // them, so the laid image can be compared pixel for pixel.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const CroppedFrame::Part& part : frame.parts)
            painter.drawImage(part.at, premultiplied_pixels(frame, scratch), part.source);
        painter.end();
        EXPECT_EQ(laid, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// Pixels at (10,5) and (20,30) give an offset of 10,5 and a size of 20 - 10 + 1 by 30 - 5 + 1,
// which is 11 x 26.
TEST(EffectFrameCache, CropsToTheVisiblePart) {
    QImage image(50, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(10, 5, Qt::red);
    image.setPixelColor(20, 30, Qt::red);
    const CroppedFrame frame = crop_to_visible(image);
    EXPECT_EQ(frame.offset, QPoint(10, 5));
    EXPECT_EQ(frame.image.size(), QSize(11, 26));
    image.fill(Qt::transparent);
    // A fully transparent image crops to a null image.
    EXPECT_TRUE(crop_to_visible(image).image.isNull());
}

} // namespace
} // namespace velmora
