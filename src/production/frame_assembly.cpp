#include "production/frame_assembly.h"

#include "core/clock.h"
#include "core/data_error.h"
#include "core/jpeg_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// rlottie leaves alpha just below opaque even where a movie is fully covered. Its pictures are
// premultiplied, so laying one over black keeps the colour channels as they are: setting every
// alpha to opaque gives the same picture without a blend. A frame the renderer knows to be
// opaque comes as Format_RGB32 and needs nothing.
QImage over_black(QImage movie_frame) {
    if (movie_frame.format() == QImage::Format_RGB32)
        return movie_frame;
    const int pixels = movie_frame.width() * movie_frame.height();
    if (movie_frame.format() != QImage::Format_ARGB32_Premultiplied
        || movie_frame.bytesPerLine() != movie_frame.width() * 4) {
        QImage frame = black_frame(movie_frame.size());
        QPainter(&frame).drawImage(0, 0, movie_frame);
        return frame;
    }
    auto* pixel = reinterpret_cast<QRgb*>(movie_frame.bits());
    for (int i = 0; i < pixels; ++i)
        pixel[i] |= 0xFF000000u;
    movie_frame.reinterpretAsFormat(QImage::Format_RGB32);
    return movie_frame;
}

} // namespace

QImage black_frame(QSize size) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}

FrameAssembly::FrameAssembly(ProductionState& state, const WorkspacePaths& paths, const Album& album,
                             FrameLayers& layers)
    : state_(state), paths_(paths), album_(album), layers_(layers),
      player_(QStringLiteral("ShockwaveFlash1"), state.Falsh_size),
      partner_(QStringLiteral("ShockwaveFlash1_ahead"), state.Falsh_size) {}

FrameAssembly::~FrameAssembly() { drop_frame_ahead(); }

QImage FrameAssembly::render_movie_frame(int frame) {
    QImage picture = take_frame(frame);
    start_frame_ahead(frame + 1);
    start_frame_ahead(frame + 2);
    return picture;
}

// The frame rendered ahead when it was started, else rendered here.
QImage FrameAssembly::take_frame(int frame) {
    FrameAhead& ahead = ahead_[std::size_t(frame % 2)];
    if (ahead.frame == frame) {
        ahead.frame = -1;
        return ahead.picture.get();
    }
    if (ahead.picture.valid())
        ahead.picture.wait();
    ahead = {};
    const StageTimer timer(times_, Stage::rendering);
    return renderer_of(frame).render(frame);
}

// On Qt's shared thread pool: Qt's raster engine hands the spans of a large fill to that pool
// unless it already runs on one of the pool's threads. On a machine whose cores are busy with
// rendering and encoding anyway, handing the spans over and waiting for them costs more than
// drawing them in place, and a thread of its own for every frame costs its start and end.
// The pool's threads are counted as rendering by whoever counts the helper threads
// (ProductionRun), so the render is not timed here as well.
void FrameAssembly::start_frame_ahead(int frame) {
    FrameAhead& ahead = ahead_[std::size_t(frame % 2)];
    if (frame >= player_.total_frames() || ahead.frame == frame || ahead.picture.valid())
        return;
    ahead.frame = frame;
    auto render = std::make_shared<std::packaged_task<QImage()>>(
        [&renderer = renderer_of(frame), frame] { return renderer.render(frame); });
    ahead.picture = render->get_future();
    QThreadPool::globalInstance()->start([render] { (*render)(); });
}

// Waits for renders still running, so the players may load another movie.
void FrameAssembly::drop_frame_ahead() {
    for (FrameAhead& ahead : ahead_) {
        if (ahead.picture.valid())
            ahead.picture.wait();
        ahead = {};
    }
}

void FrameAssembly::start_album() {
    const QString first_background = paths_.background(template_folder_at(state_, 0));
    if (QFileInfo::exists(first_background)) {
        QFile::remove(paths_.snapshot());
        QFile::copy(first_background, paths_.snapshot());
    }
    load_first_template();
    state_.moban_jietu_kaiguan = Switch::On;
    // The first song's lyric file is read by FrameLayers::song_started.
    layers_.album_started();
    start_first_song();
}

void FrameAssembly::load_first_template() {
    state_.moban_hanghao_leijia = 0;
    load_template(0);
}

int FrameAssembly::closing_start() const {
    return std::max(state_.zhizuo_zongzhen_sum - kClosingFrames, 1);
}

bool FrameAssembly::showing_closing() const {
    return state_.moban_hanghao_leijia >= int(state_.duiying_keyong_hanghao.size());
}

QImage FrameAssembly::next_frame() { return step(true); }

void FrameAssembly::skip_frame() { step(false); }

void FrameAssembly::seek(int frame) {
    if (frame < state_.zhizuo_zhenshu_leijia_sum)
        throw std::invalid_argument("cannot seek back to album frame " + std::to_string(frame));
    while (state_.zhizuo_zhenshu_leijia_sum < frame)
        skip_frame();
}

