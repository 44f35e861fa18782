// The main window's photo pages: paging, the nine places, the large photo's zoom and drag, and
// what deletions leave selected.
#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "support/test_support.h"

#include "core/scripted_ui.h"
#include "templates/large_photo.h"
#include "templates/photo_page.h"
#include "templates/photo_pages.h"

namespace velmora {
namespace {

// Fixture photos are 4000 x 3000 landscapes by default, located at /photos/p<row>.jpg, a path
// GatedPages reads the row back from.
PhotoEntry photo(int row, int width = 4000, int height = 3000) {
    PhotoEntry p;
    p.name = QStringLiteral("p%1").arg(row);
    p.format = QStringLiteral(".jpg");
    p.width = width;
    p.height = height;
    p.location = QStringLiteral("/photos/p%1.jpg").arg(row);
    return p;
}

// Records what the pages show.
struct RecordingView : PhotoPagesView {
    std::array<QColor, 9> colours;  // of each place's picture, as the last one painted it
    std::array<QString, 9> names;
    std::array<QString, 9> tips;
    // Whether each place last received a non-null picture.
    std::array<bool, 9> pictures{};
    QRect large;
    int large_shows = 0;
    bool idle = true;

    // Places are numbered 1 to 9 and stored at index place - 1.
    void show_place(int place, const QPixmap& picture, const QString& name, const QString& tip) override {
        names[std::size_t(place - 1)] = name;
        tips[std::size_t(place - 1)] = tip;
        pictures[std::size_t(place - 1)] = !picture.isNull();
    }
    void show_place_picture(int place, const QPixmap& picture) override {
        pictures[std::size_t(place - 1)] = !picture.isNull();
        // Pixel (4, 4) lies inside the picture, so it gives the colour a GatedPages maker filled
        // it with.
        colours[std::size_t(place - 1)] = picture.toImage().pixelColor(4, 4);
    }
    void show_large_photo(const QPixmap& picture, QPoint corner) override {
        // Corner and size are kept so tests can compare the exact geometry of the large photo.
        large = QRect(corner, picture.size());
        ++large_shows;
        idle = false;
    }
    void move_large_photo(QPoint corner) override { large.moveTopLeft(corner); }
    void show_idle_photo() override { idle = true; }

    int places_with_photos() const {
        return int(std::count_if(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); }));
    }
};

// Photo pages over `count` photos whose place pictures are plain squares, made on one worker;
// every picture asked for is recorded.
struct Pages {
    Album album;
    AppState state;
    SystemSettings settings;
    ScriptedUi ui;
    RecordingView view;
    ThumbnailService thumbnails;
    std::mutex asked_mutex;
    QStringList asked;
    int worker_window_runs = 0;
    // The worker-window callback checks its title, counts its runs and runs the job on the calling
    // thread, so a load that waits has finished before its command returns.
    PhotoPages pages{{album, state, settings, ui, view, thumbnails,
                      [this](const QString& title, const std::function<void()>& job) {
                          EXPECT_EQ(title, "加载照片");
                          ++worker_window_runs;
                          job();
                      }},
                     [this](const PictureJob& job) {
                         std::lock_guard lock(asked_mutex);
                         asked << job.path;
                         QImage picture(job.size + QSize(6, 6), QImage::Format_RGB32);
                         picture.fill(Qt::white);
                         return picture;
                     },
                     1};

    int arrived = 0;

    explicit Pages(int count) {
        for (int row = 0; row < count; ++row)
            album.photos.push_back(photo(row));
        // Counts every picture the prefetcher hands back.
        QObject::connect(&pages.prefetcher(), &PicturePrefetcher::picture_ready, [this] { ++arrived; });
    }
    QStringList messages() const {
        QStringList texts;
        for (const auto& m : ui.messages)
            texts << m.text;
        return texts;
    }
    // Waits until `count` pictures were made and handed over.
    bool made(int count) {
        // Events keep running through wait_until until enough pictures have been counted.
        return test::wait_until([&] { return arrived >= count; });
    }
};

