/*
 * Draws one caption piece into two transparent sprites sized to hold everything its look can
 * paint. draw_piece works out how far halo, glow, blur and shadow offset reach past the path,
 * sizes both images to the path's bounds grown by that reach, then has draw_back put the glow and
 * shadow on `back` and draw_body put the halo, outline, fill and sheen on `body`. Both helpers
 * shift their painter by the sprites' origin, so the piece's caption coordinates land inside the
 * images.
 */
#include "caption_sprites.h"

#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>

#include "box_blur.h"

namespace velmora::effectbuild {
namespace {

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A zero width or a fully clear colour draws nothing, which is how a look turns off its halo or
// outline.
void stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    if (width <= 0 || colour.alpha() == 0)
        return;
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
}

void draw_body(QImage& image, QPoint origin, const CaptionPiece& piece) {
    const PieceLook& l = piece.look;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-origin);
    // Strokes are centred on the outline, so twice the width shows outside it.
    stroke(p, piece.path, l.halo, 2 * (l.outline_width + l.halo_width) * (l.halo_width > 0));
    stroke(p, piece.path, l.outline, 2 * l.outline_width);
    QLinearGradient fill(0, l.fill_from_y, 0, l.fill_to_y);
    fill.setColorAt(0, l.fill_top);
    fill.setColorAt(1, l.fill_bottom);
    p.fillPath(piece.path, fill);
    if (l.gloss > 0) {
        // A sheen over the upper half, fading out towards the middle.
        QLinearGradient sheen(0, l.fill_from_y, 0, (l.fill_from_y + l.fill_to_y) / 2);
        sheen.setColorAt(0, QColor(255, 255, 255, int(150 * l.gloss)));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(piece.path, sheen);
    }
}

void draw_back(QImage& image, QPoint origin, const CaptionPiece& piece) {
    const PieceLook& l = piece.look;
    const double spread = l.outline_width + l.halo_width;
    if (l.glow.alpha() > 0 && l.glow_blur > 0) {
        QImage glow = blank(image.size());
        {
            QPainter p(&glow);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-origin);
            p.fillPath(piece.path, l.glow);
            stroke(p, piece.path, l.glow, 2 * spread + l.glow_blur * 0.6);
        }
        box_blur(glow, l.glow_blur);
        QPainter(&image).drawImage(0, 0, glow);
    }
    if (l.shadow.alpha() > 0) {
        QImage shadow = blank(image.size());
        {
            QPainter p(&shadow);
            p.setRenderHint(QPainter::Antialiasing);
            // The shadow is the path moved by shadow_offset and thickened by the same outline and
            // halo spread as the body.
            p.translate(-origin + l.shadow_offset);
            p.fillPath(piece.path, l.shadow);
            stroke(p, piece.path, l.shadow, 2 * spread);
        }
        box_blur(shadow, l.shadow_blur);
        QPainter(&image).drawImage(0, 0, shadow);
    }
}

} // namespace

PieceSprites draw_piece(const CaptionPiece& piece) {
    const PieceLook& l = piece.look;
    const double spread = l.outline_width + l.halo_width;
    // Example: outline 4, halo 2, glow blur 10, shadow blur 6, offset (3, 4): spread is 6, the
    // glow needs 22 + 3 = 25 and the shadow 13.2 + 5 = 18.2, so reach is 6 + 25 + 2 = 33 pixels on
    // every side. A smaller reach would cut the blur or shadow at the sprite's edge.
    const double reach = spread + std::max({l.glow_blur * 2.2 + l.glow_blur * 0.3,
                                            l.shadow_blur * 2.2 + std::hypot(l.shadow_offset.x(), l.shadow_offset.y())}) + 2;
    const QRect box = piece.path.boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
    PieceSprites sprites{blank(box.size()), blank(box.size()), box.topLeft()};
    draw_back(sprites.back, sprites.origin, piece);
    draw_body(sprites.body, sprites.origin, piece);
    return sprites;
}

} // namespace velmora::effectbuild