QImage FrameAssembly::step(bool wanted) {
    const int n = state_.zhizuo_zhenshu_leijia_sum;
    QImage frame;
    if (n > 0)
        frame = movie_frame(n, wanted);
    else if (wanted)
        frame = black_frame(state_.Falsh_size);
    state_.zhizuo_zhenshu_leijia_sum = n + 1;
    state_.huamiantexiao_shijian = state_.wenzitexiao_shijian = frames_to_clock(n + 1);
    advance_song();
    return frame;
}

QImage FrameAssembly::movie_frame(int album_frame, bool wanted) {
    if (state_.sync_mode == SyncMode::Music && album_frame == closing_start() && !showing_closing()) {
        if (!held_base_.isNull() && snapshot_ahead_frame_ != album_frame - 1)
            write_snapshot(held_base_);
        state_.moban_hanghao_leijia = int(state_.duiying_keyong_hanghao.size());
        load_closing_movie();
    }
    if (state_.moban_jietu_kaiguan == Switch::Off)
        return wanted ? held_ : QImage();
    player_.set_frame_num(++state_.dangemoban_leijiazhen_num);
    // The snapshot the next movie starts from is only kept for the frames that can become one.
    const bool ends_movie = player_.frame_num() + 1 >= player_.total_frames();
    const bool before_closing = state_.sync_mode == SyncMode::Music && album_frame + 1 == closing_start();
    if (!wanted && !ends_movie && !before_closing) {
        if (state_.Lrc_geci_kaiguan == Switch::On)
            layers_.frame_passed(album_frame, state_.yinyue_hanghao_leijia, state_.shijian_zhen_lrc);
        load_next_ahead(album_frame);
        return {};
    }
    held_ = draw(player_.frame_num(), album_frame, ends_movie || before_closing);
    load_next_ahead(album_frame);
    // A movie that reports no frames counts as ended at once, so the album always moves on.
    if (ends_movie)
        movie_ended(held_base_, album_frame);
    return held_;
}

QImage FrameAssembly::draw_movie_frame(int movie_frame, int album_frame) {
    return draw(movie_frame, album_frame, false);
}

// The snapshot leaves the lyric line out: `keep_base` keeps the frame as it was before the line.
QImage FrameAssembly::draw(int movie_frame, int album_frame, bool keep_base) {
    QImage frame = render_movie_frame(movie_frame);
    {
        const StageTimer timer(times_, Stage::rendering);
        frame = over_black(std::move(frame));
    }
    {
        const StageTimer timer(times_, Stage::effects);
        QPainter painter(&frame);
        layers_.paint_effects(painter, frame.size(), album_frame);
    }
    if (keep_base)
        held_base_ = frame.copy();
    if (state_.Lrc_geci_kaiguan == Switch::On) {
        const StageTimer timer(times_, Stage::lyrics);
        QPainter painter(&frame);
        layers_.paint_lyric(painter, frame.size(), state_.yinyue_hanghao_leijia, state_.shijian_zhen_lrc);
    }
    return frame;
}

void FrameAssembly::movie_ended(const QImage& last_frame, int album_frame) {
    if (showing_closing()) {
        state_.moban_jietu_kaiguan = Switch::Off;
        return;
    }
    if (snapshot_ahead_frame_ != album_frame)
        write_snapshot(last_frame);
    start_next_template();
}

void FrameAssembly::start_next_template() {
    const int count = int(state_.duiying_keyong_hanghao.size());
    const int next = state_.moban_hanghao_leijia + 1;
    if (state_.sync_mode == SyncMode::Music) {
        state_.moban_hanghao_leijia = next % count;
        load_template(state_.moban_hanghao_leijia);
    } else if (next >= count) {
        state_.moban_hanghao_leijia = count;
        load_closing_movie();
    } else {
        state_.moban_hanghao_leijia = next;
        load_template(next);
    }
}

void FrameAssembly::load_template(int position) {
    const int folder = template_folder_at(state_, position);
    if (folder <= 0)
        throw DataError(QStringLiteral("No template folder was made for play position %1").arg(position + 1));
    load_movie(paths_.template_movie(folder), transparency_at(position));
}

int FrameAssembly::transparency_at(int position) const {
    const int used = used_row_at(state_, position);
    const bool has_background = used >= 0 && used < int(album_.backgrounds.size());
    return has_background ? album_.backgrounds[std::size_t(used)].transparency : 0;
}

void FrameAssembly::load_closing_movie() {
    load_movie(paths_.closing_movie(), 0);
}

// rlottie loads synchronously and the frames are taken by seeking, so the movie is ready as
// soon as load() returns: no playing start-up is needed before the first frame.
void FrameAssembly::load_movie(const QString& path, int transparency) {
    drop_frame_ahead();
    if (std::optional<PreparedPair> ready = take_prepared(path, transparency)) {
        player_.load(std::move(ready->first));
        partner_.load(std::move(ready->second));
    } else {
        const TemplateMovie movie = TemplateMovie::read(path);
        // The movie that ends is let go before the next is built, so its pictures' memory
        // serves the next one's rather than adding to it.
        player_.unload();
        partner_.unload();
        // The two players' renderers are built side by side: at a switch the encoder waits
        // for the next movie's first frame.
        std::future<TemplatePlayer::PreparedMovie> partner =
            std::async(std::launch::async, [&] { return TemplatePlayer::prepare(movie, transparency); });
        player_.load(movie, transparency);
        partner_.load(partner.get());
    }
    if (!player_.answers_template_marker())
        throw DataError(QStringLiteral("The movie %1 is not a template movie: it does not answer the marker").arg(path));
    player_.stop();
    state_.dangemoban_leijiazhen_num = -1;
}

