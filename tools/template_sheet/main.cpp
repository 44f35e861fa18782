// velmora-template-sheet [--intro N | --outro N] [--only K] DATA_ROOT OUT_DIR: renders every
// installed template at 800 x 450 as an album shows it (sample photos with a face, landscape
// 3:2 and 4:3, portrait 3:4 and 2:3, placed and composed as the album does; the default
// background at 30 % transparency; a sample previous frame) and writes one contact sheet per
// template and list it is offered in (template_NN.png; template_NN_heng.png and _shu.png for
// one offered for both), eight moments each: spread over the movie, or over its first or last
// N frames (--intro, --outro) to check how it takes over and hands on. --only K renders
// template K alone.
// Beside each sheet, template_NN_marks.png shows every text-effect mark of the template: one row
// per offset of `wxcs01`, the frames from the offset to 120 frames after it, with the bands of
// the marks placed there outlined (optional marks dashed) and the lyric band shaded, so the
// marks can be checked against what the design shows.
// velmora-template-sheet --check-marks DATA_ROOT [OUT_DIR]: measures how much of each mark's
// band the middle of the template's photos covers while a caption placed there may show,
// prints every mark and fails when one covers more than a graze; with OUT_DIR, writes the
// worst frame of each such mark there.
// velmora-template-sheet --timing [--only K] DATA_ROOT: prints how long each template (or only
// template K) takes to render a frame at 1920 x 1080, the album's high-quality size, so heavy
// designs show up.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "core/data_error.h"
#include "preview/sample_play_folder.h"
#include "preview/template_player.h"
#include "mark_coverage.h"
#include "sample_album.h"
#include "templates/bar_list.h"
#include "templates/template_catalogue.h"
#include "text_effect_bands.h"

namespace {

using namespace velmora;

constexpr QSize kRender{800, 450};
constexpr QSize kAlbumRender{1920, 1080};

// Which frames a sheet shows: eight spread over the movie, or over its first or last frames.
struct Moments {
    enum class Span { Whole, Intro, Outro } span = Span::Whole;
    int frames = 0;

    int frame(int i, int n, int total) const {
        const int last = total - 1;
        switch (span) {
        case Span::Whole: return last * (i + 1) / n;
        case Span::Intro: return std::min(last, frames * i / (n - 1));
        case Span::Outro: return std::max(0, last - frames + frames * i / (n - 1));
        }
        return 0;
    }
};

QImage contact_sheet(TemplatePlayer& player, const QString& title, const Moments& moments) {
    constexpr int kColumns = 4;
    constexpr int kRows = 2;
    const QSize cell(400, 225);
    QImage sheet(cell.width() * kColumns, cell.height() * kRows + 30, QImage::Format_RGB32);
    sheet.fill(QColor(24, 24, 28));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, sheet.width(), 30), Qt::AlignVCenter, title);
    const int n = kColumns * kRows;
    for (int i = 0; i < n; ++i) {
        const int frame = moments.frame(i, n, player.total_frames());
        const QRect target(cell.width() * (i % kColumns), 30 + cell.height() * (i / kColumns), cell.width(), cell.height());
        p.drawImage(target, player.render(frame));
        p.drawText(target.adjusted(6, 4, 0, 0), Qt::AlignTop | Qt::AlignLeft, QString::number(frame));
    }
    return sheet;
}

void outline_bands(QPainter& p, const QRect& cell, const QStringList& marks, Qt::PenStyle style) {
    const double k = double(cell.width()) / kRender.width();
    p.setBrush(Qt::NoBrush);
    for (const QString& mark : marks) {
        const std::optional<text_bands::TextBand> found = text_bands::band_of(mark.isEmpty() ? QChar() : mark.front());
        const QRect band = found ? found->canvas : QRect();
        const QRectF r(cell.left() + band.left() * k, cell.top() + band.top() * k, band.width() * k, band.height() * k);
        p.setPen(QPen(QColor(255, 220, 0), 2, style));
        p.drawRect(r);
        p.drawText(r.adjusted(4, 2, 0, 0), Qt::AlignTop | Qt::AlignLeft, mark);
    }
    p.fillRect(QRectF(cell.left(), cell.top() + text_bands::kLyricBandTop * k, cell.width(), cell.height() - text_bands::kLyricBandTop * k),
               QColor(255, 40, 40, 60));
}

