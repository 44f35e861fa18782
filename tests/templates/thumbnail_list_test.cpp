// Pictures made on worker threads: the prefetcher's generations and bounded hand-off, and the
// thumbnail list that asks only for what is in view first.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "support/test_support.h"

#include "templates/picture_prefetcher.h"
#include "templates/thumbnail_list_model.h"

namespace velmora {
namespace {

// A render that records what it was asked for and holds its first job until opened.
struct GatedRender {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    QStringList asked;

    // Every call records its key and then waits under the lock until release(). wait drops the
    // lock while blocked, so seen() can read from the test thread. Once the gate is open, later
    // calls pass straight through.
    PicturePrefetcher::Render render() {
        return [this](const PictureJob& job) {
            std::unique_lock lock(mutex);
            asked << job.key;
            opened.wait(lock, [&] { return open; });
            // expandedTo keeps a zero-sized job from giving a null picture.
            QImage picture(job.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            picture.fill(Qt::green);
            return picture;
        };
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    QStringList seen() {
        std::lock_guard lock(mutex);
        return asked;
    }
};

// Each key serves as both key and path, with a 10 x 10 size.
std::vector<PictureJob> jobs(const QStringList& keys) {
    std::vector<PictureJob> list;
    for (const QString& key : keys)
        list.push_back({key, key, QSize(10, 10)});
    return list;
}

TEST(PicturePrefetcher, PicturesOfACancelledGenerationNeverArrive) {
    GatedRender gate;
    // With one worker, a is taken at once while b and c stay queued.
    PicturePrefetcher prefetcher(gate.render(), 1);
    QStringList arrived;
    QObject::connect(&prefetcher, &PicturePrefetcher::picture_ready,
                     [&](const QString& key, const QImage&) { arrived << key; });
    prefetcher.want(jobs({"a", "b", "c"}));
    ASSERT_TRUE(test::wait_until([&] { return gate.seen() == QStringList{"a"}; }));
    EXPECT_EQ(prefetcher.queued(), (std::vector<QString>{"b", "c"}));

    // cancel empties the queue while a is still blocked in the render.
    prefetcher.cancel();
    EXPECT_TRUE(prefetcher.queued().empty());
    prefetcher.want(jobs({"a", "d"}));
    // The old a finishes after the cancel and is discarded. The new list asks for a again, so the
    // render sees a twice.
    gate.release();
    ASSERT_TRUE(test::wait_until([&] { return arrived.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived, (QStringList{"a", "d"})) << "\"a\" of the old generation is dropped and made again";
    EXPECT_EQ(gate.seen(), (QStringList{"a", "a", "d"}));
}

TEST(PicturePrefetcher, WorkersWaitWhileTheInterfaceThreadTakesNothing) {
    std::atomic<int> made{0};
    PicturePrefetcher prefetcher(
        [&](const PictureJob&) {
            ++made;
            return QImage(4, 4, QImage::Format_RGB32);
        },
        1);
    int arrived = 0;
    QObject::connect(&prefetcher, &PicturePrefetcher::picture_ready, [&] { ++arrived; });
    QStringList keys;
    for (int i = 0; i < 40; ++i)
        keys << QString::number(i);
    prefetcher.want(jobs(keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // no events run meanwhile
    // Workers stop once kInFlight pictures are waiting for delivery; the +1 allows for one made
    // picture still held while waiting to hand off.
    EXPECT_LE(made.load(), PicturePrefetcher::kInFlight + 1);
    // Pictures reach the connected slot only when this thread processes events, so none arrived
    // during the sleep.
    EXPECT_EQ(arrived, 0);
    ASSERT_TRUE(test::wait_until([&] { return arrived == 40; }));
}

// A list of `count` landscape photos whose cells are made by `gate` on one worker.
struct ListFixture {
    Album album;
    GatedRender gate;
    ThumbnailListModel model;

    // The model gets no memo, a light-grey background, the gate's render and one worker. reload
    // runs after the photos are added, so the model sees every row.
    explicit ListFixture(int count) : model(album, nullptr, QColor(238, 238, 238), gate.render(), 1) {
        for (int row = 0; row < count; ++row) {
            PhotoEntry p;
            p.name = QStringLiteral("p%1").arg(row);
            p.format = QStringLiteral(".JPG");
            p.width = 4000;
            p.height = 3000;
            p.location = QStringLiteral("/photos/p%1.JPG").arg(row);
            album.photos.push_back(p);
        }
        model.reload();
    }
    // Keys for rows first to last inclusive, in the same form as each photo's location.
    static QStringList keys(int first, int last) {
        QStringList k;
        for (int row = first; row <= last; ++row)
            k << QStringLiteral("/photos/p%1.JPG").arg(row);
        return k;
    }
};

TEST(ThumbnailList, AsksForTheRowsInViewFirstThenTheScreensAroundThem) {
    ListFixture f(100);
    EXPECT_EQ(f.model.rowCount(), 100);
    EXPECT_EQ(f.model.data(f.model.index(3)).toString(), "p3.JPG");
    EXPECT_EQ(f.model.data(f.model.index(3), ThumbnailListModel::PathRole).toString(), "/photos/p3.JPG");
    EXPECT_TRUE(f.gate.seen().isEmpty()) << "nothing is made before rows are shown";

    // Ten rows in view make a screen of ten rows.
    f.model.show_rows(20, 29);
    ASSERT_TRUE(test::wait_until([&] { return !f.gate.seen().isEmpty(); }));
    EXPECT_EQ(f.gate.seen(), f.keys(20, 20));
    const std::vector<QString> queued = f.model.prefetcher().queued();
    // The visible rows come first. Then screens alternate after and before the view: 30–39, 10–19,
    // 40–49, 0–9, 50–59.
    const QStringList expected = f.keys(21, 29) + f.keys(30, 39) + f.keys(10, 19) + f.keys(40, 49) + f.keys(0, 9) +
                                 f.keys(50, 59);
    EXPECT_EQ(QStringList(queued.begin(), queued.end()), expected) << "three screens on each side, nearest first";
    const QVariant empty_cell = f.model.data(f.model.index(20), Qt::DecorationRole);
    EXPECT_EQ(empty_cell.value<QPixmap>().size(), QSize(125, 80)) << "an empty frame until the picture comes";

    f.gate.release();
    ASSERT_TRUE(test::wait_until([&] { return f.model.rows_ready(20, 29); }));
    const QImage cell = f.model.data(f.model.index(20), Qt::DecorationRole).value<QPixmap>().toImage();
    // The 72-pixel height limits the 4:3 picture: 72 × 4 / 3 = 96, which fits within 117.
    EXPECT_EQ(cell.size(), QSize(96, 72)) << "a 4:3 photo fitted into 117 x 72";
    EXPECT_EQ(QColor(cell.pixel(48, 36)), QColor(Qt::green));
    ASSERT_TRUE(test::wait_until([&] { return f.model.prefetcher().queued().empty(); }));
    // Row 60 lies past 59, the end of the third screen after the view.
    EXPECT_FALSE(f.model.rows_ready(60, 60)) << "rows four screens away are not made";
}

TEST(ThumbnailList, ACellFramesThePhotoInTheMiddleOf125By80) {
    const QColor background(238, 238, 238);
    const QImage cell =
        ThumbnailListModel::cell_picture(nullptr, ThumbnailService{}, {"k", "/no/such/photo.jpg", QSize(96, 72)}, background);
    EXPECT_EQ(cell.size(), QSize(125, 80));
    EXPECT_EQ(cell.format(), QImage::Format_RGB888) << "24-bit colour";
    EXPECT_EQ(QColor(cell.pixel(10, 40)), background);
    EXPECT_EQ(QColor(cell.pixel(11, 40)), QColor(Qt::white)) << "the frame starts (125 - 102) / 2 in";
    // The white frame spans columns 11 to 112, which is 102 columns, leaving 12 background columns
    // on the right.
    EXPECT_EQ(QColor(cell.pixel(112, 40)), QColor(Qt::white));
    EXPECT_EQ(QColor(cell.pixel(113, 40)), background);
}

TEST(ThumbnailList, ClearingOrReloadingDropsThePicturesStillBeingMade) {
    ListFixture f(50);
    f.model.show_rows(0, 9);
    ASSERT_TRUE(test::wait_until([&] { return !f.gate.seen().isEmpty(); }));
    // clear empties the queue while row 0 is still blocked in the render.
    f.model.clear(); // all photos deleted
    EXPECT_EQ(f.model.rowCount(), 0);
    EXPECT_TRUE(f.model.prefetcher().queued().empty());
    f.gate.release();
    QElapsedTimer clock;
    clock.start();
    // Events run for about 200 ms, so a late delivery of row 0 would show up.
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(f.model.pictures_held(), 0) << "the picture of row 0 was made for a list that is gone";
    // Only row 0 was ever rendered; the queued rows were dropped.
    EXPECT_EQ(f.gate.seen().size(), 1);

    // After reload, with the gate now open, the rows are made again.
    f.model.reload();
    f.model.show_rows(0, 9);
    ASSERT_TRUE(test::wait_until([&] { return f.model.rows_ready(0, 9); }));
}

} // namespace
} // namespace velmora
