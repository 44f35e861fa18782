#include "preview/movie_renderer.h"

#include "core/data_error.h"
#include "preview/rlottie_frames.h"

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

// The picture is an opaque JPEG, taken with the nearest-pixel sampling rlottie itself uses.
PlacedPicture placed(const LOTNode& picture) {
    return {QImage(picture.mImageInfo.data, int(picture.mImageInfo.width), int(picture.mImageInfo.height),
                   int(picture.mImageInfo.width) * 4, QImage::Format_RGB32),
            placement_of(picture), 1, std::nullopt};
}

} // namespace

MovieRenderer::MovieRenderer(const TemplateMovie& movie, int background_opacity_percent) {
    if (load_parts(movie.parts(background_opacity_percent)))
        return;
    // A part rlottie refuses on its own, or a background picture it does not place, leaves the
    // whole movie to rlottie.
    background_.reset();
    scene_json_.clear();
    still_top_.reset();
    pictures_.reset();
    scene_ = animation_from_json(movie.lottie_json(background_opacity_percent));
    if (!scene_)
        throw DataError(QStringLiteral("The movie %1 cannot be played: rlottie refused it").arg(movie.path()));
}

MovieRenderer::~MovieRenderer() = default;

bool MovieRenderer::load_parts(const TemplateMovie::Parts& parts) {
    scene_ = animation_from_json(parts.scene);
    if (!scene_)
        return false;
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
    // Pictures rlottie or Qt cannot take apart stay in the scene.
    pictures_ = PicturesApart::load(parts);
    return true;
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
    layers.scene = &canvas_.draw(*scene_, frame, tree, size);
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

QImage MovieRenderer::render(int frame, QSize size) const {
    QImage image = frames_.take(size, QImage::Format_ARGB32_Premultiplied);
    // The background layer spans the whole movie, so its picture is found on every frame; were
    // it not, the rest still shows.
    const LOTNode* picture = background_ ? background_picture(frame, size) : nullptr;
    if (picture) {
        MovieLayers layers;
        layers.background = placed(*picture);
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
        render_animation(*scene_, frame, image);
    if (const StillTop* top = still_top_at(size))
        top->lay_over(image);
    return image;
}

} // namespace velmora