TEST(PhotoPage, PageCommandsMoveOrSayWhyNot) {
    struct Case {
        PageStep step;
        int page, count;
        std::optional<int> to;
        const char* refusal;
    } cases[] = {
        {PageStep::Next, 0, 0, {}, "没有添加照片文件！"},
        {PageStep::First, 0, 0, {}, "没有添加照片文件！"},
        {PageStep::Next, 0, 9, {}, "已经是最后一页了！"},   // 9 photos: one page
        {PageStep::Last, 0, 9, {}, "已经是最后一页了！"},
        {PageStep::Next, 0, 10, 1, ""},
        {PageStep::Last, 0, 28, 3, ""},
        {PageStep::Previous, 0, 28, {}, "已经是第一页了！"},
        {PageStep::First, 0, 28, {}, "已经是第一页了！"},
        {PageStep::Previous, 3, 28, 2, ""},
        {PageStep::First, 3, 28, 0, ""},
        {PageStep::Previous, 5, 28, 3, ""},                 // a page gone since: back to the last
    };
    for (const Case& c : cases) {
        const PageMove move = move_page(c.step, c.page, c.count);
        // An empty page means the move is refused, with the message saying why.
        EXPECT_EQ(move.page, c.to) << int(c.step) << " from " << c.page << " of " << c.count;
        EXPECT_EQ(move.refusal, QString::fromUtf8(c.refusal));
    }
    // Nine photos fill a page, so the last page is (count - 1) / 9; with 28 photos that is 3,
    // which is also where a step from the vanished page 5 lands.
    EXPECT_EQ(last_page(0), 0);
    EXPECT_EQ(last_page(9), 0);
    EXPECT_EQ(last_page(10), 1);
}

TEST(PhotoPages, NinePhotosFillOnePageAndTheNextPageIsRefused) {
    Pages f(9);
    f.pages.photos_added();
    EXPECT_EQ(f.view.places_with_photos(), 9);
    EXPECT_EQ(f.view.names[8], "p8");
    // The tip counts from 1, so row 8 is 第9张.
    EXPECT_EQ(f.view.tips[8], QStringLiteral("鼠标双击预览模板效果。    第9张, 照片名称: p8"));
    EXPECT_EQ(std::count(f.view.pictures.begin(), f.view.pictures.end(), true), 9) << "the worker window waits for all";
    EXPECT_EQ(f.worker_window_runs, 1);
    // The first page load is marked done, and no photo is selected yet.
    EXPECT_EQ(f.state.fanye_shouci, FirstPageLoad::Done);
    EXPECT_FALSE(f.state.hangshu);

    f.pages.step(PageStep::Next);
    EXPECT_EQ(f.messages(), QStringList{"已经是最后一页了！"});
    // A refused step leaves the page number and the places as they were.
    EXPECT_EQ(f.state.fangye_hao, 0);
    EXPECT_EQ(f.view.places_with_photos(), 9);
}

TEST(PhotoPages, TheSecondPageOfTenShowsOnePhotoAndItsEmptyPlacesDoNothing) {
    Pages f(10);
    f.pages.photos_added();
    f.pages.step(PageStep::Next);
    EXPECT_EQ(f.state.fangye_hao, 1);
    EXPECT_EQ(f.view.places_with_photos(), 1);
    EXPECT_EQ(f.view.names[0], "p9");
    // Place 2 of page 1 would be row 10, which does not exist.
    EXPECT_EQ(f.pages.photo_in_place(2), std::nullopt);

    // Clicking an empty place neither warns nor selects nor shows anything large.
    f.pages.click_place(5);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(f.state.hangshu);
    EXPECT_EQ(f.view.large_shows, 0);

    f.pages.click_place(1);
    // hangshu holds the album row, 9 for place 1 of page 1, not the place.
    EXPECT_EQ(f.state.hangshu, 9);
    EXPECT_EQ(f.view.large, QRect(0, -75, 800, 600)) << "a landscape photo across the whole area, by default";
    // 794 x 444 is the 800 x 450 preview less 6 pixels each way; at full width the photo is 800 x
    // 600, so its top is (450 - 600) / 2 = -75.
    EXPECT_EQ(QSize(f.state.Width_01, f.state.Height_01), QSize(794, 444));

    // Marks place 1 as the one under the pointer.
    f.state.Image_kongjian = 1;
    f.state.hangshu.reset();
    f.pages.view_hovered_photo();
    EXPECT_EQ(f.state.hangshu, 9) << "\"查看照片\" clicks the place last under the pointer";
}

