/*
 * Runs the velmora-make make command as a child process and checks the albums it writes: the
 * codec, size, frame rate and frame count of each output type, chosen decoded frames, lyric
 * captions across two songs, a silent album, and refusals of bad arguments, control characters and
 * existing output. One copy of the shipped data, two photos and a 3-second song are made once for
 * the whole suite and shared by every test. Each test writes into its own folder under out.
 */
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QProcess>
#include <gtest/gtest.h>

#include "batch/decoded_frames.h"
#include "preview/sample_photo.h"
#include "core/jpeg_writer.h"
#include "media/sine_song.h"
#include "production/output_probe.h"
#include "support/test_support.h"
#include "templates/lottie_template_fixture.h"

namespace velmora {
namespace {

// exit_code stays -1 when the process does not exit normally; out holds standard output trimmed,
// error holds standard error as is.
struct MakeRun {
    int exit_code = -1;
    QString out;
    QString error;
};

// Near-black, with room for encoding noise.
bool is_dark(QColor c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }

// A copy of the shipped data, two painted photos and a 3-second song, shared by the suite.
class MakeCommand : public ::testing::Test {
protected:
    // Static so SetUpTestSuite builds the shared files once; TearDownTestSuite deletes it.
    static inline test::TempFolder* dir = nullptr;
    static QString data() { return dir->file("smxcwjj"); }
    static QString photos() { return dir->file("photos"); }
    static QString song() { return dir->file("song.mp3"); }

