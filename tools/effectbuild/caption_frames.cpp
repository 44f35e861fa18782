#include "caption_frames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <QLinearGradient>
#include <QPainter>

#include "particle_sprites.h"
#include "text_effect_bands.h"

namespace velmora::effectbuild {
namespace {

// Room kept between a caption and its band's edge, canvas pixels.
constexpr int kBandInset = 4;
// Canvas sizes are multiples of this, so the production size (x 2.4) is whole.
constexpr int kCanvasStep = 5;

QRectF rest_extent(const std::vector<PieceSprites>& sprites) {
    QRectF r;
    for (const PieceSprites& s : sprites)
        r = r.united(QRectF(s.rect()));
    return r;
}

std::vector<PieceSprites> draw_pieces(const std::vector<CaptionPiece>& pieces) {
    std::vector<PieceSprites> out;
    for (const CaptionPiece& p : pieces)
        out.push_back(draw_piece(p));
    return out;
}

// Letters swing about their foot.
std::vector<CaptionPiece> with_motion_pivots(std::vector<CaptionPiece> pieces, CaptionMotion motion) {
    if (motion == CaptionMotion::Swing)
        for (CaptionPiece& p : pieces)
            if (p.role == PieceRole::Glyph)
                p.pivot = QPointF(p.path.boundingRect().center().x(), p.path.boundingRect().bottom());
    return pieces;
}

int canvas_pixels_up(double production) {
    const int canvas = int(std::ceil(production / kProductionScale - 1e-6));
    return (canvas + kCanvasStep - 1) / kCanvasStep * kCanvasStep;
}

// The largest picture a band takes, canvas pixels in whole steps, kept off the band's edges.
QSize band_room(const text_bands::TextBand& band) {
    return {(band.canvas.width() - 2 * kBandInset) / kCanvasStep * kCanvasStep,
            (band.canvas.height() - 2 * kBandInset) / kCanvasStep * kCanvasStep};
}

text_bands::TextBand first_band(const CaptionSource& caption) { return *text_bands::band_of(caption.marks.front()); }

} // namespace

// The caption laid out at its designed title size, shrunk until its still fits its band.
CaptionFrames::Fitted CaptionFrames::fit_to_band(const CaptionSource& caption, const CaptionFonts& fonts) {
    const text_bands::TextBand band = first_band(caption);
    const QSizeF room = QSizeF(band_room(band)) * kProductionScale;
    const CaptionMotion motion = caption_motion_named(caption.motion);
    double size = SourceValues(caption.look, "look").number("size");
    for (int attempt = 0;; ++attempt) {
        Fitted fitted;
        fitted.layout = lay_out_caption(caption, size, fonts);
        fitted.layout.pieces = with_motion_pivots(fitted.layout.pieces, motion);
        fitted.sprites = draw_pieces(fitted.layout.pieces);
        fitted.rest = rest_extent(fitted.sprites);
        const double fit = std::min(room.width() / fitted.rest.width(), room.height() / fitted.rest.height());
        if (fit >= 1)
            return fitted;
        if (attempt == 5)
            throw std::runtime_error("does not fit its band " + std::string(1, band.mark) + " even when shrunk");
        size *= fit * 0.98;
    }
}

CaptionFrames::CaptionFrames(const CaptionSource& caption, const CaptionFonts& fonts)
    : CaptionFrames(caption, fit_to_band(caption, fonts)) {}

CaptionFrames::CaptionFrames(const CaptionSource& caption, Fitted fitted)
    : frames_(caption.frames), layout_(std::move(fitted.layout)), sprites_(std::move(fitted.sprites)),
      timeline_(caption_motion_named(caption.motion), frames_, layout_.pieces, layout_.title_pixels),
      middle_(fitted.rest.center()), rest_(fitted.rest) {
    const text_bands::TextBand band = first_band(caption);
    size_picture(band_room(band));
    damp_motion_to_picture();
    place_in_band(band);
}

// The picture takes the room the motion needs, within the band.
void CaptionFrames::size_picture(QSize room) {
    const QSizeF wanted(rest_.width() + layout_.title_pixels * 0.9, rest_.height() + layout_.title_pixels * 0.9);
    canvas_size_ = QSize(std::min(canvas_pixels_up(wanted.width()), room.width()),
                         std::min(canvas_pixels_up(wanted.height()), room.height()));
    const QSize production = (QSizeF(canvas_size_) * kProductionScale).toSize();
    picture_ = QRect(QPoint(int(std::floor(middle_.x() - production.width() / 2.0)),
                            int(std::floor(middle_.y() - production.height() / 2.0))),
                     production);
}

// Where the band is too small for the motion, its travel is damped until it stays inside.
void CaptionFrames::damp_motion_to_picture() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        QRectF reach;
        for (int f = 0; f < frames_; ++f)
            reach = reach.united(reach_at(f, amplitude_));
        if (QRectF(picture_).contains(reach))
            return;
        amplitude_ *= 0.8;
    }
}

// Wide bands centre the caption; corner bands keep it to their outer side.
void CaptionFrames::place_in_band(const text_bands::TextBand& band) {
    const QRect inside = band.canvas.adjusted(kBandInset, kBandInset, -kBandInset, -kBandInset);
    int x = inside.left() + (inside.width() - canvas_size_.width()) / 2;
    if (band.shape == text_bands::BandShape::Corner)
        x = band.mark == 'B' || band.mark == 'D' ? inside.left() : inside.right() + 1 - canvas_size_.width();
    canvas_position_ = QPoint(x, inside.top() + (inside.height() - canvas_size_.height()) / 2);
}

