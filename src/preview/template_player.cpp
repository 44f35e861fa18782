/*
 * Holds one template movie, a MovieRenderer built for one background transparency, the current
 * frame and a timer that steps it. prepare() checks the transparency and builds the renderer.
 * load(PreparedMovie) then swaps in the renderer, the transparency and the movie and resets the
 * frame. set_frame_num() clamps every frame number and emits frame_changed only on a real change.
 * render() falls back to a transparent image when no renderer exists.
 */
#include "preview/template_player.h"

#include "core/data_error.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

void require_transparency(int percent) {
    // Both bounds are inclusive: 0 and 100 pass, -1 and 101 throw.
    if (percent < 0 || percent > 100)
        throw std::invalid_argument("the background transparency must be 0 to 100, not "
                                    + std::to_string(percent));
}

} // namespace

TemplatePlayer::TemplatePlayer(const QString& name, QSize host_size, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    set_host_size(host_size);
    timer_.setTimerType(Qt::PreciseTimer);
    // 1000 / 25 gives the 40 ms step of play().
    timer_.setInterval(1000 / kFramesPerSecond);
    connect(&timer_, &QTimer::timeout, this, &TemplatePlayer::advance);
}

TemplatePlayer::~TemplatePlayer() = default;

void TemplatePlayer::set_host_size(QSize size) {
    if (size.isEmpty())
        throw std::invalid_argument("a template player needs a non-empty host size");
    host_size_ = size;
}

void TemplatePlayer::load(const QString& path) {
    // The current transparency is reused, so a value set before this load applies to the new
    // movie.
    load(TemplateMovie::read(path), background_transparency_);
}

void TemplatePlayer::load(const TemplateMovie& movie, int background_transparency) {
    load(prepare(movie, background_transparency));
}

TemplatePlayer::PreparedMovie TemplatePlayer::prepare(const TemplateMovie& movie, int background_transparency) {
    require_transparency(background_transparency);
    // The renderer takes the opacity, the complement of the transparency: 30 gives 70.
    return {movie, background_transparency, std::make_unique<MovieRenderer>(movie, 100 - background_transparency)};
}

// All the throwing work (reading, checking, building) happens before this call, so a failed load
// assigns nothing and the player keeps its previous movie.
void TemplatePlayer::load(PreparedMovie prepared) {
    renderer_ = std::move(prepared.renderer);
    background_transparency_ = prepared.background_transparency;
    movie_ = std::move(prepared.movie);
    // frame_ is set to -1 so that set_frame_num(0) always sees a change and emits frame_changed,
    // even when the previous movie was also at frame 0.
    frame_ = -1;
    set_frame_num(0);
}

void TemplatePlayer::unload() {
    renderer_.reset();
    movie_.reset();
    frame_ = -1;
    set_frame_num(0);
}

QString TemplatePlayer::movie_path() const {
    return movie_ ? movie_->path() : QString();
}

QString TemplatePlayer::get_variable(const QString& name) const {
    return movie_ ? movie_->marker_value(name) : QString();
}

bool TemplatePlayer::answers_template_marker() const {
    return get_variable(QLatin1String(kTemplateMarker)) == QLatin1String(kTemplateMarkerAnswer);
}

void TemplatePlayer::set_variable(const QString& name, const QString& value) {
    if (name != QLatin1String(kBackgroundTransparencyVariable))
        throw std::invalid_argument("the template player cannot set the variable " + name.toStdString());
    bool is_number = false;
    const int percent = value.trimmed().toInt(&is_number);
    if (!is_number)
        throw std::invalid_argument("num_stop must be a number from 0 to 100, not " + value.toStdString());
    set_background_transparency(percent);
}

void TemplatePlayer::set_background_transparency(int percent) {
    require_transparency(percent);
    if (percent == background_transparency_)
        return;
    if (movie_)
        renderer_ = std::make_unique<MovieRenderer>(*movie_, 100 - percent);
    background_transparency_ = percent;
}

int TemplatePlayer::total_frames() const {
    return movie_ ? movie_->total_frames() : 0;
}

int TemplatePlayer::clamped(int frame) const {
    // The upper bound is kept at 0 or more, so with 0 frames every request becomes 0 rather than
    // -1; with 50 frames, 60 becomes 49 and -3 becomes 0.
    return std::clamp(frame, 0, std::max(total_frames() - 1, 0));
}

void TemplatePlayer::set_frame_num(int k) {
    const int frame = clamped(k);
    if (frame == frame_)
        return;
    frame_ = frame;
    emit frame_changed(frame_);
}

void TemplatePlayer::play() {
    timer_.start();
}

void TemplatePlayer::stop() {
    timer_.stop();
}

void TemplatePlayer::advance() {
    if (total_frames() == 0)
        return;
    // With 50 frames, frame 49 is followed by 0.
    set_frame_num(frame_ + 1 < total_frames() ? frame_ + 1 : 0);
}

QImage TemplatePlayer::grab() const {
    return render(frame_);
}

QImage TemplatePlayer::render(int frame) const {
    // Without a renderer the result is a fully transparent image of the host size, not a null
    // image.
    if (!renderer_) {
        QImage image(host_size_, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    return renderer_->render(clamped(frame), host_size_);
}

} // namespace velmora