// One row per offset: the frames from it to 120 frames after it, with its marks outlined.
QImage marks_sheet(TemplatePlayer& player, const TemplateParams& t) {
    const QStringList offsets = split_bar_list(t.wxcs01), required = split_bar_list(t.wxcs02),
                      optional = split_bar_list(t.wxcs04);
    constexpr int kColumns = 4;
    const QSize cell(400, 225);
    const int rows = int(std::max<qsizetype>(offsets.size(), 1));
    QImage sheet(cell.width() * kColumns, cell.height() * rows + 30, QImage::Format_RGB32);
    sheet.fill(QColor(24, 24, 28));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, sheet.width(), 30), Qt::AlignVCenter,
               QStringLiteral("%1  %2  marks %3 %4 optional %5").arg(t.xuhao).arg(t.mingcheng, t.wxcs01, t.wxcs02, t.wxcs04));
    for (int row = 0; row < int(offsets.size()); ++row) {
        const int offset = offsets[row].toInt();
        for (int column = 0; column < kColumns; ++column) {
            const int frame = std::min(offset + 40 * column, player.total_frames() - 1);
            const QRect target(cell.width() * column, 30 + cell.height() * row, cell.width(), cell.height());
            p.drawImage(target, player.render(frame));
            outline_bands(p, target, {required.value(row)}, Qt::SolidLine);
            if (row + 1 == int(offsets.size()))
                outline_bands(p, target, optional, Qt::DashLine);
            p.setPen(Qt::white);
            p.drawText(target.adjusted(6, 4, 0, 0), Qt::AlignBottom | Qt::AlignRight, QString::number(frame) + QStringLiteral("  "));
        }
    }
    return sheet;
}

// The process's processor time: Qt and rlottie hand part of the drawing to threads of their own.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Every fourth frame of every template at the album's size, with the background opaque as
// albums have it by default; CPU time, so other work on the machine blurs the figures less.
int print_timing(const DataRoot& root, int only) {
    TemplateCatalogue catalogue;
    load_template_catalogue(root, catalogue);
    QTemporaryDir workspace;
    TemplatePlayer player(QStringLiteral("timing"), kAlbumRender);
    double all_ms = 0;
    int all_frames = 0;
    for (const TemplateParams& t : catalogue.mobancanshu) {
        if (only >= 0 && t.xuhao != only)
            continue;
        player.load(prepare_sample_play_folder(root, t, workspace.path(), kAlbumRender));
        const double start = thread_cpu_ms();
        int frames = 0;
        for (int frame = 0; frame < player.total_frames(); frame += 4, ++frames)
            player.render(frame);
        const double ms = thread_cpu_ms() - start;
        std::printf("%2d  %-8s %6.1f ms/frame\n", t.xuhao, t.mingcheng.toUtf8().constData(), ms / qMax(1, frames));
        all_ms += ms;
        all_frames += frames;
    }
    std::printf("all      %6.1f ms/frame\n", all_ms / qMax(1, all_frames));
    return 0;
}

// The file a sheet of list row `row` goes to: named by the template's number, and by the list
// when the template is offered in two.
QString sheet_file(const QString& out, const TemplateCatalogue& catalogue, const TemplateListRow& row) {
    const int offered = int(std::count_if(catalogue.moban.begin(), catalogue.moban.end(),
                                          [&](const TemplateListRow& r) { return r.xuhao == row.xuhao; }));
    const QString suffix = offered < 2 ? QString()
                                       : row.category == QStringLiteral("横照模板") ? QStringLiteral("_heng")
                                                                                  : QStringLiteral("_shu");
    return out + QStringLiteral("/template_%1%2.png").arg(row.xuhao, 2, 10, QLatin1Char('0')).arg(suffix);
}

