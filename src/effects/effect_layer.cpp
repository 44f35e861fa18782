/*
 * Lays an album's installed picture and text effects over each of its frames. album_started()
 * turns the two effect tables into clips ordered for drawing and gives each distinct effect a
 * source number. paint_effects() then draws, for one album frame, each clip's current picture from
 * an EffectFrameCache that decodes through decode(), and asks the cache to decode the coming
 * frames and trim what it holds. LayerStack passes each event on to every layer it holds, in turn.
 */
#include "effects/effect_layer.h"

#include <algorithm>
#include <set>

namespace velmora {

// Canvas positions are in kEffectCanvasWidth x kEffectCanvasHeight units and picture sizes in the
// frame set's drawn size, both scaled to the render size with integer division; paint_effects
// passes an empty picture size and uses only the corner.
QRect overlay_rect(FrameSet set, QSize picture_size, QPoint canvas_position, QSize render_size) {
    const int w = render_size.width(), h = render_size.height();
    const QSize drawn_for = frame_set_size(set);
    return {canvas_position.x() * w / kEffectCanvasWidth, canvas_position.y() * h / kEffectCanvasHeight,
            picture_size.width() * w / drawn_for.width(), picture_size.height() * h / drawn_for.height()};
}

EffectLayer::EffectLayer(const DataRoot& root, const PictureEffectTable& pictures, const TextEffectTable& texts,
                         FrameSet set, qsizetype cache_bytes)
    : root_(root), pictures_(pictures), texts_(texts), set_(set), cache_bytes_(cache_bytes) {}

EffectLayer::~EffectLayer() = default;

// The cache goes first: its workers read clips_ and render_size_ through decode(), so they are
// stopped before those change; paint_effects builds a new cache on its next call.
void EffectLayer::album_started() {
    cache_.reset();
    clips_.clear();
    sources_.clear();
    problems_.clear();
    render_size_ = {};
    add_clips();
}

void EffectLayer::add_clips() {
    struct Start {
        int frame;
        Placed placed;
    };
    std::vector<Start> starts;
    // A start time clock_start_frame cannot read leaves that effect out and records a problem
    // naming its 1-based row.
    const auto add = [&](int row, const EffectId& id, int frames, const QString& start, QPoint position) {
        const std::optional<int> frame = clock_start_frame(start);
        if (!frame) {
            problems_.append(QStringLiteral("特效 %1 的开始时间 %2 无法识别,没有加入相册").arg(row + 1).arg(start));
            return;
        }
        starts.push_back({*frame, {EffectClip(root_, id, set_, frames, *frame), position}});
    };
    for (int i = 0; i < pictures_.size(); ++i)
        add(i, pictures_.at(i).effect(), pictures_.at(i).frame_count, pictures_.at(i).start, {});
    for (int i = 0; i < texts_.size(); ++i) {
        const TextEffectEntry& e = texts_.at(i);
        add(i, e.effect(), e.frame_count, e.start, QPoint(e.x, e.y));
    }
    // An overlay created later lies above those created before it; of one start, pictures first.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return std::tie(a.frame, a.placed.clip.id().kind) < std::tie(b.frame, b.placed.clip.id().kind);
    });
    // Clips of the same effect share one source number, its index in sources_, so two placements
    // of one effect cache their frames under the same keys.
    for (Start& s : starts) {
        const auto known = std::find(sources_.begin(), sources_.end(), s.placed.clip.id());
        s.placed.source = int(known - sources_.begin());
        if (known == sources_.end())
            sources_.push_back(s.placed.clip.id());
        clips_.push_back(std::move(s.placed));
    }
}

namespace {

// Whether a picture drawn for `drawn_for` may be laid on a frame of `render_size` by taking the
// nearest pixels: when the sizes differ by under one percent (the 1920 x 1088 frame of a
// high-quality album for pictures drawn for 1920 x 1080), where a row repeated in a hundred is
// not seen and smooth scaling would cost more than the rest of laying the effect.
bool nearly_same_size(QSize drawn_for, QSize render_size) {
    // near(1080, 1088) holds since 8 * 100 = 800 < 1080, so tiles are packed; 1920 against 1280
    // fails and the smooth path below is taken.
    const auto near = [](int a, int b) { return std::abs(a - b) * 100 < a; };
    return near(drawn_for.width(), render_size.width()) && near(drawn_for.height(), render_size.height());
}

} // namespace

// Runs on the cache's worker too: reads only what album_started() and the first paint fixed.
CroppedFrame EffectLayer::decode(const EffectFrameKey& key) const {
    // Any clip with this source serves, since all of them show the same effect; its file_path
    // gives the picture for key.file.
    const auto placed = std::find_if(clips_.begin(), clips_.end(), [&](const Placed& p) { return p.source == key.source; });
    const QImage picture(placed->clip.file_path(key.file));
    const QSize drawn_for = frame_set_size(set_);
    if (nearly_same_size(drawn_for, render_size_))
        return pack_visible_tiles(picture, drawn_for, render_size_);
    CroppedFrame frame = crop_to_visible(picture);
    if (frame.image.isNull())
        return {};
    // Only the visible part is scaled: effects are drawn sparse, so this is most of the saving.
    const auto x = [&](int v) { return v * render_size_.width() / drawn_for.width(); };
    const auto y = [&](int v) { return v * render_size_.height() / drawn_for.height(); };
    const QRect visible(frame.offset, frame.image.size());
    // The visible box maps as pack_visible_tiles maps its runs: drawn 1920 wide and laid 1280
    // wide, x 300..599 maps to 200..399.
    const QRect target(QPoint(x(visible.left()), y(visible.top())),
                       QPoint(x(visible.right() + 1) - 1, y(visible.bottom() + 1) - 1));
    if (target.isEmpty())
        return {};
    if (target.size() != visible.size())
        frame.image = frame.image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    frame.offset = target.topLeft();
    return frame;
}

