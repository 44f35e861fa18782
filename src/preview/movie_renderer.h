#pragma once

#include "preview/frame_composer.h"
#include "preview/picture_pool.h"
#include "preview/pictures_apart.h"
#include "preview/scene_canvas.h"
#include "preview/template_movie.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>
#include <string>

namespace rlottie {
class Animation;
}

struct LOTNode;

namespace velmora {

// Renders the frames of one movie, read once, at one background opacity.
//
// rlottie shades every pixel of every layer on every frame through its general paths. These
// parts of a template are drawn otherwise (TemplateMovie::parts):
// - a background picture that covers the canvas is sampled where rlottie places it;
// - without one, the layers at the bottom that never change are rendered once and each frame
//   starts from them;
// - the layers on top that never change are rendered once and laid over each frame;
// - the scene's pictures are laid by Qt on the frames where that keeps the layers' order
//   (PicturesApart).
// rlottie renders the rest of the movie between them, on the frames where it moves
// (SceneCanvas); compose_frame lays them all together.
//
// Not thread-safe: one render at a time (rlottie's animations are not either).
class MovieRenderer {
public:
    // Throws DataError naming the movie when rlottie refuses it.
    MovieRenderer(const TemplateMovie& movie, int background_opacity_percent);
    ~MovieRenderer();

    // Frame `frame` (0 .. total - 1) at `size`: Format_RGB32 when the background covers it,
    // else Format_ARGB32_Premultiplied; a host of another aspect than the canvas keeps
    // transparent margins.
    QImage render(int frame, QSize size) const;

    bool draws_background_apart() const { return background_ != nullptr; }
    bool draws_still_top_apart() const { return still_top_ != nullptr; }
    bool draws_still_bottom_apart() const { return still_bottom_ != nullptr; }

private:
    bool load_parts(const TemplateMovie::Parts& parts);
    const LOTNode* background_picture(int frame, QSize size) const;
    const StillTop* still_top_at(QSize size) const;
    // What frame `frame` at `size` starts from: the background picture where rlottie places it,
    // or the still bottom layers; none when the movie has neither.
    std::optional<PlacedPicture> bottom_at(int frame, QSize size) const;
    const PlacedPicture& still_bottom_at(QSize size) const;
    // Throws DataError naming the movie when rlottie refuses it, which the parts it has read
    // already rule out.
    rlottie::Animation& whole_scene() const;
    // The scene at `frame` and the pictures drawn apart around it.
    void add_scene(int frame, QSize size, MovieLayers& layers) const;

    QString path_;
    std::unique_ptr<rlottie::Animation> background_;
    // The whole scene, pictures and all; loaded the first time it is drawn when its pictures
    // are laid apart (whole_scene).
    mutable std::unique_ptr<rlottie::Animation> scene_;
    // The scene again, never drawn, for the outlines that say where it reaches (see reach_of in
    // rlottie_frames.h); loaded the first time the scene is drawn whole, which pictures laid
    // apart mostly spare.
    std::string scene_json_;
    mutable std::unique_ptr<rlottie::Animation> scene_outlines_;
    std::unique_ptr<rlottie::Animation> still_top_;
    std::unique_ptr<rlottie::Animation> still_bottom_;
    std::unique_ptr<PicturesApart> pictures_;
    // The scene rendered before it is laid over the background; a frame where it holds still
    // is not rendered again.
    mutable SceneCanvas canvas_;
    // The frames handed out; their pixels come back once the caller is done with them.
    mutable PicturePool frames_;
    // The still top and bottom layers at the size last asked for.
    mutable StillTop still_top_frame_;
    mutable PlacedPicture still_bottom_frame_;
};

} // namespace velmora