int write_sheets(const DataRoot& root, const QString& out, const Moments& moments, int only) {
    QDir().mkpath(out);
    TemplateCatalogue catalogue;
    load_template_catalogue(root, catalogue);
    QTemporaryDir workspace;
    TemplatePlayer player(QStringLiteral("sheet"), kRender);
    player.set_background_transparency(30);
    std::vector<bool> marked(catalogue.mobancanshu.size(), false);
    for (int r = 0; r < int(catalogue.moban.size()); ++r) {
        const TemplateListRow& row = catalogue.moban[std::size_t(r)];
        if (only >= 0 && row.xuhao != only)
            continue;
        player.load(prepare_album_play_folder(root, catalogue, r, workspace.path(), workspace.filePath(QStringLiteral("photos")),
                                              kRender));
        const QString file = sheet_file(out, catalogue, row);
        contact_sheet(player, QStringLiteral("%1  %2  %3  (%4 frames)").arg(row.xuhao).arg(row.mingcheng, row.category)
                                  .arg(player.total_frames()), moments)
            .save(file);
        if (moments.span == Moments::Span::Whole && !marked[std::size_t(row.xuhao)]) {
            marked[std::size_t(row.xuhao)] = true;
            marks_sheet(player, catalogue.mobancanshu[std::size_t(row.xuhao)])
                .save(out + QStringLiteral("/template_%1_marks.png").arg(row.xuhao, 2, 10, QLatin1Char('0')));
        }
        std::printf("%s\n", file.toUtf8().constData());
    }
    return 0;
}

// Prints every mark's coverage; with `out`, writes the frame where a crowded mark is worst
// there, its band outlined, for review.
int check_marks(const DataRoot& root, const QString& out) {
    int crowded = 0;
    for (const TemplateCoverage& t : measure_mark_coverage(root)) {
        if (t.middle_seen <= 0) {
            std::printf("%2d  %-10s its photos never show: the marks cannot be measured  CROWDED\n", t.xuhao,
                        t.name.toUtf8().constData());
            ++crowded;
        }
        for (const MarkCoverage& c : t.marks) {
            const bool ok = c.covered <= kMostCovered;
            crowded += !ok;
            std::printf("%2d  %-10s offset %3d  mark %c%s  photo middle covers %5.1f %% of the band (frame %d)%s\n",
                        t.xuhao, t.name.toUtf8().constData(), c.offset, c.mark.toLatin1(),
                        c.optional ? " (optional)" : "", c.covered * 100, c.worst_frame,
                        ok ? "" : qPrintable(QStringLiteral("  CROWDED (clear bands there: %1)")
                                                 .arg(c.clear_bands.isEmpty() ? QStringLiteral("none") : c.clear_bands)));
            if (ok || out.isEmpty())
                continue;
            QImage frame = c.worst;
            QPainter p(&frame);
            outline_bands(p, frame.rect(), {QString(c.mark)}, Qt::SolidLine);
            p.end();
            QDir().mkpath(out);
            frame.save(QStringLiteral("%1/crowded_%2_%3_%4.png").arg(out).arg(t.xuhao, 2, 10, QLatin1Char('0'))
                           .arg(c.offset).arg(c.mark));
        }
    }
    if (crowded > 0)
        std::fprintf(stderr, "velmora-template-sheet: %d marks lie over the middle of a photo\n", crowded);
    return crowded > 0 ? 1 : 0;
}

int usage() {
    std::fprintf(stderr, "usage: velmora-template-sheet [--intro N | --outro N] [--only K] DATA_ROOT OUT_DIR\n"
                         "       velmora-template-sheet --check-marks DATA_ROOT [OUT_DIR]\n"
                         "       velmora-template-sheet --timing [--only K] DATA_ROOT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--timing"))
            return print_timing(DataRoot{args[1]}, -1);
        if (args.size() == 4 && args[0] == QLatin1String("--timing") && args[1] == QLatin1String("--only")) {
            bool ok = false;
            const int only = args[2].toInt(&ok);
            return ok && only >= 0 ? print_timing(DataRoot{args[3]}, only) : usage();
        }
        if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("--check-marks"))
            return check_marks(DataRoot{args[1]}, args.value(2));
        Moments moments;
        int only = -1;
        while (args.size() > 2 && args[0].startsWith(QLatin1String("--"))) {
            bool ok = false;
            const int n = args[1].toInt(&ok);
            if (!ok || n < 0)
                return usage();
            if (args[0] == QLatin1String("--intro") || args[0] == QLatin1String("--outro")) {
                moments.span = args[0] == QLatin1String("--intro") ? Moments::Span::Intro : Moments::Span::Outro;
                moments.frames = std::max(n, 7);
            } else if (args[0] == QLatin1String("--only")) {
                only = n;
            } else {
                return usage();
            }
            args = args.mid(2);
        }
        if (args.size() != 2)
            return usage();
        return write_sheets(DataRoot{args[0]}, args[1], moments, only);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-template-sheet: %s\n", e.what());
        return 1;
    }
}
