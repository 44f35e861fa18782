// The small picture kept from the check of each added photo: the pages and the list show it
// without decoding the file again, and it never outlives its photo or its file.
#include <array>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/scripted_ui.h"
#include "core/system_settings.h"
#include "support/test_support.h"
#include "templates/photo_fixtures.h"
#include "templates/photo_list.h"
#include "templates/photo_pages.h"
#include "templates/thumbnail_list_model.h"
#include "templates/thumbnail_memo.h"

namespace velmora {
namespace {

using test::kBottomRight;
using test::kTopLeft;
using test::near;

// Keeps the latest picture for each of the nine places, stored at index place − 1. The large-photo
// and idle calls are ignored.
struct PlacePictures : PhotoPagesView {
    std::array<QImage, 9> pictures;
    void show_place(int place, const QPixmap& picture, const QString&, const QString&) override {
        pictures[std::size_t(place - 1)] = picture.toImage();
    }
    void show_place_picture(int place, const QPixmap& picture) override {
        pictures[std::size_t(place - 1)] = picture.toImage();
    }
    void show_large_photo(const QPixmap&, QPoint) override {}
    void move_large_photo(QPoint) override {}
    void show_idle_photo() override {}
};

// Photos added through the photo list, which fills the memo.
struct MemoAlbum {
    test::TempFolder folder;
    Album album;
    AppState state;
    ScriptedUi ui;
    NoAutoTextEffects effects;
    ThumbnailMemo memo;
    // The list is given the memo, so each photo appended through it leaves its small picture
    // there.
    PhotoList list{album, state, ui, [](int) { return 0; }, effects, &memo};

    QString write_photo(const QString& name, const QImage& picture) {
        return folder.write(name, test::jpeg_with(picture));
    }
    // The first place's picture of page 0, shown by pages that read `memo` (or none).
    QImage first_place(const ThumbnailMemo* pages_memo) {
        // Built fresh on each call, so nothing carries over between a call with the memo and one
        // without.
        SystemSettings settings;
        PlacePictures view;
        const ThumbnailService thumbnails;
        PhotoPages pages({album, state, settings, ui, view, thumbnails, {}, pages_memo}, {}, 1);
        // Loads page 0; place 1 of the view then holds its first picture.
        pages.load_page(PhotoPages::Wait::InWorkerWindow);
        return view.pictures[0];
    }
};

// The file's bytes made unreadable while its size and modification time stay as they were:
// whatever still shows the photo did not read the file.
void spoil_keeping_stamp(const QString& path) {
    const QFileInfo before(path);
    const QDateTime modified = before.lastModified();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Overwrites the file with as many 'x' bytes as it had, which keeps its size.
    file.write(QByteArray(before.size(), 'x'));
    file.close();
    // Reopened to restore the old modification time that the write changed; setFileTime works only
    // on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(ThumbnailMemo, PagesAndListShowAnAddedPhotoWithoutReadingItsFileAgain) {
    MemoAlbum a;
    const QString path = a.write_photo("quadrants.jpg", test::quadrant_picture(800, 600));
    ASSERT_EQ(a.list.append_files({path}).added, 1);
    ASSERT_EQ(a.memo.count(), 1);
    // From here the file no longer decodes, but its size and time still match what the memo saw.
    spoil_keeping_stamp(path);

    const QImage place = a.first_place(&a.memo);
    ASSERT_FALSE(place.isNull());
    // The top-left and bottom-right quadrant colours show the memo's picture.
    EXPECT_TRUE(near(place.pixelColor(3 + 5, 3 + 5), kTopLeft));
    EXPECT_TRUE(near(place.pixelColor(place.width() - 3 - 6, place.height() - 3 - 6), kBottomRight));
    EXPECT_FALSE(near(a.first_place(nullptr).pixelColor(8, 8), kTopLeft)) << "the file itself no longer decodes";

    // No render function is given, so only the memo can supply the cell.
    ThumbnailListModel model(a.album, &a.memo, QColor(238, 238, 238), {}, 1);
    model.reload();
    model.show_rows(0, 0);
    EXPECT_TRUE(model.rows_ready(0, 0)) << "made from the memo at once, no worker asked";
    const QImage cell = model.data(model.index(0), Qt::DecorationRole).value<QPixmap>().toImage();
    EXPECT_TRUE(near(cell.pixelColor(cell.width() / 2 - 10, cell.height() / 2 - 10), kTopLeft));

    EXPECT_FALSE(a.memo.picture(a.album.photos[0].location, QSize(794, 596)))
        << "the large photo is never made from the small memo";
}

TEST(ThumbnailMemo, AReplacedFileIsDecodedAfresh) {
    MemoAlbum a;
    const QString path = a.write_photo("photo.jpg", test::quadrant_picture(800, 600));
    ASSERT_EQ(a.list.append_files({path}).added, 1);
    QImage blue(800, 600, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Rewrites the same file in blue.
    a.write_photo("photo.jpg", blue);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moved 5 seconds later so the stamp differs, even if the rewrite fell within the same second
    // as the first write.
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    file.close();

    // Because the stamp changed, the pages decode the new file instead of showing the memo.
    EXPECT_TRUE(near(a.first_place(&a.memo).pixelColor(8, 8), Qt::blue));
}

TEST(ThumbnailMemo, ACorruptPhotoLeavesNoMemo) {
    MemoAlbum a;
    const QByteArray jpeg = test::jpeg_with(test::quadrant_picture(800, 600));
    // Half a valid JPEG and 5000 bytes of 'x': neither one is added.
    const QString cut = a.folder.write("cut.jpg", jpeg.left(jpeg.size() / 2));
    const QString garbage = a.folder.write("garbage.jpg", QByteArray(5000, 'x'));
    EXPECT_EQ(a.list.append_files({cut, garbage}).added, 0);
    EXPECT_EQ(a.memo.count(), 0);
    EXPECT_EQ(a.memo.bytes(), 0);
}

TEST(ThumbnailMemo, DeletionForgetsAFileOnceNoPhotoShowsIt) {
    MemoAlbum a;
    const QString twice = a.write_photo("twice.jpg", test::quadrant_picture(400, 300));
    const QString once = a.write_photo("once.jpg", test::quadrant_picture(300, 400));
    // The same file appended twice gives three photos but only two memo entries, one per file.
    ASSERT_EQ(a.list.append_files({twice, once, twice}).added, 3);
    ASSERT_EQ(a.memo.count(), 2);
    // Answers yes to the deletion confirmations.
    a.ui.default_confirm = true;
    const QString twice_location = a.album.photos[0].location;
    const QSize small(40, 30);

    // The rows become [once, twice], so the memo keeps twice for the remaining row.
    ASSERT_TRUE(a.list.delete_photo(0));
    EXPECT_TRUE(a.memo.picture(twice_location, small)) << "row 1 still shows the file";
    // Deleting the last photo of twice forgets that file, and once remains.
    ASSERT_TRUE(a.list.delete_photo(1));
    EXPECT_FALSE(a.memo.picture(twice_location, small));
    EXPECT_EQ(a.memo.count(), 1);

    // Deleting all leaves an empty memo holding no bytes.
    ASSERT_TRUE(a.list.delete_all());
    EXPECT_EQ(a.memo.count(), 0);
    EXPECT_EQ(a.memo.bytes(), 0);
}

} // namespace
} // namespace velmora
