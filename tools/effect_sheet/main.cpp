// velmora-effect-sheet DATA_ROOT OUT_DIR [--only picture/N|text/G/K]...: one contact sheet per
// installed effect, for design review. Each sheet shows eight moments of the effect (a text
// effect's still among them) as the album lays it, through the same effect layer, over a
// mid-grey and over a painted sample photo; text-effect sheets also show the caption bands
// and the lyric band faintly, so a caption out of its band is seen at once.
#include <cstdio>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include "effects/effect_adding.h"
#include "effects/effect_catalogue.h"
#include "effects/effect_definition.h"
#include "effects/effect_layer.h"
#include "preview/sample_photo.h"
#include "text_effect_bands.h"

namespace {

using namespace velmora;

// Each moment fills a grey cell with its photo cell beneath it, so eight moments in four columns
// take four rows: a 1920 x 1114 sheet, including the 34-pixel header.
constexpr QSize kCell{480, 270};
constexpr int kColumns = 4;
constexpr int kMoments = 8;
constexpr int kHeader = 34;

// This text is what --only matches and, with slashes made underscores, the sheet's file name.
QString id_text(const EffectId& id) {
    return id.kind == EffectKind::Picture ? QStringLiteral("picture/%1").arg(id.number)
                                          : QStringLiteral("text/%1/%2").arg(id.category).arg(id.number);
}

// Album frames to show: spread over the frames that are seen, with the still among them.
std::vector<int> moments(int frames, std::optional<int> still) {
    std::vector<int> out;
    // Moments sit at odd sixteenths of frames - 1, rounded down: for 100 frames they are 6, 18,
    // 30, 43, 55, 68, 80 and 92.
    const int seen = std::max(1, frames - 1);
    for (int i = 0; i < kMoments; ++i)
        out.push_back(seen * (2 * i + 1) / (2 * kMoments));
    if (still) {
        // The still replaces the nearest moment, the earlier one on a tie; a still of 50 replaces
        // 55 in the example above.
        auto nearest = std::min_element(out.begin(), out.end(), [&](int a, int b) { return std::abs(a - *still) < std::abs(b - *still); });
        *nearest = *still;
    }
    return out;
}

void draw_bands(QPainter& p) {
    // Bands are given in effect-canvas coordinates and scaled to the cell; the lyric band runs
    // from its top to the canvas bottom.
    const double sx = double(kCell.width()) / kEffectCanvasWidth, sy = double(kCell.height()) / kEffectCanvasHeight;
    p.save();
    p.scale(sx, sy);
    p.fillRect(QRectF(0, text_bands::kLyricBandTop, kEffectCanvasWidth, kEffectCanvasHeight - text_bands::kLyricBandTop),
               QColor(255, 60, 60, 40));
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (const text_bands::TextBand& band : text_bands::all()) {
        p.setPen(QPen(QColor(120, 230, 255, 90), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band.canvas);
        p.setPen(QColor(120, 230, 255, 120));
        p.drawText(band.canvas.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(QLatin1Char(band.mark)));
    }
    p.restore();
}

// One cell: the background, the effect at `album_frame` and, for text effects, the bands.
QImage cell(EffectLayer& layer, const QImage& background, int album_frame, bool bands, bool still) {
    // The background is copied so the same grey or photo serves every cell; bands are drawn under
    // the effect, not over it.
    QImage image = background.copy();
    QPainter p(&image);
    if (bands)
        draw_bands(p);
    layer.paint_effects(p, image.size(), album_frame);
    p.setPen(still ? QColor(255, 220, 90) : QColor(255, 255, 255, 200));
    p.drawText(QRect(6, 4, 200, 20), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("frame %1%2").arg(album_frame + 1).arg(still ? QStringLiteral(" (still)") : QString()));
    return image;
}

QImage contact_sheet(const DataRoot& root, const EffectId& id, const EffectDefinition& d) {
    PictureEffectTable pictures;
    TextEffectTable texts;
    std::optional<int> still;
    QString where;
    if (id.kind == EffectKind::Picture) {
        pictures.append({d.frame_count, QStringLiteral("00:00:00"), EffectRunState::Waiting, d.name, id.number - 1,
                         EffectAddedBy::Hand, false});
    } else {
        const TextEffectEntry e = text_entry(root, id, d, QStringLiteral("00:00:00"));
        texts.append(e);
        // The definition's still is taken as counted from 1 and moved to the album's count from 0.
        still = d.still_frame - 1;
        where = QStringLiteral("  at %1, %2  marks %3").arg(e.x).arg(e.y).arg(d.marks);
    }
    EffectLayer layer(root, pictures, texts, FrameSet::Production);
    layer.album_started();
    const QImage grey = [] {
        QImage g(kCell, QImage::Format_ARGB32_Premultiplied);
        g.fill(QColor(128, 128, 128));
        return g;
    }();
    const QImage photo = paint_sample_photo(kCell, id.number + id.category).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<int> at = moments(d.frame_count, still);
    const int rows = 2 * ((kMoments + kColumns - 1) / kColumns);
    QImage sheet(kCell.width() * kColumns, kHeader + kCell.height() * rows, QImage::Format_RGB32);
    sheet.fill(QColor(24, 24, 28));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QRect(10, 0, sheet.width(), kHeader), Qt::AlignVCenter,
               QStringLiteral("%1  %2  (%3 frames)%4").arg(id_text(id), d.name).arg(d.frame_count).arg(where));
    for (int i = 0; i < int(at.size()); ++i) {
        // Moment i goes to column i % 4 of row pair i / 4, grey in the pair's upper row and photo
        // in the lower; moment 5 lands in column 1, rows 2 and 3.
        const int column = i % kColumns, pair = i / kColumns;
        const bool is_still = still && at[std::size_t(i)] == *still;
        for (int b = 0; b < 2; ++b) {
            const QPoint corner(column * kCell.width(), kHeader + (2 * pair + b) * kCell.height());
            p.drawImage(corner, cell(layer, b == 0 ? grey : photo, at[std::size_t(i)], id.kind == EffectKind::Text, is_still));
        }
    }
    return sheet;
}

std::vector<EffectId> installed(const DataRoot& root) {
    std::vector<EffectId> ids = list_picture_effects(root).ids;
    const std::vector<EffectId> texts = list_text_effects(root, 0).ids;
    // Text effects follow picture effects, so sheets are made in that order.
    ids.insert(ids.end(), texts.begin(), texts.end());
    return ids;
}

} // namespace

