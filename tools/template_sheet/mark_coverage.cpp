#include "mark_coverage.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>

#include "effects/effect_catalogue.h"
#include "effects/effect_definition.h"
#include "preview/template_player.h"
#include "effect_sources.h"
#include "sample_album.h"
#include "templates/bar_list.h"
#include "templates/template_catalogue.h"
#include "text_effect_bands.h"

namespace velmora {
namespace {

constexpr QSize kCanvas{800, 450};
constexpr int kFrameStep = 4;

// A photo of a quiet colour with its middle in the key colour.
QImage key_photo(QSize size, int) {
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(96, 112, 104));
    QPainter p(&photo);
    p.fillRect(QRectF(size.width() * kMiddleLeft, size.height() * kMiddleTop,
                      size.width() * (kMiddleRight - kMiddleLeft), size.height() * (kMiddleBottom - kMiddleTop)),
               QColor(255, 0, 255));
    return photo;
}

// Key pixels survive JPEG, scaling, the templates' tints and fades at part strength; nothing a
// template draws is this strongly magenta.
bool is_key(QRgb c) {
    const int g = qGreen(c);
    return qRed(c) - g > 90 && qBlue(c) - g > 90;
}

double covered_share(const QImage& frame, const QRect& band) {
    int key = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = band.left(); x <= band.right(); ++x)
            key += is_key(line[x]);
    }
    return double(key) / (double(band.width()) * band.height());
}

// The marks placed at each offset: the required one, and at the last offset the optional ones.
struct PlacedMarks {
    int offset;
    QString marks;
    bool optional;
};

std::vector<PlacedMarks> placed_marks(const TemplateParams& t) {
    const QStringList offsets = split_bar_list(t.wxcs01), required = split_bar_list(t.wxcs02),
                      optional = split_bar_list(t.wxcs04);
    std::vector<PlacedMarks> out;
    for (int k = 0; k < int(offsets.size()); ++k) {
        out.push_back({offsets[k].toInt(), required.value(k), false});
        if (k + 1 == int(offsets.size()))
            for (const QString& mark : optional)
                out.push_back({offsets[k].toInt(), mark, true});
    }
    return out;
}

// The longest installed text effect; the longest the effect builder draws when none is installed.
int longest_caption(const DataRoot& root) {
    int longest = 0;
    for (const EffectId& id : list_text_effects(root, 0).ids)
        if (const std::optional<EffectDefinition> d = read_effect_definition(root, id))
            longest = std::max(longest, d->frame_count);
    return longest > 0 ? longest : effectbuild::kMaxFrames;
}

// Mark `mark` placed at `placed.offset`: the worst share of its band the photos' middle covers
// while a caption placed there may show, and the bands that stay clear meanwhile.
MarkCoverage measure_mark(const PlacedMarks& placed, QChar mark, int caption_frames, int total_frames,
                          const std::function<const QImage&(int)>& frame_at) {
    MarkCoverage c{placed.offset, mark, placed.optional, placed.offset, 0, {}, {}};
    const std::optional<text_bands::TextBand> band = text_bands::band_of(mark);
    const int first = std::max(0, placed.offset - kEarliestStart);
    const int last = std::min(placed.offset + caption_frames, total_frames) - 1;
    std::map<char, double> others;
    for (int frame = first; frame <= last; frame += kFrameStep) {
        const QImage& image = frame_at(frame);
        if (const double share = covered_share(image, band->canvas); share > c.covered || c.worst.isNull()) {
            c.covered = share;
            c.worst_frame = frame;
            c.worst = image;
        }
        for (const text_bands::TextBand& other : text_bands::all())
            others[other.mark] = std::max(others[other.mark], covered_share(image, other.canvas));
    }
    for (const auto& [other, share] : others)
        if (share <= kMostCovered)
            c.clear_bands += QLatin1Char(other);
    return c;
}

} // namespace

std::vector<TemplateCoverage> measure_mark_coverage(const DataRoot& root) {
    TemplateCatalogue catalogue;
    load_template_catalogue(root, catalogue);
    QTemporaryDir workspace;
    TemplatePlayer player(QStringLiteral("marks"), kCanvas);
    player.set_background_transparency(30);
    const int caption_frames = longest_caption(root);
    std::vector<TemplateCoverage> out;
    std::vector<bool> measured(catalogue.mobancanshu.size(), false);
    for (int r = 0; r < int(catalogue.moban.size()); ++r) {
        const TemplateListRow& row = catalogue.moban[std::size_t(r)];
        if (measured[std::size_t(row.xuhao)])
            continue;
        measured[std::size_t(row.xuhao)] = true;
        player.load(prepare_album_play_folder(root, catalogue, r, workspace.path(), workspace.filePath(QStringLiteral("photos")),
                                              kCanvas, key_photo));
        const TemplateParams& t = catalogue.mobancanshu[std::size_t(row.xuhao)];
        TemplateCoverage coverage{t.xuhao, t.mingcheng, 0, {}};
        std::map<int, QImage> frames;
        const auto frame_at = [&](int frame) -> const QImage& {
            QImage& image = frames[frame];
            if (image.isNull()) {
                image = player.render(frame).convertToFormat(QImage::Format_RGB32);
                coverage.middle_seen = std::max(coverage.middle_seen, covered_share(image, image.rect()));
            }
            return image;
        };
        // A template that names no marks is still looked at, so one whose photos never show is caught.
        for (int frame = 0; frame < player.total_frames(); frame += 25)
            frame_at(frame);
        for (const PlacedMarks& placed : placed_marks(t))
            for (const QChar mark : placed.marks)
                if (text_bands::band_of(mark))
                    coverage.marks.push_back(measure_mark(placed, mark, caption_frames, player.total_frames(), frame_at));
        out.push_back(std::move(coverage));
    }
    return out;
}

} // namespace velmora