TEST(PhotoPages, NeighbouringPagesAreMadeAheadSoPagingOnNeedsNoWait) {
    Pages f(40);
    f.pages.photos_added();
    ASSERT_TRUE(f.made(18));
    // Page 0 to show, then page 1 made ahead of need.
    EXPECT_EQ(f.asked.size(), 18) << "page 0, then page 1 ahead";
    EXPECT_EQ(f.asked.mid(0, 9).join(' ').toStdString(), "/photos/p0.jpg /photos/p1.jpg /photos/p2.jpg /photos/p3.jpg "
                                                         "/photos/p4.jpg /photos/p5.jpg /photos/p6.jpg /photos/p7.jpg /photos/p8.jpg");

    f.pages.step(PageStep::Next);
    // Paging onto a page made ahead shows all nine pictures without opening the worker window
    // again.
    EXPECT_EQ(f.worker_window_runs, 1) << "page 1 was there: no waiting";
    EXPECT_EQ(std::count(f.view.pictures.begin(), f.view.pictures.end(), true), 9);
    ASSERT_TRUE(f.made(27));
    EXPECT_EQ(f.asked.size(), 27) << "page 2 comes ahead; page 0 is still held";

    f.pages.step(PageStep::Last);
    // Page 4 (rows 36 to 39) was not made ahead, so the worker window opens a second time, and
    // only 4 places hold photos.
    EXPECT_EQ(f.worker_window_runs, 2);
    EXPECT_EQ(f.view.places_with_photos(), 4);
}

TEST(PhotoPages, MessagesWithoutPhotosOrWithoutALargePhoto) {
    Pages none(0);
    // Each of the four commands on an empty album is refused with the same message.
    for (const auto& command : std::vector<std::function<void()>>{
             [&] { none.pages.step(PageStep::First); }, [&] { none.pages.click_place(1); },
             [&] { none.pages.zoom(ZoomStep::In); }, [&] { none.pages.zoom_default(); }})
        command();
    EXPECT_EQ(none.messages(), QStringList(4, QStringLiteral("没有添加照片文件！")));

    Pages f(3);
    // With photos but none selected, both zoom commands are refused.
    f.pages.zoom(ZoomStep::Out);
    f.pages.zoom_default();
    EXPECT_EQ(f.messages(), QStringList(2, QStringLiteral("没有选中照片文件！")));
    f.pages.tell_how_to_preview();
    EXPECT_EQ(f.messages().last(), "双击照片预览效果！");
}