// The movie that follows the one playing, with the frame it starts from: the last frame, or
// under music sync the frame before the closing movie when that comes first. Nothing once
// the closing movie plays or when that frame has passed.
std::optional<FrameAssembly::NextMovie> FrameAssembly::next_movie(int album_frame) const {
    if (showing_closing())
        return std::nullopt;
    const int start = album_frame - state_.dangemoban_leijiazhen_num;   // album frame of movie frame 0
    const int last = player_.total_frames() - 1;
    const int count = int(state_.duiying_keyong_hanghao.size());
    const int next = state_.moban_hanghao_leijia + 1;
    NextMovie movie{paths_.closing_movie(), 0, last, start + last};
    if (state_.sync_mode == SyncMode::Music && closing_start() - 1 <= start + last) {
        movie.snapshot_album_frame = closing_start() - 1;
        movie.snapshot_movie_frame = movie.snapshot_album_frame - start;
    } else if (state_.sync_mode == SyncMode::Music || next < count) {
        const int position = next % count;
        const int folder = template_folder_at(state_, position);
        if (folder <= 0)
            return std::nullopt;
        movie.path = paths_.template_movie(folder);
        movie.transparency = transparency_at(position);
    }
    if (movie.snapshot_movie_frame < state_.dangemoban_leijiazhen_num || movie.snapshot_movie_frame < 0)
        return std::nullopt;
    return movie;
}

// The snapshot is drawn as the frame step draws it, without the lyric line, so the next movie
// can be read now; it is written again only if the switch comes from another frame.
void FrameAssembly::load_next_ahead(int album_frame) {
    if (!load_ahead_ || next_.movies.valid())
        return;
    const std::optional<NextMovie> next = next_movie(album_frame);
    const int frames_left = next ? next->snapshot_movie_frame - state_.dangemoban_leijiazhen_num : 0;
    if (!next || frames_left <= 0 || frames_left > kLoadAheadFrames)
        return;
    QImage base = over_black(take_frame(next->snapshot_movie_frame));
    {
        QPainter painter(&base);
        layers_.paint_effects(painter, base.size(), next->snapshot_album_frame);
    }
    write_snapshot(base);
    snapshot_ahead_frame_ = next->snapshot_album_frame;
    next_.path = next->path;
    next_.transparency = next->transparency;
    next_.movies = std::async(std::launch::async, [path = next->path, transparency = next->transparency] {
        const TemplateMovie movie = TemplateMovie::read(path);
        return PreparedPair(TemplatePlayer::prepare(movie, transparency), TemplatePlayer::prepare(movie, transparency));
    });
}

// The movie prepared ahead when it is the one asked for; nothing otherwise, or when preparing
// it failed (the load then fails again where it can say why).
std::optional<FrameAssembly::PreparedPair> FrameAssembly::take_prepared(const QString& path, int transparency) {
    if (!next_.movies.valid())
        return std::nullopt;
    MovieAhead ahead = std::exchange(next_, MovieAhead{});
    if (ahead.path != path || ahead.transparency != transparency)
        return std::nullopt;
    try {
        return ahead.movies.get();
    } catch (...) {
        return std::nullopt;
    }
}

void FrameAssembly::write_snapshot(const QImage& frame) {
    save_jpeg(frame, paths_.snapshot());
}

// Plays shorter than a second have no frames; they are passed over so the clock never stalls.
void FrameAssembly::advance_song() {
    const auto& songs = state_.xuyao_yinyue_shuliang;
    if (state_.Lrc_geci_kaiguan == Switch::Off)
        return;
    state_.shijian_lrc = frames_to_song_clock(++state_.shijian_zhen_lrc);
    if (state_.shijian_zhen_lrc < songs[std::size_t(state_.yinyue_hanghao_leijia)].frames)
        return;
    layers_.song_ended(state_.yinyue_hanghao_leijia);
    start_song(state_.yinyue_hanghao_leijia + 1);
}

void FrameAssembly::start_song(int row) {
    const auto& songs = state_.xuyao_yinyue_shuliang;
    while (row < int(songs.size()) && songs[std::size_t(row)].frames <= 0)
        ++row;
    state_.shijian_zhen_lrc = 0;
    state_.shijian_lrc = QStringLiteral("00:00");
    if (row >= int(songs.size())) {
        state_.Lrc_geci_kaiguan = Switch::Off;
        return;
    }
    state_.yinyue_hanghao_leijia = row;
    state_.Lrc_geci_kaiguan = Switch::On;
    layers_.song_started(row, songs[std::size_t(row)]);
}

} // namespace velmora
