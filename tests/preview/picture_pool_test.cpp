/*
 * Tests a pool that hands out QImages and takes back a picture's pixel buffer as a spare once its
 * last copy is released, even when that release happens on another thread. Spares are capped by
 * the constructor's limit, and pictures stay usable after their pool is destroyed.
 */
#include "preview/picture_pool.h"

#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

TEST(PicturePool, ReusesThePixelsOfAPictureOnlyOnceEveryCopyIsGone) {
    PicturePool pool(1);
    QImage first = pool.take({64, 32}, QImage::Format_RGB32);
    const uchar* pixels = first.constBits();
    first.fill(Qt::red);
    QImage copy = first;
    // `copy` still shares the pixels, so dropping the original must not return them to the pool.
    first = QImage();
    const QImage second = pool.take({64, 32}, QImage::Format_RGB32);
    EXPECT_NE(second.constBits(), pixels);          // the copy still holds them
    EXPECT_EQ(copy.pixel(63, 31), QColor(Qt::red).rgb());
    copy = QImage();
    // With every copy gone, the buffer is back as the one spare.
    EXPECT_EQ(pool.spare_count(), 1);
    EXPECT_EQ(pool.take({64, 32}, QImage::Format_RGB32).constBits(), pixels);
}

TEST(PicturePool, WritingIntoAPictureDoesNotCopyIt) {
    PicturePool pool;
    QImage picture = pool.take({16, 16}, QImage::Format_ARGB32_Premultiplied);
    const uchar* pixels = picture.constBits();
    picture.fill(Qt::transparent);
    // Both formats take 4 bytes a pixel, so the buffer stays in place: 16 × 4 = 64 bytes a line.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.bits(), pixels);
    EXPECT_EQ(picture.bytesPerLine(), 64);
}

TEST(PicturePool, KeepsNoMoreSparesThanItsLimitAndNoneOfAnotherSize) {
    PicturePool pool(2);
    {
        std::vector<QImage> pictures;
        for (int i = 0; i < 4; ++i)
            pictures.push_back(pool.take({32, 32}, QImage::Format_RGB32));
    }
    // Four pictures came back at once, but the limit of 2 keeps only two.
    EXPECT_EQ(pool.spare_count(), 2);
    QImage larger = pool.take({48, 32}, QImage::Format_RGB32);
    // Taking another size leaves no spares of the old size.
    EXPECT_EQ(pool.spare_count(), 0);
    EXPECT_EQ(larger.size(), QSize(48, 32));
}

TEST(PicturePool, PicturesOutliveThePoolAndMayBeDroppedOnAnotherThread) {
    QImage picture;
    {
        PicturePool pool;
        picture = pool.take({8, 8}, QImage::Format_RGB32);
        picture.fill(Qt::blue);
    }
    EXPECT_EQ(picture.pixel(7, 7), QColor(Qt::blue).rgb());

    PicturePool pool(4);
    QImage shared = pool.take({8, 8}, QImage::Format_RGB32);
    const uchar* pixels = shared.constBits();
    // The last reference is dropped on another thread, yet its pixels still come back to the pool.
    std::thread([moved = std::move(shared)]() mutable { moved = QImage(); }).join();
    EXPECT_EQ(pool.take({8, 8}, QImage::Format_RGB32).constBits(), pixels);
}

} // namespace
} // namespace velmora