QTransform CaptionFrames::piece_transform(const CaptionPose& pose, std::size_t i) const {
    const PiecePose& p = pose.pieces[i];
    const QPointF pivot = layout_.pieces[i].pivot;
    QTransform t;
    t.translate(-picture_.left(), -picture_.top());
    t.translate(middle_.x() + pose.offset.x(), middle_.y() + pose.offset.y());
    t.scale(pose.scale, pose.scale);
    t.translate(-middle_.x(), -middle_.y());
    t.translate(pivot.x() + p.offset.x(), pivot.y() + p.offset.y());
    t.rotate(p.angle);
    t.scale(p.scale * p.scale_x, p.scale);
    t.translate(-pivot.x(), -pivot.y());
    // At rest a piece lies on whole pixels, so the still is as sharp as it was drawn.
    if (t.type() <= QTransform::TxTranslate && std::abs(t.dx() - std::round(t.dx())) < 0.01 &&
        std::abs(t.dy() - std::round(t.dy())) < 0.01)
        t = QTransform::fromTranslate(std::round(t.dx()), std::round(t.dy()));
    return t;
}

// Where the caption's pieces reach at `frame`, in caption coordinates.
QRectF CaptionFrames::reach_at(int frame, double amplitude) const {
    const CaptionPose pose = timeline_.pose(frame, amplitude);
    const QTransform back_to_caption = QTransform::fromTranslate(picture_.left(), picture_.top());
    QRectF reach;
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (pose.pieces[i].opacity * pose.opacity > 0.02)
            reach = reach.united((piece_transform(pose, i) * back_to_caption).mapRect(QRectF(sprites_[i].rect())));
    return reach;
}

void CaptionFrames::lay_pieces(QPainter& painter, const CaptionPose& pose, Layer layer) const {
    const bool backs = layer == Layer::Backs;
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const double opacity = pose.pieces[i].opacity * pose.opacity;
        const bool banner = layout_.pieces[i].role == PieceRole::Banner;
        if (opacity <= 0.002 || (layer == Layer::Banners && !banner) || (layer == Layer::Fronts && banner))
            continue;
        const QImage& image = backs ? sprites_[i].back : sprites_[i].body;
        painter.setTransform(piece_transform(pose, i));
        // A bloom lays the glow more than once.
        for (double strength = backs ? pose.glow : 1; strength > 0.001; strength -= 1) {
            painter.setOpacity(opacity * std::min(1.0, strength));
            painter.drawImage(sprites_[i].origin, image);
        }
    }
    painter.resetTransform();
    painter.setOpacity(1);
}

// A slanted band of light passing over the letters (only where they are drawn).
void CaptionFrames::draw_sheen(QImage& bodies, double position) const {
    const double w = bodies.width(), h = bodies.height();
    const double x = -0.3 * w + position * 1.6 * w;
    QLinearGradient band(QPointF(x - h * 0.6, 0), QPointF(x + h * 0.2, h));
    band.setColorAt(0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 190));
    band.setColorAt(1, QColor(255, 255, 255, 0));
    QPainter p(&bodies);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(bodies.rect(), band);
}

// Hides what is not yet written on and puts a glint on the pen.
void CaptionFrames::write_on(QImage& image, const CaptionPose& pose) const {
    const double feather = layout_.title_pixels * 0.5;
    const QRectF ink = layout_.title_ink.translated(-picture_.topLeft());
    const double edge = ink.left() - feather + *pose.reveal * (ink.width() + 2 * feather);
    QPainter p(&image);
    QLinearGradient mask(QPointF(edge - feather, 0), QPointF(edge, 0));
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(image.rect(), mask);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    SpritePose glint;
    glint.centre = QPointF(edge - feather * 0.5, ink.center().y());
    glint.size = layout_.title_pixels * 0.9;
    glint.alpha = pose.opacity * std::sin(std::clamp(*pose.reveal, 0.0, 1.0) * 3.14159);
    glint.colour = QColor(255, 244, 214);
    glint.angle = *pose.reveal * 90;
    draw_sprite(p, Sprite::Glint, glint);
}

QImage CaptionFrames::production_frame(int frame) const {
    const CaptionPose pose = timeline_.pose(frame, amplitude_);
    QImage image(picture_.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage bodies = image;
    {
        // Shadows and glows under everything, then a banner's face, then the letters and
        // ornaments, which alone take the sheen.
        QPainter backs(&image);
        backs.setRenderHint(QPainter::SmoothPixmapTransform);
        lay_pieces(backs, pose, Layer::Backs);
        lay_pieces(backs, pose, Layer::Banners);
        QPainter fronts(&bodies);
        fronts.setRenderHint(QPainter::SmoothPixmapTransform);
        lay_pieces(fronts, pose, Layer::Fronts);
    }
    if (pose.sheen)
        draw_sheen(bodies, *pose.sheen);
    QPainter(&image).drawImage(0, 0, bodies);
    if (pose.reveal)
        write_on(image, pose);
    return image;
}

} // namespace velmora::effectbuild
