#include "preview/movie_renderer.h"

#include "core/data_error.h"
#include "preview/rlottie_frames.h"
#include "preview/shape_sprite.h"

#include <QTransform>
#include <rlottie.h>
#include <rlottiecommon.h>

namespace velmora {
namespace {

// The first picture node of a layer tree: the background movie has one picture layer.
const LOTNode* first_picture(const LOTLayerNode* layer) {
    if (!layer)
        return nullptr;
    if (const LOTNode* node = picture_node(*layer))
        return node;
    for (std::size_t i = 0; i < layer->mLayerList.size; ++i)
        if (const LOTNode* node = first_picture(layer->mLayerList.ptr[i]))
            return node;
    return nullptr;
}

// rlottie draws a gradient between fully opaque colours at alpha 254. A picture (Format_ARGB32_
// Premultiplied) no more transparent than that is made opaque (Format_RGB32), as laying it over
// black would: being premultiplied, its colours stay as they are.
void make_opaque_if_nearly(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) < 254)
                return;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

// The picture is an opaque JPEG, taken with the nearest-pixel sampling rlottie itself uses.
PlacedPicture placed(const LOTNode& picture) {
    return {QImage(picture.mImageInfo.data, int(picture.mImageInfo.width), int(picture.mImageInfo.height),
                   int(picture.mImageInfo.width) * 4, QImage::Format_RGB32),
            placement_of(picture), 1, std::nullopt};
}

} // namespace

MovieRenderer::MovieRenderer(const TemplateMovie& movie, int background_opacity_percent) : path_(movie.path()) {
    if (load_parts(movie.parts(background_opacity_percent, ShapeSprite::pays_to_draw_apart)))
        return;
    // A part rlottie refuses on its own, or a background picture it does not place, leaves the
    // whole movie to rlottie.
    background_.reset();
    scene_json_.clear();
    still_top_.reset();
    still_bottom_.reset();
    pictures_.reset();
    scene_ = animation_from_json(movie.lottie_json(background_opacity_percent));
    if (!scene_)
        throw DataError(QStringLiteral("The movie %1 cannot be played: rlottie refused it").arg(movie.path()));
}

MovieRenderer::~MovieRenderer() = default;

bool MovieRenderer::load_parts(const TemplateMovie::Parts& parts) {
    scene_json_ = parts.scene;
    if (!parts.background.empty()) {
        background_ = animation_from_json(parts.background);
        if (!background_ || !background_picture(0, {1920, 1080}))
            return false;
    }
    if (!parts.still_top.empty()) {
        still_top_ = animation_from_json(parts.still_top);
        if (!still_top_)
            return false;
    }
    if (!parts.still_bottom.empty()) {
        still_bottom_ = animation_from_json(parts.still_bottom);
        if (!still_bottom_)
            return false;
    }
    // Pictures rlottie or Qt cannot take apart stay in the scene.
    pictures_ = PicturesApart::load(parts);
    // With its pictures laid apart, the scene is drawn whole only on frames where they cannot
    // be; until then rlottie need not decode and keep them a second time. rlottie has read every
    // layer of it by now, in the scene without pictures or in the probe that places them.
    if (!pictures_)
        scene_ = animation_from_json(parts.scene);
    return pictures_ || scene_;
}

rlottie::Animation& MovieRenderer::whole_scene() const {
    if (!scene_)
        scene_ = animation_from_json(scene_json_);
    if (!scene_)
        throw DataError(QStringLiteral("The movie %1 cannot be played: rlottie refused it").arg(path_));
    return *scene_;
}

const LOTNode* MovieRenderer::background_picture(int frame, QSize size) const {
    const LOTNode* node = first_picture(background_->renderTree(size_t(frame), size_t(size.width()),
                                                                size_t(size.height())));
    return node && node->mImageInfo.width > 0 && node->mImageInfo.height > 0 ? node : nullptr;
}

void MovieRenderer::add_scene(int frame, QSize size, MovieLayers& layers) const {
    PicturesApart::Arrangement arrangement;
    if (pictures_ && pictures_->arrange(frame, size, true, arrangement)) {
        layers.scene = &canvas_.draw(pictures_->scene(), frame, arrangement.scene_tree, size);
        layers.scene_reach = arrangement.reach;
        layers.under = std::move(arrangement.under);
        layers.over = std::move(arrangement.over);
        return;
    }
    // The whole scene by rlottie; where it may show, from the render tree of its undrawn twin.
    if (!scene_outlines_)
        scene_outlines_ = animation_from_json(scene_json_);
    const LOTLayerNode* tree = scene_outlines_
        ? scene_outlines_->renderTree(size_t(frame), size_t(size.width()), size_t(size.height()))
        : nullptr;
    layers.scene = &canvas_.draw(whole_scene(), frame, tree, size);
    layers.scene_reach = tree ? reach_on_frame(*tree, size) : layers.scene->rect();
}

const StillTop* MovieRenderer::still_top_at(QSize size) const {
    if (!still_top_)
        return nullptr;
    if (still_top_frame_.size() != size) {
        QImage rendered(size, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        render_animation(*still_top_, 0, rendered);
        still_top_frame_ = StillTop(std::move(rendered));
    }
    return &still_top_frame_;
}

// Opaque (Format_RGB32) where it covers the whole frame, so that it is copied rather than
// blended; a host of another aspect leaves transparent margins.
const PlacedPicture& MovieRenderer::still_bottom_at(QSize size) const {
    if (still_bottom_frame_.pixels.size() != size) {
        QImage rendered(size, QImage::Format_ARGB32_Premultiplied);
        render_animation(*still_bottom_, 0, rendered);
        make_opaque_if_nearly(rendered);
        still_bottom_frame_ = PlacedPicture{std::move(rendered), QTransform(), 1, std::nullopt};
    }
    return still_bottom_frame_;
}

std::optional<PlacedPicture> MovieRenderer::bottom_at(int frame, QSize size) const {
    if (background_) {
        // The background layer spans the whole movie, so its picture is found on every frame;
        // were it not, the rest still shows.
        if (const LOTNode* picture = background_picture(frame, size))
            return placed(*picture);
        return std::nullopt;
    }
    if (still_bottom_)
        return still_bottom_at(size);
    return std::nullopt;
}

QImage MovieRenderer::render(int frame, QSize size) const {
    QImage image = frames_.take(size, QImage::Format_ARGB32_Premultiplied);
    if (std::optional<PlacedPicture> bottom = bottom_at(frame, size)) {
        MovieLayers layers;
        layers.background = std::move(*bottom);
        add_scene(frame, size, layers);
        layers.top = still_top_at(size);
        if (compose_frame(layers, image))
            image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }
    // Cleared here as well as by rlottie: a host of another aspect than the canvas leaves
    // margins that rlottie may not touch.
    image.fill(Qt::transparent);
    if (!pictures_ || !pictures_->render(frame, image, nullptr))
        render_animation(whole_scene(), frame, image);
    if (const StillTop* top = still_top_at(size))
        top->lay_over(image);
    return image;
}

} // namespace velmora
