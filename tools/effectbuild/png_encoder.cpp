#include "png_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <stdexcept>
#include <vector>
#include <png.h>

#include "palette_quantizer.h"

namespace velmora::effectbuild {
namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void no_flush(png_structp) {}

// Runs inside libpng's setjmp frame: only plain data lives here, nothing with a destructor.
bool write_truecolour(png_structp png, png_infop info, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Sub and Up filters with zlib's level 6 keep the encoding quick and the frames nearly as
    // small as the slowest settings make them; they also decode fastest in the album.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The same for a palette picture; `colours` and `alphas` hold `count` entries.
bool write_indexed(png_structp png, png_infop info, int width, int height, png_bytep* rows, png_colorp colours,
                   png_bytep alphas, int count) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, count);
    png_set_tRNS(png, info, alphas, count, nullptr);
    // Filters do not help palette indexes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// What premultiplying straight `value` by `alpha` gives, exactly as Qt does it on loading.
int premultiplied(int value, int alpha) {
    const int t = value * alpha;
    return (t + (t >> 8) + 0x80) >> 8;
}

// The straight value for premultiplied `p` at `alpha` nearest to `wanted`. A faint pixel's
// premultiplied colour is shared by many straight colours; choosing the one nearest its
// neighbour turns the noise that plain unpremultiplying makes of soft glows into smooth runs
// that compress several times better, and the picture loads back premultiplied exactly as it
// was drawn.
int straight_near(int p, int alpha, int wanted) {
    const int plain = std::min(255, (p * 255 + alpha / 2) / alpha);
    const int low = std::max(0, ((2 * p - 1) * 255 + 2 * alpha - 1) / (2 * alpha));
    const int high = std::min(255, ((2 * p + 1) * 255) / (2 * alpha));
    const int v = std::clamp(wanted, std::min(low, plain), std::max(high, plain));
    return premultiplied(v, alpha) == p ? v : plain;
}

// Straight RGBA bytes of a premultiplied picture, each faint pixel's colour chosen near the
// one to its left.
QImage straight_rgba(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(source.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* row = out.scanLine(y);
        int previous[3] = {0, 0, 0};
        for (int x = 0; x < source.width(); ++x, row += 4) {
            const QRgb c = in[x];
            const int a = qAlpha(c);
            const int premult[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int k = 0; k < 3; ++k) {
                row[k] = uchar(a == 0 ? 0 : straight_near(premult[k], a, previous[k]));
                previous[k] = a == 0 ? previous[k] : row[k];
            }
            row[3] = uchar(a);
        }
    }
    return out;
}

// A libpng writer appending to a byte array, released however it ends.
class PngWriter {
public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!png_ || !info_) {
            png_destroy_write_struct(&png_, nullptr);
            throw std::runtime_error("libpng cannot start a PNG");
        }
        png_set_write_fn(png_, &out_, append_bytes, no_flush);
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    QByteArray finished(bool written) const {
        if (!written)
            throw std::runtime_error("libpng failed to write a frame");
        return out_;
    }

private:
    QByteArray out_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

QByteArray truecolour_png(const QImage& image) {
    // Straight (not premultiplied) alpha, as PNG stores it; transparent pixels become 0,0,0,0.
    const QImage rgba = straight_rgba(image);
    std::vector<png_bytep> rows(std::size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(rgba.constScanLine(y));
    PngWriter writer;
    return writer.finished(write_truecolour(writer.png(), writer.info(), rgba.width(), rgba.height(), rows.data()));
}

QByteArray palette_png(const QImage& image, bool dither) {
    PalettePicture picture = quantize_to_palette(image, dither);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const QRgb c : picture.palette) {
        const int a = qAlpha(c);
        const auto straight = [a](int p) { return png_byte(a == 0 ? 0 : std::min(255, (p * 255 + a / 2) / a)); };
        colours.push_back({straight(qRed(c)), straight(qGreen(c)), straight(qBlue(c))});
        alphas.push_back(png_byte(a));
    }
    std::vector<png_bytep> rows(std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[std::size_t(y)] = picture.indexes.data() + std::size_t(y) * std::size_t(picture.width);
    PngWriter writer;
    return writer.finished(write_indexed(writer.png(), writer.info(), picture.width, picture.height, rows.data(),
                                         colours.data(), alphas.data(), int(colours.size())));
}

} // namespace

QByteArray encode_png(const QImage& image, PngColours colours) {
    return colours == PngColours::TrueColour ? truecolour_png(image) : palette_png(image, colours == PngColours::DitheredPalette);
}

} // namespace velmora::effectbuild