    static void SetUpTestSuite() {
        dir = new test::TempFolder;
        test::copy_tree(VELMORA_DATA_ROOT, data());
        QDir().mkpath(photos());
        save_jpeg(paint_sample_photo(QSize(480, 320), 3), photos() + "/a.jpg");
        save_jpeg(paint_sample_photo(QSize(320, 480), 4), photos() + "/b.JPG");
        test::write_sine_mp3(song(), 3.0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // Each test passes its own name, so each writes into a new folder.
    QString out(const QString& name) const {
        const QString folder = dir->file("out/" + name);
        QDir().mkpath(folder);
        return folder;
    }

    static MakeRun make(QStringList arguments) {
        // The command and the data root go first, so each test passes only its own options.
        arguments = QStringList{"make", "--data-root", data()} + arguments;
        QProcess process;
        process.start(QStringLiteral(VELMORA_BIN_DIR) + "/velmora-make", arguments);
        process.waitForFinished(300000);
        MakeRun r;
        r.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Trimming drops the line end after the printed album path, so out can be compared with a
        // path.
        r.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        r.error = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
};

struct TypeCase {
    const char* type;
    const char* size;
    const char* extension;
    const char* codec;
};

// Three seconds of music sync: a black first frame, then the closing movie.
TEST_F(MakeCommand, EveryTypeMakesAPlayableAlbumAtItsSizeWithSound) {
    // Every type is made at 320 x 176 and paired with the file extension and the video codec the
    // probe must report.
    const std::vector<TypeCase> cases = {
        {"VCD", "320x176", ".mpg", "mpeg1video"}, {"SVCD", "320x176", ".mpg", "mpeg2video"},
        {"DVD", "320x176", ".mpg", "mpeg2video"}, {"MOV", "320x176", ".mov", "h264"},
        {"AVI", "320x176", ".avi", "mpeg4"},      {"MP4", "320x176", ".mp4", "h264"},
        {"WMV", "320x176", ".wmv", "wmv2"},
    };
    for (const TypeCase& c : cases) {
        const QString folder = out(c.type);
        const MakeRun r = make({"--type", c.type, "--size", c.size, "--quality", "biaoqing", "--sync", "music",
                                "--music", song(), "--out", folder, photos()});
        ASSERT_EQ(r.exit_code, 0) << c.type << ": " << r.error.toStdString();
        const QString expected = folder + "/album" + c.extension;
        EXPECT_EQ(r.out, expected) << c.type;
        // The folder must hold only the album, with no leftover work files.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(expected).fileName()});
        // A 3-second song at 25 frames a second gives 75 frames, which the progress on standard
        // error must report.
        EXPECT_TRUE(r.error.contains("75/75 frames")) << c.type << ": " << r.error.toStdString();
        const test::OutputProbe probe = test::probe_output(expected);
        EXPECT_EQ(probe.video_codec, c.codec) << c.type;
        EXPECT_EQ(probe.width, 320) << c.type;
        EXPECT_EQ(probe.height, 176) << c.type;
        EXPECT_NEAR(probe.frame_rate, 25.0, 0.01) << c.type;
        EXPECT_EQ(probe.video_frames, 75) << c.type;
        EXPECT_FALSE(probe.audio_codec.isEmpty()) << c.type;
        // Frame 0 must be dark at the centre pixel (160, 88) and frame 40 must differ from it
        // there.
        const auto frames = test::decoded_frames(expected, {0, 40});
        EXPECT_TRUE(is_dark(frames[0].pixelColor(160, 88))) << c.type;
        EXPECT_FALSE(frames[1].pixelColor(160, 88) == frames[0].pixelColor(160, 88)) << c.type;
    }
}

// Template sync at the default type: the templates' frames and the closing movie's 150.
TEST_F(MakeCommand, TemplateSyncAlbumShowsTheTemplatesAndTheClosingMovie) {
    const QString folder = out("template");
    const MakeRun r = make({"--size", "320x176", "--quality", "biaoqing", "--music", song(), "--name", "家庭",
                            "--out", folder, photos() + "/a.jpg"});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    const test::OutputProbe probe = test::probe_output(folder + "/家庭.mpg");
    EXPECT_EQ(probe.video_codec, "mpeg2video");
    // Taking away the closing movie's 150 frames leaves the template frames, which must be 150,
    // 175, 200 or 225.
    const int template_frames = probe.video_frames - 150;
    EXPECT_TRUE(template_frames == 150 || template_frames == 175 || template_frames == 200 || template_frames == 225)
        << probe.video_frames;
    // The audio must last as long as the video within 0.2 seconds, though the song lasts only 3.
    EXPECT_NEAR(probe.audio_seconds, probe.video_seconds, 0.2);
    const auto frames = test::decoded_frames(folder + "/家庭.mpg", {0, template_frames / 2});
    EXPECT_TRUE(is_dark(frames[0].pixelColor(160, 88)));
    int lit = 0;
    // Eight samples along row 88, at x = 20, 60, ..., 300; at least 4 must be lit in the middle of
    // the template frames.
    for (int x = 20; x < 320; x += 40)
        lit += is_dark(frames[1].pixelColor(x, 88)) ? 0 : 1;
    EXPECT_GE(lit, 4);
}

// An album of a designer's template movie alone: the photo shows in its slot on the album's frames.
TEST_F(MakeCommand, AnAlbumOfATemplateMovieAloneShowsThePhotoInItsSlot) {
    // The slot covers the left half of the frame; the background shows on the right.
    const test::LottieJson movie = test::fixture_template_movie({{"picture_1", 960, 1080, 480, 540}}, test::fixture_marks());
    // The movie is written as JSON into a folder of its own, outside the data root.
    const QString movie_file = dir->file("mine/half.json");
    QDir().mkpath(dir->file("mine"));
    QFile file(movie_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(movie.dump()));
    file.close();
    // A flat red photo stays recognisable in the slot after encoding.
    QImage red(300, 340, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    save_jpeg(red, dir->file("mine/red.jpg"));

    const QString folder = out("own_template");
    const MakeRun r = make({"--template", movie_file, "--only-templates", "--text-effects", "none", "--size", "320x176",
                            "--quality", "biaoqing", "--type", "MP4", "--out", folder, dir->file("mine/red.jpg")});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    const test::OutputProbe probe = test::probe_output(folder + "/album.mp4");
    // The album holds only the template movie, 100 frames, then the closing movie's 150.
    EXPECT_EQ(probe.video_frames, 100 + 150) << "its 100 frames and the closing movie";
    const QImage frame = test::decoded_frames(folder + "/album.mp4", {50}).front();
    // At 320 x 176, x = 80 lies in the left half where the slot is and x = 240 in the right half.
    const QColor slot = frame.pixelColor(80, 88), background = frame.pixelColor(240, 88);
    EXPECT_GT(slot.red(), 180) << "the photo in the slot";
    EXPECT_LT(slot.green(), 70);
    EXPECT_LT(slot.blue(), 70);
    EXPECT_FALSE(background.red() > 180 && background.green() < 70) << "the background beside it";
}

// White pixels in the band where a default-placed lyric line sits on an 800 x 450 frame.
int white_in_lyric_band(const QImage& frame) {
    // The band spans rows 384 to 411 and columns 200 to 599: 28 x 400, so 11200 pixels are tested.
    int white = 0;
    for (int y = 384; y < 412; ++y)
        for (int x = 200; x < 600; ++x) {
            const QColor c = frame.pixelColor(x, y);
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
        }
    return white;
}

// Song 1 (3 s) has a lyric file whose line starts at 00:01; song 2 (2 s) has none.
TEST_F(MakeCommand, TheLyricLineShowsFromItsSecondAndGoesWhenTheNextSongHasNoLyrics) {
    const QString folder = out("lyrics");
    const QString second_song = dir->file("second.mp3");
    test::write_sine_mp3(second_song, 2.0);
    const QString lyrics = dir->write("song.lrc", "[ti:test]\n[00:01.00]甜蜜蜜\n");
    const MakeRun r = make({"--type", "MP4", "--size", "800x450", "--quality", "biaoqing", "--sync", "music",
                            "--music", song(), "--music", second_song, "--lyrics", lyrics, "--out", folder, photos()});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    // 3 + 2 seconds at 25 frames a second give 125 frames.
    EXPECT_EQ(test::probe_output(r.out).video_frames, 125);
    // Frames 20 and 24 precede second 1 (frame 25); 25, 30, 70 and 74 fall in song 1 after its
    // line starts; 75, 80 and 110 fall in song 2, which has no lyrics.
    const auto frames = test::decoded_frames(r.out, {20, 24, 25, 30, 70, 74, 75, 80, 110});
    std::vector<int> white;
    for (const QImage& frame : frames)
        white.push_back(white_in_lyric_band(frame));
    const int before = std::max(white[0], white[1]);
    for (int shown : {white[2], white[3], white[4], white[5]})
        EXPECT_GT(shown, before + 100) << ::testing::PrintToString(white);
    for (int gone : {white[6], white[7], white[8]})
        EXPECT_LT(gone, white[5] - 100) << ::testing::PrintToString(white);
}

TEST_F(MakeCommand, AnAlbumWithoutSongsIsMadeWithAWarning) {
    const QString folder = out("silent");
    const MakeRun r = make({"--size", "320x176", "--quality", "biaoqing", "--out", folder, photos()});
    ASSERT_EQ(r.exit_code, 0) << r.error.toStdString();
    // The warning must appear exactly once.
    EXPECT_EQ(r.error.count("velmora-make: no song given: the album will be silent\n"), 1) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.out));
}

TEST_F(MakeCommand, RefusesBadArgumentsAndExistingFilesWithoutWritingOne) {
    const QString folder = out("refused");
    // An album.mpg with the content old sits where the default output goes, and every case must
    // leave it as it is and alone in the folder.
    QFile existing(folder + "/album.mpg");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // Cases with an empty message check only the exit code and the untouched folder, since every
    // error contains the empty string. The cases with --overwrite show that the existing file is
    // not what refuses those runs.
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"--type", "DVX"}, "--type"},
        {{"--size", "321x176"}, "--size"},
        {{"--quality", "best"}, "--quality"},
        {{"--sync", "never"}, "--sync"},
        {{"--name", "../escape"}, ""},
        {{"--name", "a/b"}, ""},
        {{}, "already exists"},
        {{"--sync", "music", "--overwrite"}, "没有找到音乐文件"},
        {{"--lyrics", "/no/such.lrc", "--overwrite"}, "/no/such.lrc"},
    };
    for (const auto& [extra, message] : cases) {
        const MakeRun r = make(extra + QStringList{"--out", folder, photos()});
        EXPECT_NE(r.exit_code, 0) << extra.join(' ').toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(message))) << r.error.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"album.mpg"});
        EXPECT_EQ(test::read_file(folder + "/album.mpg"), QByteArray("old"));
    }
    // Without --out the command must fail.
    EXPECT_NE(make({photos()}).exit_code, 0);   // no --out
}

// A control character in the name is a usage error; a folder where the album would go is
// refused before anything is encoded, even with --overwrite.
TEST_F(MakeCommand, RefusesControlCharactersInTheNameAndAFolderAtTheOutputName) {
    const QString folder = out("names");
    // Newline, tab, BEL and DEL in the name each give exit code 2 and leave the folder empty.
    for (const char* name : {"a\nb", "tab\there", "bell\x07", "del\x7f"}) {
        const MakeRun r = make({"--name", name, "--out", folder, photos()});
        EXPECT_EQ(r.exit_code, 2) << name;
        EXPECT_TRUE(r.error.contains("control character")) << r.error.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    // A folder named taken.mpg stands where the album named taken would be written.
    QDir().mkpath(folder + "/taken.mpg");
    const MakeRun r = make({"--name", "taken", "--overwrite", "--out", folder, photos()});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_TRUE(r.error.contains("is a folder")) << r.error.toStdString();
    // No frame progress on standard error shows the refusal came before any encoding.
    EXPECT_FALSE(r.error.contains("frames")) << "refused before encoding: " << r.error.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"taken.mpg"});
}

} // namespace
} // namespace velmora
