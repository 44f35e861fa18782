#pragma once

#include "preview/template_player.h"
#include "production/frame_layers.h"
#include "production/production_state.h"
#include "production/stage_times.h"
#include "production/workspace_paths.h"
#include "templates/album.h"

#include <QImage>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace velmora {

// The album's frames, one after another, from a prepared workspace: frame 0 is black, then
// each template movie frame by frame (the next template starts after a movie's last frame and
// shows that frame through picture_0.jpg), then the closing movie, whose last frame repeats
// until the album's frame total. Under music sync the templates repeat in order and the
// closing movie takes the last 150 frames.
//
// A frame source: it knows nothing of who consumes the frames. The production run writes each
// to the frame file for the encoder; the album preview can draw them from its own clock.
// Reads and updates `state` (frame counters, template position, song position); `state`,
// `album` and `layers` outlive it. One thread.
class FrameAssembly {
public:
    static constexpr int kClosingFrames = 150;

    FrameAssembly(ProductionState& state, const WorkspacePaths& paths, const Album& album, FrameLayers& layers);
    ~FrameAssembly();

    // Where rendering, effects and lyrics add their processor time; null (the default) counts
    // nothing. `times` outlives the assembly.
    void set_stage_times(StageTimes* times) { times_ = times; }

    // Starts the album at its first frame, as every consumer of the album's frames starts it:
    // the first template shows its own background where a movie shows the previous
    // template's last frame (the snapshot); its movie is loaded, grabbing is on, the layers
    // are told the album starts, and the first song starts. Throws as load_first_template().
    void start_album();
    // Loads the movie of the first usable template. Throws DataError when the movie is missing,
    // damaged or not a template movie.
    void load_first_template();
    // Starts the first song play with a frame; its lyrics are loaded through
    // FrameLayers::song_started. Without songs the song clock stays off.
    void start_first_song() { start_song(0); }

    // Makes frame number `state.zhizuo_zhenshu_leijia_sum`, counts it, and moves the song clock
    // on. Returns an opaque picture of the render size. Throws DataError when a movie it
    // switches to cannot be loaded or the snapshot cannot be written.
    QImage next_frame();
    // Passes over frame number `state.zhizuo_zhenshu_leijia_sum` as next_frame() would make
    // it, without making its picture: for a consumer that fell behind its clock. The state
    // moves on exactly as next_frame() moves it (movie frame, template switches, song clock);
    // effects follow the frame number, and the lyric layer is told through
    // FrameLayers::frame_passed. A frame that ends a movie, or that the closing movie starts
    // from, is still made, since the next movie shows it. Throws as next_frame() does.
    void skip_frame();
    // Passes over frames as skip_frame() does until `frame` is the next frame next_frame()
    // makes, so that frame equals the one a run from the start makes. std::invalid_argument
    // for a frame already made.
    void seek(int frame);
    // The picture of frame `movie_frame` of the loaded movie laid as album frame
    // `album_frame` (over black, with that frame's effects and, while a song plays, the
    // current lyric line), drawn as next_frame() draws it but without moving the album on:
    // for a consumer that plays the loaded template on its own (the template preview), as
    // often as it likes without loading it again.
    QImage draw_movie_frame(int movie_frame, int album_frame);

    // Loading ahead, off unless asked for: kLoadAheadFrames before a movie switch, the snapshot
    // the next movie starts from is drawn and written ahead, and the next movie is read and
    // built on a worker thread; the switch then takes it at once instead of loading it. The
    // frames are the same either way; drawing the snapshot ahead costs one frame's drawing.
    // For consumers that show the frames in real time (the album preview).
    static constexpr int kLoadAheadFrames = 50;
    void set_load_ahead(bool on) { load_ahead_ = on; }

    // The album frame at which the closing movie starts under music sync.
    int closing_start() const;
    const TemplatePlayer& player() const { return player_; }
    // Frame `frame` of the loaded movie. Two players hold the movie, one for the even frames
    // and one for the odd; while the caller works on frame k they render k + 1 and k + 2 on
    // Qt's shared thread pool, so rendering overlaps itself, the caller and the encoder. The
    // stage times count only renders made on the calling thread; the pool's threads are
    // helpers for the caller of set_stage_times to count.
    QImage render_movie_frame(int frame);

private:
    QImage step(bool wanted);
    QImage movie_frame(int album_frame, bool wanted);
    QImage draw(int movie_frame, int album_frame, bool keep_base);
    void movie_ended(const QImage& last_frame, int album_frame);
    void start_next_template();
    void load_template(int position);
    void load_closing_movie();
    void load_movie(const QString& path, int transparency);
    int transparency_at(int position) const;
    struct NextMovie {
        QString path;
        int transparency = 0;
        int snapshot_movie_frame = 0;   // the frame of this movie the next one starts from
        int snapshot_album_frame = 0;
    };
    std::optional<NextMovie> next_movie(int album_frame) const;
    void load_next_ahead(int album_frame);
    using PreparedPair = std::pair<TemplatePlayer::PreparedMovie, TemplatePlayer::PreparedMovie>;
    std::optional<PreparedPair> take_prepared(const QString& path, int transparency);
    void write_snapshot(const QImage& frame);
    void drop_frame_ahead();
    QImage take_frame(int frame);
    void start_frame_ahead(int frame);
    const TemplatePlayer& renderer_of(int frame) const { return frame % 2 == 0 ? player_ : partner_; }
    void advance_song();
    void start_song(int row);
    bool showing_closing() const;

    ProductionState& state_;
    const WorkspacePaths& paths_;
    const Album& album_;
    FrameLayers& layers_;
    TemplatePlayer player_;
    TemplatePlayer partner_;          // the same movie: player_ renders even frames, partner_ odd
    struct FrameAhead {
        int frame = -1;
        std::future<QImage> picture;
    };
    std::array<FrameAhead, 2> ahead_;   // by frame parity, like the players
    bool load_ahead_ = false;
    struct MovieAhead {
        QString path;
        int transparency = 0;
        std::future<PreparedPair> movies;   // for player_ and partner_
    };
    MovieAhead next_;
    int snapshot_ahead_frame_ = -1;   // album frame whose snapshot was written ahead
    QImage held_;          // the last frame made, repeated once the closing movie ended
    QImage held_base_;     // a movie's last frame without the lyric line, for the snapshot
    StageTimes* times_ = nullptr;
};

// An opaque black picture of `size`: the album's first frame.
QImage black_frame(QSize size);

} // namespace velmora