TEST(LargePhoto, ZoomingOutStepsByATenthOfThePreviewThenRestoresTheDefault) {
    Pages f(1);
    f.pages.photos_added();
    f.pages.click_place(1);
    QList<int> widths;
    // Steps out until the first refusal message appears.
    while (f.ui.messages.empty()) {
        widths << f.state.Width_01;
        f.pages.zoom(ZoomStep::Out);
    }
    // Each step takes a tenth of the 800 preview width, 80; the step after 74 is refused instead
    // of taken, and the default size comes back.
    EXPECT_EQ(widths, (QList<int>{794, 714, 634, 554, 474, 394, 314, 234, 154, 74}));
    EXPECT_EQ(f.messages(), QStringList{"不能再缩小了,点[确定]按钮，照片大小恢复到默认大小！"});
    EXPECT_EQ(QSize(f.state.Width_01, f.state.Height_01), QSize(794, 444));
    // At 794 wide a 4:3 photo is 595 high, placed at (800 - 794) / 2 = 3 across and (450 - 595) /
    // 2, rounded to -72, down.
    EXPECT_EQ(f.view.large, QRect(3, -72, 794, 595)) << "shown again at the default size";

    // One step in adds 80: 794 becomes 874.
    f.pages.zoom(ZoomStep::In);
    EXPECT_EQ(QSize(f.state.Width_01, f.state.Height_01), QSize(874, 491));
    EXPECT_EQ(f.view.large.size(), QSize(874, 655));
}

TEST(LargePhoto, GrowingStopsAtFiveTimesThePreviewWidth) {
    QSize size(794, 444);
    QString message;
    int steps = 0;
    // The step cap ends the loop should no refusal ever come.
    while (message.isEmpty() && steps < 100) {
        const Zoom zoom = zoom_large_photo(ZoomStep::In, size, QSize(800, 450));
        message = zoom.message;
        size = zoom.size;
        ++steps;
    }
    EXPECT_EQ(message, "不能再放大了！");
    // 794 plus 40 steps of 80 is 3994; one more would give 4074, over 5 x 800 = 4000.
    EXPECT_EQ(size.width(), 3994);
}

TEST(LargePhoto, SizeAndPlaceFollowTheDisplaySettings) {
    const QSize preview(800, 450);
    // Fitted shows the photo within the preview less 6 pixels each way: 4000 x 3000 becomes 592 x
    // 444 at ((800 - 592) / 2, 3) = (104, 3). A smaller wanted size of 154 x 86 gives 10 x 80,
    // still placed at (395, 185) in the 800 x 450 preview.
    struct Case {
        QSize photo;
        LandscapeDisplay landscape;
        QSize wanted;
        QRect shown;
    } cases[] = {
        {{4000, 3000}, LandscapeDisplay::FullWidth, preview, {0, -75, 800, 600}},  // may be taller than the area
        {{4000, 3000}, LandscapeDisplay::Fitted, preview, {104, 3, 592, 444}},
        {{4000, 1000}, LandscapeDisplay::Fitted, preview, {3, 126, 794, 198}},
        {{3000, 4000}, LandscapeDisplay::FullWidth, preview, {234, 3, 333, 444}}, // portrait: always fitted
        {{1000, 8000}, LandscapeDisplay::Fitted, {154, 86}, {395, 185, 10, 80}},
        // A square photo is shown like a landscape one.
        {{2000, 2000}, LandscapeDisplay::FullWidth, preview, {0, -175, 800, 800}},
        {{2000, 2000}, LandscapeDisplay::Fitted, preview, {178, 3, 444, 444}},
    };
    for (const Case& c : cases) {
        PhotoEntry p = photo(0, c.photo.width(), c.photo.height());
        // In every case listed, the rectangle's centre is the preview's centre, (400, 225), give
        // or take rounding.
        EXPECT_EQ(large_photo_rect(p, c.wanted, preview, c.landscape), c.shown)
            << c.photo.width() << "x" << c.photo.height() << " in " << c.wanted.width() << "x" << c.wanted.height();
    }
}

TEST(LargePhoto, TheSettingsWindowsLandscapeChoiceDecidesHowItShows) {
    Pages f(1);
    f.pages.photos_added();
    // Choice 0 of the landscape group gives the fitted display, the same 592 x 444 rectangle as
    // the Fitted case of 4000 x 3000.
    f.settings.select(SettingsGroup::LandscapeDisplay, 0); // "横照片适中显示效果"
    f.pages.click_place(1);
    EXPECT_EQ(f.view.large, QRect(104, 3, 592, 444));
}

