#include "palette_quantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace velmora::effectbuild {
namespace {

constexpr int kColours = 255;   // besides the transparent entry 0

struct Counted {
    QRgb colour;
    std::uint32_t count;
};

int channel(QRgb c, int k) { return int(c >> (24 - 8 * k) & 0xff); }   // k: 0 alpha, 1 red, 2 green, 3 blue

// A box of the median cut: a run of the sorted colours.
struct Box {
    std::size_t begin, end;
    int widest = 0;          // the channel it spans most
    int span = 0;
    std::uint64_t count = 0;
    double priority() const { return double(span) * double(count); }
};

Box measured(const std::vector<Counted>& colours, std::size_t begin, std::size_t end) {
    Box box{begin, end};
    std::array<int, 4> low{255, 255, 255, 255}, high{0, 0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        box.count += colours[i].count;
        for (int k = 0; k < 4; ++k) {
            low[std::size_t(k)] = std::min(low[std::size_t(k)], channel(colours[i].colour, k));
            high[std::size_t(k)] = std::max(high[std::size_t(k)], channel(colours[i].colour, k));
        }
    }
    for (int k = 0; k < 4; ++k)
        if (high[std::size_t(k)] - low[std::size_t(k)] > box.span) {
            box.span = high[std::size_t(k)] - low[std::size_t(k)];
            box.widest = k;
        }
    return box;
}

// Splits `box` at the weighted median of its widest channel.
std::pair<Box, Box> split(std::vector<Counted>& colours, const Box& box) {
    const auto first = colours.begin() + std::ptrdiff_t(box.begin), last = colours.begin() + std::ptrdiff_t(box.end);
    std::stable_sort(first, last, [&](const Counted& a, const Counted& b) {
        return channel(a.colour, box.widest) < channel(b.colour, box.widest);
    });
    std::uint64_t seen = 0;
    std::size_t cut = box.begin + 1;
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        seen += colours[i].count;
        cut = i + 1;
        if (seen * 2 >= box.count)
            break;
    }
    return {measured(colours, box.begin, cut), measured(colours, cut, box.end)};
}

QRgb mean_colour(const std::vector<Counted>& colours, const Box& box) {
    std::array<std::uint64_t, 4> sum{};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int k = 0; k < 4; ++k)
            sum[std::size_t(k)] += std::uint64_t(channel(colours[i].colour, k)) * colours[i].count;
    std::array<int, 4> c{};
    for (int k = 0; k < 4; ++k)
        c[std::size_t(k)] = int((sum[std::size_t(k)] + box.count / 2) / box.count);
    // Premultiplied: no colour channel above the alpha.
    for (int k = 1; k < 4; ++k)
        c[std::size_t(k)] = std::min(c[std::size_t(k)], c[0]);
    return qRgba(c[1], c[2], c[3], c[0]);
}

std::vector<Counted> histogram(const QImage& image) {
    std::unordered_map<QRgb, std::uint32_t> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Neighbours often share a colour: count runs without looking them up again.
        for (int x = 0; x < image.width();) {
            const QRgb c = row[x];
            int run = 1;
            while (x + run < image.width() && row[x + run] == c)
                ++run;
            if (qAlpha(c) != 0)
                counts[c] += std::uint32_t(run);
            x += run;
        }
    }
    std::vector<Counted> colours;
    colours.reserve(counts.size());
    for (const auto& [colour, count] : counts)
        colours.push_back({colour, count});
    std::sort(colours.begin(), colours.end(), [](const Counted& a, const Counted& b) { return a.colour < b.colour; });
    return colours;
}

// The palette, and for every colour of the picture the entry that stands for it: the mean of
// the median-cut box it fell into (or itself, when there are few enough colours).
struct Cut {
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, std::uint8_t> entry;
};

Cut median_cut(std::vector<Counted> colours) {
    std::vector<Box> boxes{measured(colours, 0, colours.size())};
    while (int(boxes.size()) < kColours) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(),
                                             [](const Box& a, const Box& b) { return a.priority() < b.priority(); });
        if (widest->span == 0 || widest->end - widest->begin < 2)
            break;
        const auto [a, b] = split(colours, *widest);
        *widest = a;
        boxes.push_back(b);
    }
    Cut cut;
    cut.palette.push_back(0);
    cut.entry.reserve(colours.size());
    for (const Box& box : boxes) {
        const auto number = std::uint8_t(cut.palette.size());
        cut.palette.push_back(mean_colour(colours, box));
        for (std::size_t i = box.begin; i < box.end; ++i)
            cut.entry.emplace(colours[i].colour, number);
    }
    return cut;
}

} // namespace

namespace {

int distance(QRgb a, QRgb b) {
    int d = 0;
    for (int k = 0; k < 4; ++k) {
        const int e = channel(a, k) - channel(b, k);
        d += e * e;
    }
    return d;
}

// The nearest entry (from 1) of `palette` to each colour asked for, remembered by colour.
class NearestEntry {
public:
    explicit NearestEntry(const std::vector<QRgb>& palette) : palette_(palette) {}
    std::uint8_t operator()(QRgb c) {
        const auto known = found_.find(c);
        if (known != found_.end())
            return known->second;
        std::size_t best = 1;
        for (std::size_t i = 2; i < palette_.size(); ++i)
            if (distance(c, palette_[i]) < distance(c, palette_[best]))
                best = i;
        return found_[c] = std::uint8_t(best);
    }

private:
    const std::vector<QRgb>& palette_;
    std::unordered_map<QRgb, std::uint8_t> found_;
};

// `c` moved by the 4 x 4 ordered pattern at (x, y), by up to half of `step` each way; the
// colour channels stay within the alpha, as premultiplied colours must.
QRgb dithered(QRgb c, int x, int y, int step) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int shift = (2 * kBayer[y & 3][x & 3] - 15) * step / 32;
    const int a = std::clamp(qAlpha(c) + shift, 1, 255);
    const auto move = [&](int v) { return std::clamp(v + shift, 0, a); };
    // Coarser keys keep the nearest-entry search to a few thousand colours a frame.
    return qRgba(move(qRed(c)) & ~1, move(qGreen(c)) & ~1, move(qBlue(c)) & ~1, a & ~1);
}

} // namespace

PalettePicture quantize_to_palette(const QImage& source, bool dither) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PalettePicture out;
    out.width = image.width();
    out.height = image.height();
    std::vector<Counted> colours = histogram(image);
    Cut cut = colours.empty() ? Cut{{0}, {}} : median_cut(std::move(colours));
    out.palette = std::move(cut.palette);
    out.indexes.resize(std::size_t(out.width) * std::size_t(out.height));
    if (dither && out.palette.size() > 2) {
        NearestEntry nearest(out.palette);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* indexes = out.indexes.data() + std::size_t(y) * std::size_t(out.width);
            for (int x = 0; x < image.width(); ++x)
                indexes[x] = qAlpha(row[x]) == 0 ? 0 : nearest(dithered(row[x], x, y, 8));
        }
        return out;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* indexes = out.indexes.data() + std::size_t(y) * std::size_t(out.width);
        QRgb last = 0;
        std::uint8_t last_entry = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            if (c != last) {
                last = c;
                last_entry = qAlpha(c) == 0 ? 0 : cut.entry.at(c);
            }
            indexes[x] = last_entry;
        }
    }
    return out;
}

} // namespace velmora::effectbuild
