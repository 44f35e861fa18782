#include "preview/pictures_apart.h"

#include "preview/placed_picture.h"
#include "preview/rlottie_frames.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <rlottie.h>
#include <rlottiecommon.h>

namespace velmora {
namespace {

// A mask's outline in the render tree: points as x, y pairs (`ptCount` of them: a mask counts
// points where a node counts coordinates), elements move, line, cubic (three points), close.
QPainterPath painter_path(const LOTMask& mask) {
    QPainterPath result;
    const auto& path = mask.mPath;
    std::size_t point = 0;
    const auto take = [&](std::size_t count) {
        const bool enough = point + count <= path.ptCount;
        point += count;
        return enough;
    };
    const auto at = [&](std::size_t i) { return QPointF(path.ptPtr[2 * i], path.ptPtr[2 * i + 1]); };
    for (std::size_t i = 0; i < path.elmCount; ++i) {
        switch (path.elmPtr[i]) {
        case 0:
            if (!take(1))
                return {};
            result.moveTo(at(point - 1));
            break;
        case 1:
            if (!take(1))
                return {};
            result.lineTo(at(point - 1));
            break;
        case 2:
            if (!take(3))
                return {};
            result.cubicTo(at(point - 3), at(point - 2), at(point - 1));
            break;
        default:
            result.closeSubpath();
        }
    }
    return result;
}

const LOTLayerNode* layer_named(const LOTLayerNode& root, const std::string& name) {
    for (std::size_t i = 0; i < root.mLayerList.size; ++i)
        if (const char* keypath = root.mLayerList.ptr[i]->keypath; keypath && name == keypath)
            return root.mLayerList.ptr[i];
    return nullptr;
}

// What of a picture its layer's masks leave open.
struct Opening {
    bool understood = true;               // false when Qt cannot clip as the masks do
    std::optional<QPainterPath> clip;     // none when the picture shows whole
};

// Qt clips as the masks do when each adds at full strength: the picture shows within their union
// (in frame pixels). One that holds all of the picture but its outermost pixel leaves it whole:
// there a mask opened exactly to the picture's edge and the edge's own antialiasing meet.
Opening open_part(const LOTLayerNode& layer, const QTransform& placement, QSizeF picture) {
    if (layer.mMaskList.size == 0)
        return {};
    const double scale = std::max(std::hypot(placement.m11(), placement.m12()), 1e-6);
    const double inset = std::min({1.0 / scale, picture.width() / 2, picture.height() / 2});
    QPainterPath inner;
    inner.addPolygon(placement.map(QPolygonF(QRectF(QPointF(0, 0), picture).adjusted(inset, inset, -inset, -inset))));
    inner.closeSubpath();
    QPainterPath open;
    for (std::size_t i = 0; i < layer.mMaskList.size; ++i) {
        const LOTMask& mask = layer.mMaskList.ptr[i];
        if (mask.mMode != MaskAdd || mask.mAlpha != 255)
            return {false, {}};
        QPainterPath outline = painter_path(mask);
        if (outline.isEmpty() && mask.mPath.elmCount > 0)
            return {false, {}};   // an outline the render tree gives in a form not understood
        outline.setFillRule(Qt::WindingFill);
        if (outline.contains(inner))
            return {};
        open = i == 0 ? outline : open.united(outline);
    }
    return {true, open};
}

QImage decoded(const QByteArray& file) {
    QImage image = QImage::fromData(file);
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

std::unique_ptr<PicturesApart> PicturesApart::load(const TemplateMovie::Parts& parts) {
    if (parts.pictures.empty())
        return nullptr;
    std::unique_ptr<PicturesApart> apart(new PicturesApart);
    apart->scene_ = animation_from_json(parts.scene_without_pictures);
    apart->scene_outlines_ = animation_from_json(parts.scene_without_pictures);
    apart->probe_ = animation_from_json(parts.picture_probe);
    if (!apart->scene_ || !apart->scene_outlines_ || !apart->probe_)
        return nullptr;
    std::size_t width = 0, height = 0;
    apart->probe_->size(width, height);
    apart->canvas_ = QSize(int(width), int(height));
    for (auto it = parts.pictures.rbegin(); it != parts.pictures.rend(); ++it) {
        Picture picture{{}, nullptr, it->probe_name, it->depth};
        if (it->drawing.empty())
            picture.pixels = decoded(it->file);
        else
            picture.drawing = ShapeSprite::load(it->drawing);
        if (picture.pixels.isNull() && !picture.drawing)
            return nullptr;
        apart->pictures_.push_back(std::move(picture));
    }
    // The render tree lists a composition's layers bottom first; render() checks it lists them all.
    apart->scene_depths_.assign(parts.scene_without_pictures_depths.rbegin(), parts.scene_without_pictures_depths.rend());
    return apart;
}

PicturesApart::~PicturesApart() = default;

// rlottie fits the movie into the frame keeping its aspect.
double PicturesApart::scale_to(QSize size) const {
    return std::min(double(size.width()) / canvas_.width(), double(size.height()) / canvas_.height());
}

bool PicturesApart::place(int frame, QSize size, std::vector<Shown>& shown) const {
    const LOTLayerNode* tree = probe_->renderTree(size_t(frame), size_t(size.width()), size_t(size.height()));
    if (!tree)
        return false;
    for (const Picture& picture : pictures_) {
        const LOTLayerNode* layer = layer_named(*tree, picture.probe_name);
        if (!layer)
            return false;
        const LOTNode* node = layer->mVisible ? picture_node(*layer) : nullptr;
        if (!node || node->mImageInfo.mAlpha == 0)
            continue;
        QImage pixels = picture.pixels;
        QTransform placement = placement_of(*node);
        if (picture.drawing) {
            const ShapeSprite::Drawing& drawing = picture.drawing->drawn_at(scale_to(size));
            pixels = drawing.pixels;
            placement = drawing.to_layer * placement;
        }
        const Opening open = open_part(*layer, placement, QSizeF(pixels.size()));
        if (!open.understood)
            return false;
        const QRectF bounds = placement.mapRect(QRectF(pixels.rect()));
        shown.push_back({&picture, {std::move(pixels), placement, node->mImageInfo.mAlpha / 255.0, open.clip}, bounds});
    }
    return true;
}

void PicturesApart::find_reach(const LOTLayerNode& scene, std::vector<Shown>& shown) const {
    for (std::size_t i = 0; i < scene.mLayerList.size; ++i) {
        const LOTLayerNode& layer = *scene.mLayerList.ptr[i];
        if (!layer.mVisible)
            continue;
        std::optional<QRectF> reach;
        for (Shown& picture : shown) {
            if (!reach)
                reach = reach_of(layer);
            if (reach->intersects(picture.bounds))
                (scene_depths_[i] < picture.picture->depth ? picture.reached_from_above : picture.reached_from_below) = true;
        }
    }
}

// A picture goes over the scene when nothing above it reaches it, else under the scene when
// nothing below it does and the caller lays pictures there. A picture over the scene must not
// come to lie over one under it that the movie puts above it.
bool PicturesApart::keeps_order(const std::vector<Shown>& shown, bool under_allowed) {
    for (const Shown& picture : shown)
        if (picture.goes_under() && (!under_allowed || picture.reached_from_below))
            return false;
    for (const Shown& over : shown)
        for (const Shown& under : shown)
            if (!over.goes_under() && under.goes_under() && over.picture->depth > under.picture->depth
                && over.bounds.intersects(under.bounds))
                return false;
    return true;
}

bool PicturesApart::arrange(int frame, QSize size, bool under_allowed, Arrangement& arrangement) const {
    std::vector<Shown> shown;
    if (!place(frame, size, shown))
        return false;
    const LOTLayerNode* tree = scene_outlines_->renderTree(size_t(frame), size_t(size.width()), size_t(size.height()));
    if (!tree || tree->mLayerList.size != scene_depths_.size())
        return false;
    find_reach(*tree, shown);
    if (!keeps_order(shown, under_allowed))
        return false;
    arrangement.under.clear();
    arrangement.over.clear();
    for (const Shown& picture : shown)
        (picture.goes_under() ? arrangement.under : arrangement.over).push_back(picture.laid);
    arrangement.reach = reach_on_frame(*tree, size);
    arrangement.scene_tree = tree;
    return true;
}

bool PicturesApart::render(int frame, QImage& scene, std::vector<PlacedPicture>* under) const {
    Arrangement arrangement;
    if (!arrange(frame, scene.size(), under != nullptr, arrangement))
        return false;
    render_animation(*scene_, frame, scene);
    if (under)
        under->insert(under->end(), arrangement.under.begin(), arrangement.under.end());
    if (arrangement.over.empty())
        return true;
    QPainter painter(&scene);
    for (const PlacedPicture& picture : arrangement.over)
        lay_picture(painter, picture);
    return true;
}

} // namespace velmora