TEST(LargePhoto, ADragKeepsTheGrabbedPointUnderThePointer) {
    Pages f(1);
    f.pages.photos_added();
    // A drag before any large photo is shown, with no button pressed, has nothing to move.
    f.pages.drag_large_photo({300, 300});
    f.pages.click_place(1);
    const QRect before = f.view.large;
    f.pages.drag_large_photo({300, 300});
    EXPECT_EQ(f.view.large, before) << "no button pressed: nothing moves";

    const QPoint grabbed(120, 80);
    // The press records the grab point and switches the drag state to pressed.
    f.pages.press_large_photo(grabbed);
    EXPECT_EQ(to_text(f.state.tuodong_kaiguan), "anxia");
    for (const QPoint pointer : {QPoint(400, 200), QPoint(10, 440), QPoint(-50, -20)}) {
        f.pages.drag_large_photo(pointer);
        // The grabbed point stays under the pointer even when the photo's corner moves above and
        // left of the area.
        EXPECT_EQ(f.view.large.topLeft() + grabbed, pointer);
    }
    f.pages.release_large_photo();
    EXPECT_EQ(to_text(f.state.tuodong_kaiguan), "songkai");
    // After release, drags are ignored and the last position stays.
    f.pages.drag_large_photo({0, 0});
    EXPECT_EQ(f.view.large.topLeft() + grabbed, QPoint(-50, -20));
}

TEST(PhotoSelection, FollowsItsPhotoWhenAnotherIsDeleted) {
    struct Case {
        std::optional<int> hangshu;
        int page, deleted, count;
        std::optional<int> hangshu_after;
        int page_after;
    } cases[] = {
        {5, 0, 2, 9, 4, 0},          // an earlier photo went: the same photo, one row up
        {5, 0, 7, 9, 5, 0},          // a later one: unchanged
        {5, 0, 5, 9, {}, 0},         // the photo itself: none shown
        {9, 1, 9, 9, {}, 0},         // the only photo of the last page: that page is gone
        {{}, 3, 0, 30, {}, 3},
        {0, 0, 0, 0, {}, 0},         // nothing left
    };
    for (const Case& c : cases) {
        // Deleting an earlier row moves the selected row up by one, deleting the selected row
        // clears it, and losing the last page's only photo moves back a page.
        const PhotoSelection after = selection_after_deletion({c.hangshu, c.page}, c.deleted, c.count);
        EXPECT_EQ(after.hangshu, c.hangshu_after) << c.deleted;
        EXPECT_EQ(after.page, c.page_after) << c.deleted;
    }
}

TEST(PhotoPages, DeletingRepairsTheSelectionAndDeletingAllEmptiesEveryPlace) {
    Pages f(10);
    f.pages.photos_added();
    f.pages.step(PageStep::Next);
    f.pages.click_place(1);
    ASSERT_EQ(f.state.hangshu, 9);

    // The album is shortened before photo_deleted is called, so the pages read the new list.
    f.album.photos.erase(f.album.photos.begin() + 9);
    f.pages.photo_deleted(9);
    // Row 9 was page 1's only photo.
    EXPECT_EQ(f.state.fangye_hao, 0) << "page 1 is gone";
    EXPECT_FALSE(f.state.hangshu);
    EXPECT_TRUE(f.view.idle);
    EXPECT_EQ(f.view.places_with_photos(), 9);

    f.pages.click_place(4);
    f.album.photos.erase(f.album.photos.begin());
    f.pages.photo_deleted(0);
    // Place 4 held row 3; removing row 0 moves it to row 2, and it stays shown large.
    EXPECT_EQ(f.state.hangshu, 2) << "the photo shown large keeps its place";
    EXPECT_FALSE(f.view.idle);
    EXPECT_EQ(f.view.names[0], "p1");
    // Eight photos are left, p1 to p8, all on page 0.
    EXPECT_EQ(f.view.places_with_photos(), 8);

    f.album.photos.clear();
    f.pages.all_deleted();
    EXPECT_EQ(f.view.places_with_photos(), 0);
    // Clearing empties both the name and the picture of every place.
    EXPECT_EQ(std::count(f.view.pictures.begin(), f.view.pictures.end(), true), 0);
    EXPECT_EQ(f.state.fangye_hao, 0);
    EXPECT_FALSE(f.state.hangshu);
    EXPECT_TRUE(f.view.idle);
}

