/*
 * Checks the velmora-make frames command, which writes PNG pictures of the album at chosen times.
 * Those pictures must match, within a small mean colour difference, the frames that make encodes
 * from the same arguments. It also checks that a time past the end, a missing --at and an
 * unreadable time are refused and leave no file behind.
 */
#include <cmath>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "batch/decoded_frames.h"
#include "batch/tool_run.h"
#include "core/jpeg_writer.h"
#include "media/sine_song.h"
#include "preview/sample_photo.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using test::ToolRun;

// The frames of `path` at `wanted` (ascending), decoded and scaled to `size`.
std::vector<QImage> decoded_at(const QString& path, const std::vector<int>& wanted, QSize size) {
    // Unlike decoded_frames this does not throw when frames are missing, so callers check the size
    // of the result.
    test::VideoFrames frames(path, size);
    std::vector<QImage> out;
    QImage picture;
    for (int n = 0; out.size() < wanted.size() && frames.next(picture); ++n)
        if (n == wanted[out.size()])
            out.push_back(picture);
    return out;
}

// Two painted photos, a song and its lyric file in a copy of the shipped data.
class FramesCommand : public ::testing::Test {
protected:
    test::TempFolder dir;
    QString data = dir.file("smxcwjj");
    QString photos = dir.file("photos");
    QString song = dir.file("song.mp3");
    // The lyric file holds two timed lines, at 00:01 and 00:03.
    QString lyrics = dir.write("song.lrc", "[00:01.00]第一行\n[00:03.00]第二行\n");

    void SetUp() override {
        test::copy_tree(VELMORA_DATA_ROOT, data);
        QDir().mkpath(photos);
        save_jpeg(paint_sample_photo(QSize(480, 320), 3), photos + "/a.jpg");
        save_jpeg(paint_sample_photo(QSize(320, 480), 4), photos + "/b.jpg");
        // The song is 8 seconds long, which bounds the album's length.
        test::write_sine_mp3(song, 8.0);
    }

    QString folder(const QString& name) const {
        QDir().mkpath(dir.file(name));
        return dir.file(name);
    }

    // Both commands take the same inputs and seed, so the frames command and make plan the same
    // album.
    QStringList album(const QString& out) const {
        return {"--data-root", data, "--seed", "5", "--music", song, "--lyrics", lyrics, "--type", "MP4",
                "--size", "640x360", "--quality", "biaoqing", "--out", out, photos};
    }
};

TEST_F(FramesCommand, WritesTheFramesMakeEncodesAtTheChosenTimes) {
    const QString pictures = folder("frames");
    // --at may be repeated and may hold a comma list; the times 1.2, 2.2 and 9 seconds are
    // expected as frames 30, 55 and 225, each time multiplied by 25.
    const ToolRun frames = test::run_velmora_make(QStringList{"frames", "--at", "1.2,2.2", "--at", "9"} + album(pictures));
    ASSERT_EQ(frames.exit_code, 0) << frames.error.toStdString();
    const QStringList paths = QString::fromUtf8(frames.out).trimmed().split('\n');
    const std::vector<int> wanted{30, 55, 225};
    ASSERT_EQ(paths.size(), 3);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_EQ(paths[int(i)], QDir(pictures).filePath(QStringLiteral("frame_%1.png").arg(wanted[i], 6, 10, QChar('0'))));

    const QString out = folder("album");
    const ToolRun make = test::run_velmora_make(QStringList{"make"} + album(out));
    ASSERT_EQ(make.exit_code, 0) << make.error.toStdString();
    // The album is encoded at 640 x 360 while the written pictures are at the 800 x 450 render
    // size, so the decoded frames are scaled up to that size before being compared.
    const std::vector<QImage> made = decoded_at(QString::fromUtf8(make.out).trimmed(), wanted, QSize(800, 450));
    ASSERT_EQ(made.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const QImage written(paths[int(i)]);
        ASSERT_EQ(written.size(), QSize(800, 450)) << "the render size of standard quality";
        // A mean below 5 per channel allows for encoding and scaling loss.
        EXPECT_LT(test::mean_channel_difference(written, made[i]), 5.0) << "frame " << wanted[i];
    }
    // Comparing frame 30's picture with the decoded frame 225 shows that the threshold of 5 above
    // is not met by any two frames.
    EXPECT_GT(test::mean_channel_difference(QImage(paths[0]), made[2]), 10.0) << "the probe tells frames apart";
}

TEST_F(FramesCommand, RefusesTimesPastTheEndOrMissingAndWritesNothing) {
    const QString pictures = folder("frames");
    const ToolRun late = test::run_velmora_make(QStringList{"frames", "--at", "2", "--at", "3600"} + album(pictures));
    EXPECT_EQ(late.exit_code, 1);
    EXPECT_TRUE(late.error.contains("past the album's end")) << late.error.toStdString();
    const ToolRun none = test::run_velmora_make(QStringList{"frames"} + album(pictures));
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_TRUE(none.error.contains("--at SECONDS is required")) << none.error.toStdString();
    const ToolRun bad = test::run_velmora_make(QStringList{"frames", "--at", "soon"} + album(pictures));
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(bad.error.contains("--at needs a time")) << bad.error.toStdString();
    EXPECT_TRUE(QDir(pictures).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace velmora
