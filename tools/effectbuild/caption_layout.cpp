/*
 * Turns a caption's text and look settings into drawable pieces measured in production pixels.
 * lay_out_caption first reads the look into three dresses: title, sub-line and ornaments. It then
 * sets the title one piece per drawn letter through lay_out_line and sets any sub-line as a single
 * piece centred under it. Finally it passes both ink boxes to ornament_pieces and returns
 * everything in drawing order with banners first. CaptionFonts loads each family and weight once
 * at 100 px and hands out resized copies, so reusing one instance across captions avoids
 * reloading.
 */
#include "caption_layout.h"

#include <algorithm>
#include <stdexcept>
#include <QPainterPathStroker>

#include "caption_ornaments.h"
#include "source_values.h"

namespace velmora::effectbuild {
namespace {

// Glyph outlines of one line, already moved to their final positions, plus `ink`, the union of
// their boxes. A space keeps its slot in `glyphs` but adds no ink, because an empty path's box is
// a null rect and `united()` ignores null rects.
struct LineGlyphs {
    std::vector<QPainterPath> glyphs;   // one per character, empty for a space
    QRectF ink;
};

// `text` in one line from x = 0 with its baseline at `baseline`, letter by letter.
LineGlyphs lay_out_line(const QString& text, const QRawFont& font, double tracking, double baseline) {
    // Glyph indexes and UCS-4 code points must match one to one, or letters could not map onto
    // glyph pieces. Any difference in count throws instead of mislabelling pieces.
    const QList<quint32> indexes = font.glyphIndexesForString(text);
    const QList<uint> codes = text.toUcs4();
    if (indexes.size() != codes.size())
        throw std::runtime_error("cannot lay out \"" + text.toStdString() + "\" one glyph per character");
    const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    LineGlyphs line;
    double x = 0;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        // Index 0 is the font's missing-glyph slot. A space may land there because it draws
        // nothing, but any other character is reported as absent from the font.
        if (indexes[i] == 0 && codes[i] != ' ')
            throw std::runtime_error("font " + font.familyName().toStdString() + " has no glyph for U+" +
                                     QString::number(codes[i], 16).toStdString());
        QPainterPath glyph = codes[i] == ' ' ? QPainterPath() : font.pathForGlyph(indexes[i]).translated(x, baseline);
        line.ink = line.ink.united(glyph.boundingRect());
        line.glyphs.push_back(glyph);
        // The advance is added for spaces too, so a space still leaves a gap. Tracking adds the
        // same extra spacing after every character: with a 96 px title the default is 0.04 × 96 =
        // 3.84 px.
        x += advances[i].x() + tracking;
    }
    return line;
}

// Dresses for the title, the sub-line and the ornaments, from the look's settings.
struct Looks {
    PieceLook title, sub, ornament;
    std::vector<QColor> accents;
};

// The sub-line and ornament dresses start as copies of the title's and override only some fields,
// so shadow and glow colours carry over to them. Widths, offsets and blurs are given in
// effect-canvas pixels and multiplied by `scale`; colours and gloss are not scaled.
Looks read_looks(const SourceValues& v, double scale) {
    Looks l;
    const std::vector<QColor> fill = v.colours("fill");
    // With a single fill colour, front and back are the same, so the title is flat. With more
    // colours the title gets a gradient from the first colour to the last.
    l.title.fill_top = fill.front();
    l.title.fill_bottom = fill.back();
    l.title.outline = v.colour("outline");
    l.title.outline_width = v.number("outline_width") * scale;
    l.title.halo = v.colour("halo", Qt::transparent);
    l.title.halo_width = v.number("halo_width", 0) * scale;
    l.title.shadow = v.colour("shadow", QColor(0, 0, 0, 140));
    const auto offset = v.range("shadow_offset", {1.5, 2.0});
    l.title.shadow_offset = QPointF(offset.first, offset.second) * scale;
    l.title.shadow_blur = v.number("shadow_blur", 3) * scale;
    l.title.glow = v.colour("glow", Qt::transparent);
    l.title.glow_blur = v.number("glow_blur", 0) * scale;
    l.title.gloss = v.number("gloss", 0);

    l.sub = l.title;
    l.sub.fill_top = l.sub.fill_bottom = v.colour("sub_fill", fill.front());
    l.sub.outline = v.colour("sub_outline", l.title.outline);
    l.sub.outline_width = v.number("sub_outline_width", v.number("outline_width") * 0.6) * scale;
    l.sub.halo_width = 0;
    l.sub.glow_blur = l.title.glow_blur * 0.5;
    l.sub.gloss = 0;

    // Without an accent list the ornaments fall back to the fill's last colour, so the frame built
    // from these looks carries at least one accent.
    l.accents = v.has("accent") ? v.colours("accent") : std::vector<QColor>{fill.back()};
    l.ornament = l.title;
    l.ornament.outline_width = l.title.outline_width * 0.7;
    l.ornament.halo_width = 0;
    l.ornament.gloss = 0;
    return l;
}

// The pivot is the centre of the path's box: the point that piece angles turn about, unless a
// builder moves it later.
CaptionPiece piece(PieceRole role, int index, const QPainterPath& path, const PieceLook& look) {
    CaptionPiece p;
    p.role = role;
    p.index = index;
    p.path = path;
    p.look = look;
    p.pivot = path.boundingRect().center();
    return p;
}

} // namespace