// Place pictures painted in a colour of their own per photo, made on one worker that holds
// the first one until released.
struct GatedPages {
    Album album;
    AppState state;
    SystemSettings settings;
    ScriptedUi ui;
    RecordingView view;
    ThumbnailService thumbnails;
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    QStringList asked;
    // No worker-window callback is given; these tests load with Wait::No.
    PhotoPages pages{{album, state, settings, ui, view, thumbnails, {}},
                     [this](const PictureJob& job) {
                         std::unique_lock lock(mutex);
                         asked << job.path;
                         // Each maker blocks here until release, so the first picture stays in
                         // progress while the test changes the pages.
                         opened.wait(lock, [&] { return open; });
                         QImage picture(job.size + QSize(6, 6), QImage::Format_RGB32);
                         // mid(9) drops "/photos/p", leaving the row before the dot; the hue is
                         // row x 40 mod 360, so p1 is painted at hue 40.
                         picture.fill(QColor::fromHsv(job.path.mid(9).section('.', 0, 0).toInt() * 40 % 360, 255, 255));
                         return picture;
                     },
                     1};

    explicit GatedPages(int count) {
        for (int row = 0; row < count; ++row)
            album.photos.push_back(photo(row));
    }
    QStringList seen() {
        std::lock_guard lock(mutex);
        return asked;
    }
    // open is set under the lock and the waiters are woken after it, so a woken maker finds it
    // true.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    static QColor colour_of(int row) { return QColor::fromHsv(row * 40 % 360, 255, 255).toRgb(); }
};

TEST(PhotoPages, PicturesBeingMadeWhenAPhotoIsDeletedNeverPaint) {
    GatedPages f(12);
    f.pages.load_page(PhotoPages::Wait::No);
    // With the only maker blocked on p0, nothing else has been asked for yet.
    ASSERT_TRUE(test::wait_until([&] { return f.seen() == QStringList{"/photos/p0.jpg"}; }));

    f.album.photos.erase(f.album.photos.begin());
    f.pages.photo_deleted(0); // place 1 now shows p1
    f.release();
    // Waits until every place has its picture, so the colours checked below are final.
    ASSERT_TRUE(test::wait_until([&] { return f.pages.pictures_missing() == 0; }));
    EXPECT_EQ(f.view.names[0], "p1");
    EXPECT_EQ(f.view.colours[0], GatedPages::colour_of(1)) << "p0's picture, made for the old page, was dropped";
    // p0 was not asked for again once its row was gone.
    EXPECT_EQ(f.seen().count("/photos/p0.jpg"), 1);
}

TEST(PhotoPages, ASizeModeSwitchDropsPicturesBeingMadeAndAsksForThemAgain) {
    GatedPages f(12);
    f.pages.load_page(PhotoPages::Wait::No);
    ASSERT_TRUE(test::wait_until([&] { return !f.seen().isEmpty(); }));
    // A size mode switch returns the large view to idle and drops pictures still being made.
    f.pages.window_mode_changed();
    EXPECT_TRUE(f.view.idle);
    f.release();
    ASSERT_TRUE(test::wait_until([&] { return f.pages.pictures_missing() == 0; }));
    EXPECT_EQ(f.seen().count("/photos/p0.jpg"), 2) << "made again in the new generation";
    // Each place ends with the colour of its own row, made after the switch.
    for (int place = 1; place <= 9; ++place)
        EXPECT_EQ(f.view.colours[std::size_t(place - 1)], GatedPages::colour_of(place - 1)) << place;
}

} // namespace
} // namespace velmora
