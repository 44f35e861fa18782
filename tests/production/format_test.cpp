/*
 * Checks the album format table and its helpers, the rate settings OutputFile gives its video
 * encoder, the progress report texts, the clock text and the capped conversion log. The
 * FrameProgressLine tests write into a memory stream through WrittenProgress and hand show
 * explicit time points, so the throttling is tested without waiting on a real clock. Each test
 * builds its own objects and shares no state with the others.
 */
#include "production/album_format.h"
#include "production/conversion_log.h"
#include "production/output_file.h"
#include "production/progress_line.h"
#include "production/time_text.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/opt.h>
}

namespace velmora::mcl {
namespace {

// The whole table in one line per type. If a row changes on purpose (a codec or a rate),
// update the expectation here; an accidental change usually means a mistyped row.
TEST(AlbumFormatTable, RowsAreTheAgreedContainersAndCodecs) {
    // Each expected row holds seven fields joined by single spaces, so one EXPECT_EQ compares a
    // whole format, and a failure shows every field side by side.
    const struct {
        AlbumType type;
        const char* row;
    } expected[] = {
        {AlbumType::vcd, "VCD .mpg mpeg mpeg1video mp2 44100 224"},
        {AlbumType::svcd, "SVCD .mpg vob mpeg2video mp2 44100 224"},
        {AlbumType::dvd, "DVD .mpg dvd mpeg2video ac3 48000 448"},
        {AlbumType::mov, "MOV .mov mov libx264 aac 44100 192"},
        {AlbumType::avi, "AVI .avi avi mpeg4 libmp3lame 44100 192"},
        {AlbumType::mp4, "MP4 .mp4 mp4 libx264 aac 44100 192"},
        {AlbumType::wmv, "WMV .wmv asf wmv2 wmav2 44100 192"},
    };
    for (const auto& e : expected) {
        const AlbumFormat* f = album_format(e.type);
        ASSERT_NE(f, nullptr);
        // The first arg fills %1 to %5 with five strings in one call. Each later arg with a number
        // fills the lowest marker still left, first %6 and then %7. For DVD that gives "DVD .mpg
        // dvd mpeg2video ac3 48000 448".
        const QString row = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                .arg(f->name, f->extension, f->muxer, f->video_codec, f->audio_codec)
                                .arg(f->audio_sample_rate)
                                .arg(f->audio_kbps);
        EXPECT_EQ(row, e.row);
    }
    // invalid has no row: album_format gives null for it, not a default format.
    EXPECT_EQ(album_format(AlbumType::invalid), nullptr);
}

TEST(AlbumFormatTable, PresetsAndExtensionsChooseTheType) {
    // Only the VCD, SVCD, DVD and AVI presets are mapped here, and the preset none gives null.
    EXPECT_EQ(format_for_preset(FormatPreset::vcd)->type, AlbumType::vcd);
    EXPECT_EQ(format_for_preset(FormatPreset::svcd)->type, AlbumType::svcd);
    EXPECT_EQ(format_for_preset(FormatPreset::dvd)->type, AlbumType::dvd);
    EXPECT_EQ(format_for_preset(FormatPreset::avi)->type, AlbumType::avi);
    EXPECT_EQ(format_for_preset(FormatPreset::none), nullptr);
    // The suffix is matched regardless of case, as .MOV at the end of a full path shows. Yet .mpg
    // gives null although three rows use that extension, so no MPEG type can be chosen from a file
    // name alone, and a name with no suffix gives null too.
    EXPECT_EQ(format_for_extension("/a/album.MOV")->type, AlbumType::mov);
    EXPECT_EQ(format_for_extension("album.mp4")->type, AlbumType::mp4);
    EXPECT_EQ(format_for_extension("album.wmv")->type, AlbumType::wmv);
    EXPECT_EQ(format_for_extension("album.avi")->type, AlbumType::avi);
    EXPECT_EQ(format_for_extension("album.mpg"), nullptr);
    EXPECT_EQ(format_for_extension("album"), nullptr);
}

// Each expected rate is width × height × 25 × a per-format factor in bits, cut to whole kbps, then
// held between a floor and a ceiling. VCD at 352×288 gives 633.6 and is raised to the floor of
// 1150. MP4 at 1920×1088 gives 4177.92, cut to 4177. MP4 at 320×176 gives 112.64, raised to 800.
TEST(AlbumFormatTable, StandardBitRatesFollowTheFrameSize) {
    const AlbumFormat& vcd = *album_format(AlbumType::vcd);
    const AlbumFormat& dvd = *album_format(AlbumType::dvd);
    const AlbumFormat& mp4 = *album_format(AlbumType::mp4);
    EXPECT_EQ(standard_video_kbps(vcd, 352, 288), 1150);        // the floor, not the encoder default
    EXPECT_EQ(standard_video_kbps(vcd, 1280, 720), 5760);       // 1280 x 720 x 25 x 0.25
    EXPECT_EQ(standard_video_kbps(mp4, 1920, 1088), 4177);      // 1920 x 1088 x 25 x 0.08
    EXPECT_EQ(standard_video_kbps(mp4, 320, 176), 800);
    EXPECT_EQ(standard_video_kbps(dvd, 1920, 1088), 9000);      // players' limit
    // limited_video_kbps applies only the ceiling: DVD's 9000 clips 20000, while MP4 passes 20000
    // through unchanged.
    EXPECT_EQ(limited_video_kbps(dvd, 20000), 9000);
    EXPECT_EQ(limited_video_kbps(mp4, 20000), 20000);           // "gaoqing" is above every standard rate
}

// H.264 aims at a quality under its rate as the ceiling; every other encoder holds the rate.
TEST(AlbumFormatTable, OnlyH264AimsAtAQualityUnderItsRate) {
    for (AlbumType type : {AlbumType::vcd, AlbumType::svcd, AlbumType::dvd, AlbumType::mov, AlbumType::avi,
                           AlbumType::mp4, AlbumType::wmv}) {
        const AlbumFormat& format = *album_format(type);
        // The codec name decides, not the type, so MOV and MP4 (both libx264) expect 20 when the
        // flag is true and 23 when it is false. Every other format expects 0 either way.
        const bool h264 = QLatin1String(format.video_codec) == QLatin1String("libx264");
        EXPECT_EQ(quality_crf(format, true), h264 ? 20 : 0) << format.name;
        EXPECT_EQ(quality_crf(format, false), h264 ? 23 : 0) << format.name;
    }
}

// With a CRF the kbps only caps the rate. bit_rate 0 leaves the average free, and rc_max_rate and
// rc_buffer_size both take 20000 kbps as 20000000 bits, a buffer of one second at the cap. The crf
// itself is read back from the encoder's private options.
TEST(OutputFileSettings, AQualityTargetCapsTheRateAtTheGivenBitRate) {
    QTemporaryDir folder;
    OutputPlan plan;
    plan.format = album_format(AlbumType::mp4);
    plan.path = folder.filePath("album.mp4");
    plan.width = 320;
    plan.height = 176;
    plan.video_kbps = 20000;
    plan.quality_crf = 20;
    const OutputFile output(plan);
    EXPECT_EQ(output.video_encoder().bit_rate, 0);
    EXPECT_EQ(output.video_encoder().rc_max_rate, 20000000);
    EXPECT_EQ(output.video_encoder().rc_buffer_size, 20000000);
    double crf = 0;
    ASSERT_GE(av_opt_get_double(output.video_encoder().priv_data, "crf", 0, &crf), 0);
    EXPECT_EQ(crf, 20);
    // quality_crf 0 means no quality target, so the same 20000 kbps is then held as the average
    // bit_rate. The second output is given a path of its own.
    plan.quality_crf = 0;
    plan.path = folder.filePath("held.mp4");
    EXPECT_EQ(OutputFile(plan).video_encoder().bit_rate, 20000000);
}

// Every case gets the same 65.9 s elapsed and 3601.2 s left. Code 0 prints the elapsed as 00:01:05
// and code 3 prints the time left as 01:00:01, both cut to whole seconds. Codes outside 0 to 4,
// such as 5 and -1, fall to the same fallback line.
TEST(ProgressLine, OneLinePerStatusCode) {
    const struct {
        Progress progress;
        const char* line;
    } cases[] = {
        {{0, 50, 88200, 0}, "Processing time: 00:01:05"},
        {{1, 0, 0, 0}, "Preparing conversion..."},
        {{2, 7, 0, 0}, "Reducing colors, done frames: 7"},
        {{3, 25, 44100, 0}, "Frame: 25, Sample: 44100, Time Left: 01:00:01"},
        {{4, 50, 88200, 100}, "Multiplexing done: 100%"},
        {{5, 0, 0, 0}, "Unrecognized status code"},
        {{-1, 0, 0, 0}, "Unrecognized status code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress_line(c.progress, 65.9, 3601.2), c.line);
}

// What a FrameProgressLine wrote, read back from a memory stream.
class WrittenProgress {
public:
    // open_memstream grows its own buffer as the stream is written, and it updates data_ and size_
    // only when the stream is flushed or closed. That is why text flushes before it reads them.
    WrittenProgress() : out_(open_memstream(&data_, &size_)) {}
    // The stream is closed before the buffer is freed, because closing may still update data_.
    ~WrittenProgress() {
        std::fclose(out_);
        std::free(data_);
    }
    std::FILE* out() const { return out_; }
    QString text() {
        std::fflush(out_);
        return QString::fromUtf8(data_, qsizetype(size_));
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* out_;
};

// The time points are passed in, so the test runs at once. Away from a terminal a report needs a
// few seconds since the last printed one: the reports at 1 s and at 6 s (one second after 5 s) are
// dropped. At 5 s, 50 frames give 10.0 fps, and the 50 frames left take 5 s more, half the 30-wide
// bar is filled.
TEST(FrameProgressLine, AwayFromATerminalPrintsAPlainLineEveryFewSeconds) {
    using namespace std::chrono_literals;
    WrittenProgress written;
    FrameProgressLine line(written.out(), false);
    const auto start = FrameProgressLine::Clock::now();
    line.show(0, 100, start);
    line.show(10, 100, start + 1s);     // too soon
    line.show(50, 100, start + 5s);
    line.show(60, 100, start + 6s);     // too soon
    line.show(100, 100, start + 7s);    // the last frame always shows
    line.end();
    const QStringList lines = written.text().split('\n');
    ASSERT_EQ(lines.size(), 4) << written.text().toStdString();   // three lines and the empty rest
    EXPECT_EQ(lines[0], "[..............................] 0/100 frames  0.0 fps  00:00:00 left");
    EXPECT_EQ(lines[1], "[###############...............] 50/100 frames  10.0 fps  00:00:05 left");
    EXPECT_TRUE(lines[2].startsWith("[##############################] 100/100 frames")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "");
    // Away from a terminal no carriage return is ever written, so each report stays a line of its
    // own.
    EXPECT_FALSE(written.text().contains('\r'));
}

// On a terminal the interval is shorter: the report at 100 ms is dropped, the one at 300 ms is
// shown. Each report starts with a carriage return and writes no newline, so two reports give two
// carriage returns and no newline until end writes the only one.
TEST(FrameProgressLine, OnATerminalRewritesOneLineAndEndsIt) {
    using namespace std::chrono_literals;
    WrittenProgress written;
    FrameProgressLine line(written.out(), true);
    const auto start = FrameProgressLine::Clock::now();
    line.show(0, 10, start);
    line.show(5, 10, start + 100ms);    // too soon
    line.show(5, 10, start + 300ms);
    EXPECT_FALSE(written.text().contains('\n'));
    EXPECT_EQ(written.text().count('\r'), 2);
    line.end();
    EXPECT_TRUE(written.text().endsWith("left\n"));
    line.end();                          // nothing more once the line is ended
    EXPECT_EQ(written.text().count('\n'), 1);
}

// A message while the progress line is shown starts on a line of its own, and the progress
// line is drawn again below it with the next report.
TEST(FrameProgressLine, MessagesStartOnAFreshLineBelowTheProgressLine) {
    using namespace std::chrono_literals;
    WrittenProgress written;
    FrameProgressLine line(written.out(), true);
    const auto start = FrameProgressLine::Clock::now();
    // A message printed before any report is a plain line, so the first report's carriage return
    // comes right after its newline.
    line.print_line(QStringLiteral("before"));
    line.show(0, 10, start);
    // The message comes while the progress line is drawn, so a newline first ends that line ("
    // left\n" sits just before the message). The message then gets a line of its own.
    line.print_line(QStringLiteral("相册制作失败：x"));
    line.show(1, 10, start + 10ms);     // soon after, yet drawn again below the message
    line.end();
    const QString text = written.text();
    EXPECT_TRUE(text.startsWith("before\n\r[")) << text.toStdString();
    const qsizetype message = text.indexOf(QStringLiteral("相册制作失败"));
    // The check below reads the six characters before the message, so the message must lie past
    // index 6.
    ASSERT_GT(message, 6);
    EXPECT_EQ(text.mid(message - 6, 6), " left\n") << text.toStdString();
    EXPECT_NE(text.indexOf(QStringLiteral("\r[###"), message), -1) << "drawn again: " << text.toStdString();
    EXPECT_TRUE(text.endsWith(" left\n")) << text.toStdString();
}

// Fractions are cut, not rounded, so 59.99 shows 59 s, and a negative time shows as zero. 3725 s
// is 1 h 2 min 5 s.
TEST(TimeText, WholeSecondsAsAClock) {
    EXPECT_EQ(make_time_str(0), "00:00:00");
    EXPECT_EQ(make_time_str(59.99), "00:00:59");
    EXPECT_EQ(make_time_str(3725), "01:02:05");
    EXPECT_EQ(make_time_str(-3), "00:00:00");
}

// 32005 lines are appended and 32000 are kept, so the five oldest, 0 to 4, are dropped: the front
// is 5 and the back 32004. The callback still runs once per append, dropped lines included, and
// clear empties the kept lines.
TEST(ConversionLog, KeepsTheNewest32000Lines) {
    int appended = 0;
    ConversionLog log([&appended](const QString&) { ++appended; });
    for (int i = 0; i < ConversionLog::kMaxLines + 5; ++i)
        log.append(QString::number(i));
    EXPECT_EQ(log.lines().size(), 32000);
    EXPECT_EQ(log.lines().front(), "5");
    EXPECT_EQ(log.lines().back(), "32004");
    EXPECT_EQ(appended, 32005);
    log.clear();
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
} // namespace velmora::mcl
