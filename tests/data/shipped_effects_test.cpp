// Checks the effects the build ships: every effect listed with whole frame sets of the right
// sizes and within its size cap; captions that are drawn, inside the band of their first mark
// and out of the lyric band; picture effects that are sparse and leave the lyric band faint;
// and that the effect builder makes the same bytes again.

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

#include "effects/effect_catalogue.h"
#include "effects/effect_definition.h"
#include "support/test_support.h"
#include "text_effect_bands.h"

namespace velmora {
namespace {

// The most frames an effect may have; at least one is required.
constexpr int kMaxFrames = 125;
// Decimal units: 25,000,000 bytes per effect folder and 400,000,000 for the whole data folder.
constexpr qint64 kMaxEffectBytes = qint64(25) * 1000 * 1000;
constexpr qint64 kMaxDataFolderBytes = qint64(400) * 1000 * 1000;
// Text categories 1 to 20, each listed under selector 2 * g.
constexpr int kCategories = 20;
// The lyric band of a 1920 x 1080 production picture.
constexpr int kLyricBandTopPixels = 886;

const DataRoot& shipped() {
    static const DataRoot root(QStringLiteral(VELMORA_DATA_ROOT));
    return root;
}

// One installed effect: its id, its parsed definition and the folder holding its frames.
struct Installed {
    EffectId id;
    EffectDefinition definition;
    QString folder;
};

// Picture effects come first, then text effects from selector 0. A definition that fails to read
// is recorded as a failure and left out, so the later tests skip it.
std::vector<Installed> installed_effects() {
    std::vector<Installed> out;
    std::vector<EffectId> ids = list_picture_effects(shipped()).ids;
    const std::vector<EffectId> texts = list_text_effects(shipped(), 0).ids;
    ids.insert(ids.end(), texts.begin(), texts.end());
    for (const EffectId& id : ids) {
        QString reason;
        const auto d = read_effect_definition(shipped(), id, &reason);
        EXPECT_TRUE(d) << reason.toStdString();
        if (d)
            out.push_back({id, *d, effect_folder(shipped(), id)});
    }
    return out;
}

// Labels for traces, such as "picture 3" or "text 2/1".
std::string name_of(const Installed& e) {
    return e.id.kind == EffectKind::Picture ? "picture " + std::to_string(e.id.number)
                                            : "text " + std::to_string(e.id.category) + "/" + std::to_string(e.id.number);
}

// Adds up the sizes of all files below `folder`, however deep.
qint64 bytes_below(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Reads the size from the file header without decoding pixels.
QSize stored_size(const QString& folder, FrameSet set, int frame) {
    return QImageReader(effect_frame_file(folder, set, frame)).size();
}

// Converted to ARGB32 so that `qAlpha` reads a real alpha channel for every source format.
QImage frame_picture(const Installed& e, FrameSet set, int frame) {
    return QImage(effect_frame_file(e.folder, set, frame)).convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels in `rect` whose alpha is above `alpha`.
double share_above(const QImage& image, const QRect& rect, int alpha) {
    // Edges are inclusive. For example, 8 pixels above the threshold in a 10 x 10 rect give 0.08.
    qint64 above = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            above += qAlpha(image.pixel(x, y)) > alpha;
    return double(above) / (qint64(rect.width()) * rect.height());
}

TEST(ShippedEffects, EveryCategoryAndTheCombinationNumbersAreInstalled) {
    const EffectListing pictures = list_picture_effects(shipped());
    EXPECT_GE(pictures.ids.size(), 12u);
    // Ids must be picture(1), picture(2), … in order.
    for (int n = 1; n <= int(pictures.ids.size()); ++n)
        EXPECT_EQ(pictures.ids[std::size_t(n - 1)], EffectId::picture(n)) << "picture effects run 1, 2, ... without a gap";
    for (int g = 1; g <= kCategories; ++g)
        EXPECT_GE(list_text_effects(shipped(), 2 * g).ids.size(), 3u) << text_effect_category_selector()[2 * g].toStdString();
    EXPECT_LE(bytes_below(shipped().path()), kMaxDataFolderBytes) << "the whole data folder";
}

TEST(ShippedEffects, FrameSetsAreWholeAtTheirSizesAndWithinTheCap) {
    for (const Installed& e : installed_effects()) {
        SCOPED_TRACE(name_of(e));
        const int frames = e.definition.frame_count;
        EXPECT_GE(frames, 1);
        EXPECT_LE(frames, kMaxFrames);
        const QSize preview = stored_size(e.folder, FrameSet::Preview, 1);
        const QSize production = stored_size(e.folder, FrameSet::Production, 1);
        if (e.id.kind == EffectKind::Picture) {
            EXPECT_EQ(preview, QSize(800, 450));
            EXPECT_EQ(production, QSize(1920, 1080));
        } else {
            // Drawn for the canvas and for the 1920 x 1080 frame: exactly 2.4 times as large.
            EXPECT_EQ(production * 5, preview * 12);
        }
        // Every frame must match the size of frame 1 in its set.
        for (int f = 1; f <= frames; ++f) {
            EXPECT_EQ(stored_size(e.folder, FrameSet::Preview, f), preview) << "frame " << f;
            EXPECT_EQ(stored_size(e.folder, FrameSet::Production, f), production) << "frame " << f;
        }
        // No frame may exist past the declared count in either set.
        EXPECT_FALSE(QFileInfo::exists(effect_frame_file(e.folder, FrameSet::Preview, frames + 1)));
        EXPECT_FALSE(QFileInfo::exists(effect_frame_file(e.folder, FrameSet::Production, frames + 1)));
        EXPECT_LE(bytes_below(e.folder), kMaxEffectBytes);
    }
}

TEST(ShippedEffects, CaptionsAreDrawnInsideTheBandOfTheirFirstMarkAndOutOfTheLyricBand) {
    for (const Installed& e : installed_effects()) {
        if (e.id.kind != EffectKind::Text)
            continue;
        SCOPED_TRACE(name_of(e) + " " + e.definition.name.toStdString());
        const QString marks = e.definition.marks;
        ASSERT_FALSE(marks.isEmpty());
        // The first mark chooses the band, and every mark must share that band's shape.
        const auto first = text_bands::band_of(marks.front());
        ASSERT_TRUE(first) << "wxcs03 " << marks.toStdString();
        for (const QChar m : marks) {
            const auto band = text_bands::band_of(m);
            ASSERT_TRUE(band) << "wxcs03 " << marks.toStdString();
            EXPECT_EQ(band->shape, first->shape) << "wxcs03 " << marks.toStdString() << " mixes wide and corner bands";
        }
        EXPECT_FALSE(e.definition.centred);
        const QImage still = frame_picture(e, FrameSet::Preview, e.definition.still_frame);
        // The still is placed at the definition's position. It must fit inside the first band's
        // canvas and end above the lyric band.
        const QRect placed(e.definition.position, still.size());
        EXPECT_TRUE(first->canvas.contains(placed)) << "still at " << placed.x() << "," << placed.y() << " "
                                                    << placed.width() << "x" << placed.height();
        EXPECT_LT(placed.bottom(), text_bands::kLyricBandTop);
        // A caption that is drawn: a real part of its still is opaque.
        EXPECT_GT(share_above(still, still.rect(), 200), 0.08);
    }
}

TEST(ShippedEffects, PictureEffectsAreSparseAndLeaveTheLyricBandFaint) {
    for (const Installed& e : installed_effects()) {
        if (e.id.kind != EffectKind::Picture)
            continue;
        SCOPED_TRACE(name_of(e) + " " + e.definition.name.toStdString());
        const QRect whole(0, 0, 1920, 1080);
        const QRect lyric_band(0, kLyricBandTopPixels, 1920, 1080 - kLyricBandTopPixels);
        // Samples every twelfth frame: 1, 13, 25, and so on. The last frame is never sampled,
        // because the loop runs while f < frame_count.
        for (int f = 1; f < e.definition.frame_count; f += 12) {
            const QImage frame = frame_picture(e, FrameSet::Production, f);
            // At least 30% of pixels must be fully transparent.
            EXPECT_GT(1 - share_above(frame, whole, 0), 0.3) << "frame " << f << ": too little left transparent";
            EXPECT_LT(share_above(frame, whole, 160), 0.05) << "frame " << f << ": too much of it nearly opaque";
            // No pixel below row 886 may have an alpha above 100.
            EXPECT_EQ(share_above(frame, lyric_band, 100), 0) << "frame " << f << ": more than faint in the lyric band";
        }
    }
}

// A five-minute limit. EXPECT lets the caller go on to read the exit code and messages.
void run_effect_builder(const QStringList& arguments, QProcess& builder) {
    builder.start(QStringLiteral(VELMORA_EFFECTBUILD), arguments);
    EXPECT_TRUE(builder.waitForFinished(300000));
}

// A caption whose marks mix a wide and a corner band is refused before anything is drawn: the
// message names the file, and the folder built before stays as it was.
TEST(EffectBuilder, RefusesMarksOfTwoBandShapesNamingTheFile) {
    test::TempFolder temp;
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(VELMORA_EFFECT_SOURCES), temp.file(QStringLiteral("effects"))});
    ASSERT_TRUE(copy.waitForFinished());
    const QString source = temp.file(QStringLiteral("effects/captions/01_hunsha.json"));
    QByteArray text = test::read_file(source);
    // Ensures the replacement below really changes the file, so the refusal is caused by the mixed
    // marks.
    ASSERT_TRUE(text.contains("\"marks\": \"A\""));
    text.replace("\"marks\": \"A\"", "\"marks\": \"AB\"");
    temp.write(QStringLiteral("effects/captions/01_hunsha.json"), text);
    // A file already in the output folder, whose bytes must survive the refused build.
    const QString built = temp.write(QStringLiteral("out/earlier.txt"), "built before");

    QProcess builder;
    run_effect_builder({temp.file(QStringLiteral("effects")), temp.file(QStringLiteral("out"))}, builder);
    EXPECT_NE(builder.exitCode(), 0);
    const QByteArray error = builder.readAllStandardError();
    EXPECT_TRUE(error.contains("01_hunsha.json")) << error.toStdString();
    EXPECT_TRUE(error.contains("mixes wide")) << error.toStdString();
    EXPECT_EQ(test::read_file(built), "built before");
}

// Builds one caption and one picture effect again and compares them with what was installed.
TEST(EffectBuilder, MakesTheInstalledBytesAgain) {
#ifdef VELMORA_EFFECTS_DRAWN_ELSEWHERE
    GTEST_SKIP() << "this build took its effects from another build; that build checks its own bytes";
#endif
    test::TempFolder temp;
    const QString out = temp.file(QStringLiteral("effects"));
    QProcess builder;
    // Builds only the text effect "text/1/1" and "picture/11".
    run_effect_builder({QStringLiteral("--only"), QStringLiteral("text/1/1"), QStringLiteral("--only"),
                        QStringLiteral("picture/11"), QStringLiteral(VELMORA_EFFECT_SOURCES), out},
                       builder);
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
    int compared = 0;
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(out).relativeFilePath(file);
        // Each rebuilt file is compared with the installed file at the same relative path.
        EXPECT_EQ(test::read_file(file), test::read_file(shipped().at(relative))) << relative.toStdString() << " differs";
        ++compared;
    }
    // More than 100 files, so an empty or partial build cannot pass with nothing compared.
    EXPECT_GT(compared, 100);
}

} // namespace
} // namespace velmora