void EffectLayer::paint_effects(QPainter& painter, QSize size, int album_frame) {
    if (clips_.empty())
        return;
    // A new render size makes every decoded frame wrong, so the old cache is dropped, joining its
    // workers, before render_size_ changes and a new cache starts.
    if (!cache_ || size != render_size_) {
        cache_.reset();
        render_size_ = size;
        cache_ = std::make_unique<EffectFrameCache>([this](const EffectFrameKey& key) { return decode(key); },
                                                    cache_bytes_, kDecoders);
    }
    for (int i = 0; i < int(clips_.size()); ++i) {
        const int file = clips_[std::size_t(i)].clip.shown_file(album_frame);
        // File 0 means the clip shows nothing at this frame.
        if (file == 0)
            continue;
        const CroppedFrame frame = cache_->get({clips_[std::size_t(i)].source, file});
        if (frame.image.isNull())
            continue;
        const QPoint corner = overlay_rect(set_, {}, clips_[std::size_t(i)].canvas_position, size).topLeft();
        const QImage& pixels = premultiplied_pixels(frame, scratch_);
        // A cropped frame is drawn once at its offset; a packed frame draws each part from its
        // rectangle of the packed image.
        if (frame.parts.empty())
            painter.drawImage(corner + frame.offset, pixels, frame.image.rect());
        for (const CroppedFrame::Part& part : frame.parts)
            painter.drawImage(corner + part.at, pixels, part.source);
    }
    // Decoding ahead is asked for after drawing, so the workers start on coming frames while the
    // caller goes on.
    decode_ahead(album_frame);
}

void EffectLayer::decode_ahead(int album_frame) {
    std::vector<EffectFrameKey> wanted;
    std::set<EffectFrameKey> seen;
    // Frames album_frame + 1 .. album_frame + kFramesAhead are visited in order, and clips within
    // each, so wanted lists the soonest needs first, each key once.
    for (int frame = album_frame + 1; frame <= album_frame + kFramesAhead; ++frame)
        for (int i = 0; i < int(clips_.size()); ++i) {
            const Placed& p = clips_[std::size_t(i)];
            // Only frames inside a clip's [start_frame, end_frame) are asked for.
            if (frame < p.clip.start_frame() || frame >= p.clip.end_frame())
                continue;
            const EffectFrameKey key{p.source, p.clip.shown_file(frame)};
            if (key.file > 0 && seen.insert(key).second)
                wanted.push_back(key);
        }
    cache_->ahead(wanted);
    // Next use counts from the following frame, so frames drawn just now and not needed again are
    // released.
    cache_->retain([&](const EffectFrameKey& key) { return next_use(key, album_frame + 1); });
}

// Over every clip of this source, the earliest frame next_showing gives for key.file from
// album_frame; nothing when no clip shows it again.
std::optional<int> EffectLayer::next_use(const EffectFrameKey& key, int album_frame) const {
    std::optional<int> soonest;
    for (const Placed& p : clips_)
        if (p.source == key.source)
            if (const std::optional<int> use = p.clip.next_showing(key.file, album_frame); use && (!soonest || *use < *soonest))
                soonest = use;
    return soonest;
}

// Each forwarding method reaches the layers in the order layers_ holds them, which for the paint
// calls is also the drawing order.
void LayerStack::album_started() {
    for (FrameLayers* layer : layers_)
        layer->album_started();
}

QStringList LayerStack::problems() const {
    QStringList out;
    for (const FrameLayers* layer : layers_)
        out += layer->problems();
    return out;
}

void LayerStack::song_started(int schedule_row, const SongScheduleRow& song) {
    for (FrameLayers* layer : layers_)
        layer->song_started(schedule_row, song);
}

void LayerStack::song_ended(int schedule_row) {
    for (FrameLayers* layer : layers_)
        layer->song_ended(schedule_row);
}

void LayerStack::frame_passed(int album_frame, int schedule_row, qint64 song_frame) {
    for (FrameLayers* layer : layers_)
        layer->frame_passed(album_frame, schedule_row, song_frame);
}

void LayerStack::paint_effects(QPainter& painter, QSize size, int album_frame) {
    for (FrameLayers* layer : layers_)
        layer->paint_effects(painter, size, album_frame);
}

void LayerStack::paint_lyric(QPainter& painter, QSize size, int schedule_row, qint64 song_frame) {
    for (FrameLayers* layer : layers_)
        layer->paint_lyric(painter, size, schedule_row, song_frame);
}

} // namespace velmora