// The cache key is family and weight only, so every size shares one 100 px load and gets a resized
// copy. `loaded_` is mutable so that this const method can fill the cache. Unknown names throw
// before anything is loaded.
QRawFont CaptionFonts::font(const std::string& family, const std::string& weight, double pixel_size) const {
    if (family != "serif" && family != "sans")
        throw std::runtime_error("font \"" + family + "\" is not serif or sans");
    if (weight != "regular" && weight != "bold")
        throw std::runtime_error("weight \"" + weight + "\" is not regular or bold");
    const std::string key = family + "/" + weight;
    auto found = loaded_.find(key);
    if (found == loaded_.end())
        found = loaded_.emplace(key, fonts_.font(family, weight, 100)).first;
    QRawFont sized = found->second;
    sized.setPixelSize(pixel_size);
    return sized;
}

CaptionLayout lay_out_caption(const CaptionSource& caption, double title_canvas_size, const CaptionFonts& fonts) {
    const SourceValues v(caption.look, "look");
    const double scale = kProductionScale;
    // Converts the effect-canvas size to production pixels: a 40 px title is set at 96 px.
    const double title_px = title_canvas_size * scale;
    Looks looks = read_looks(v, scale);

    const QRawFont title_font = fonts.font(v.text("font"), v.text("weight", "bold"), title_px);
    // Putting the baseline at the ascent places the line's top near y = 0, with tracking given as
    // a fraction of the font size.
    const LineGlyphs title = lay_out_line(caption.text, title_font, v.number("tracking", 0.04) * title_px,
                                          title_font.ascent());
    // The title's fill runs over its letters' height, the same for every letter.
    looks.title.fill_from_y = title.ink.top();
    looks.title.fill_to_y = title.ink.bottom();

    CaptionLayout layout;
    layout.title_ink = title.ink;
    layout.title_pixels = title_px;
    QRectF sub_ink;
    std::vector<CaptionPiece> letters;
    // Only drawn letters get pieces, and `layout.letters++` gives them consecutive indexes. The
    // index therefore counts letters without spaces, which the timeline uses for staggering.
    for (const QPainterPath& g : title.glyphs)
        if (!g.isEmpty())
            letters.push_back(piece(PieceRole::Glyph, layout.letters++, g, looks.title));

    std::vector<CaptionPiece> sub;
    if (!caption.sub.isEmpty()) {
        // Capital Latin letters read at a third of the title's size; Chinese needs about half.
        const bool latin = std::all_of(caption.sub.begin(), caption.sub.end(), [](QChar c) { return c.unicode() < 0x80; });
        const double sub_px = v.number("sub_size", title_canvas_size * (latin ? 0.34 : 0.46)) * scale;
        const QRawFont sub_font = fonts.font(v.text("sub_font", "sans"), v.text("sub_weight", "bold"), sub_px);
        const LineGlyphs line = lay_out_line(caption.sub, sub_font, v.number("sub_tracking", 0.12) * sub_px, 0);
        QPainterPath path;
        for (const QPainterPath& g : line.glyphs)
            path.addPath(g);
        // Centred under the title, a little apart from it, or below a banner round the title.
        const double gap = title_px * (caption.ornament == "banner" ? 0.36 : 0.14);
        // Moves the sub-line so its ink centre lines up horizontally with the title ink's centre
        // and its ink top sits `gap` below the title ink's bottom. With a 96 px title the gap is
        // 13.44 px, or 34.56 px when there is a banner.
        path.translate(title.ink.center().x() - line.ink.center().x(), title.ink.bottom() + gap - line.ink.top());
        // When there is no sub-line, `sub_ink` stays a null rect, and the ornament frame receives
        // it as it is.
        sub_ink = path.boundingRect();
        looks.sub.fill_from_y = sub_ink.top();
        looks.sub.fill_to_y = sub_ink.bottom();
        sub.push_back(piece(PieceRole::Sub, 0, path, looks.sub));
    }

    // The frame carries both ink boxes, the title size, the accents and the seed, so ornaments can
    // place and colour themselves around the words.
    OrnamentFrame frame{title.ink, sub_ink, title_px, looks.accents, looks.ornament, caption.seed};
    std::vector<CaptionPiece> ornaments = ornament_pieces(caption.ornament, frame);
    // Banners lie behind everything; the rest draw in the order they were made.
    for (CaptionPiece& o : ornaments)
        if (o.role == PieceRole::Banner)
            layout.pieces.push_back(o);
    for (auto* group : {&letters, &sub})
        layout.pieces.insert(layout.pieces.end(), group->begin(), group->end());
    for (CaptionPiece& o : ornaments)
        if (o.role != PieceRole::Banner)
            layout.pieces.push_back(o);
    return layout;
}

} // namespace velmora::effectbuild