int main(int argc, char** argv) {
    // An offscreen platform is chosen unless one is already set, so sheets render without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList only;
    // Only --only pairs at the end are taken, keeping their order: "R O --only text/1/2 --only
    // picture/3" leaves R and O and both filters, while an --only placed before R and O leaves too
    // many arguments.
    while (args.size() >= 2 && args[args.size() - 2] == QLatin1String("--only")) {
        only.prepend(args.takeLast());
        args.removeLast();
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velmora-effect-sheet DATA_ROOT OUT_DIR [--only picture/N|text/G/K]...\n");
        return 2;
    }
    const DataRoot root{args[0]};
    const QString out = args[1];
    QDir().mkpath(out);
    int made = 0;
    for (const EffectId& id : installed(root)) {
        if (!only.isEmpty() && !only.contains(id_text(id)))
            continue;
        QString reason;
        // An unreadable definition is reported and skipped; the other effects still get their
        // sheets.
        const auto definition = read_effect_definition(root, id, &reason);
        if (!definition) {
            std::fprintf(stderr, "velmora-effect-sheet: %s\n", reason.toUtf8().constData());
            continue;
        }
        // For example text/3/7 is saved as text_3_7.png in OUT_DIR.
        const QString file = out + QLatin1Char('/') + QString(id_text(id)).replace(QLatin1Char('/'), QLatin1Char('_')) +
                             QStringLiteral(".png");
        contact_sheet(root, id, *definition).save(file);
        std::printf("%s\n", file.toUtf8().constData());
        ++made;
    }
    // Exit 1 when no sheet was made, 2 on bad usage and 0 otherwise.
    if (made == 0) {
        std::fprintf(stderr, "velmora-effect-sheet: no installed effect in %s%s\n", args[0].toUtf8().constData(),
                     only.isEmpty() ? "" : " matches --only");
        return 1;
    }
    return 0;
}
