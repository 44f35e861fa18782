#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <QImage>
#include <QSize>
#include <QTimer>

#include "core/app_state.h"
#include "core/data_root.h"
#include "core/ui.h"
#include "media/music_list.h"
#include "media/song_player.h"
#include "preview/playback_clock.h"
#include "production/album_workspace.h"
#include "production/frame_layers.h"
#include "production/output_settings.h"
#include "production/production_state.h"
#include "templates/album.h"
#include "templates/template_catalogue.h"
#include "templates/thumbnail_service.h"

namespace velmora {

// What the album preview plays; every reference outlives the preview.
struct AlbumPreviewSources {
    const DataRoot& root;
    const Album& album;
    const TemplateCatalogue& catalogue;
    const MusicList& music;
    const OutputSettings& output;        // the sync mode
    const ThumbnailService& thumbnails;
    FrameLayers& layers;                 // the effects (preview pictures) under the lyric line
    SongPlayer& player;                  // the program's song player
    QString movie_extension = QStringLiteral(".rar");   // AppState::kuozhanming_1
};

// A workspace preparation, given the callbacks it reports through.
using WorkspacePreparation = std::function<WorkspaceOutcome(const WorkspaceCallbacks& callbacks)>;
// Runs `prepare` (of `steps` steps) and returns its outcome: the preparation window shows its
// progress and passes its stop request on.
using PrepareWorkspace = std::function<WorkspaceOutcome(int steps, const WorkspacePreparation& prepare)>;

// What the preview starts elsewhere and how it shows itself; unset members do nothing (an
// unset preparation runs in place, without progress).
struct AlbumPreviewHooks {
    // "自动完成" confirmed: matches the photos without a template to templates.
    std::function<void()> auto_match;
    PrepareWorkspace prepare_workspace;
    // The frame to show now, kPreviewSize.
    std::function<void(const QImage& frame)> show_frame;
    // Playing started or ended, or the shown times changed (AppState danqianshijian, zongshijian).
    std::function<void()> changed;
};

// How one frame step of the preview went: for the benchmark and the tests.
struct PacingSample {
    int frame = 0;            // album frame shown
    qint64 lateness_ms = 0;   // shown this long after its time on the clock
    qint64 step_ms = 0;       // the step took this long (frames passed over included)
    bool switched = false;    // the step moved to another movie
};

// The album preview of the main window: plays the whole album in its preview area with its
// songs, lyric line and effects. It plays the frames the album is made of: the production
// run's plan and workspace, and the frame step (FrameAssembly with the lyric and effect
// layers) at the preview size, one consumer of the album's frames as the encoder is another.
//
// Frame n is shown at n x 40 ms on the album's sound (the wall clock without songs). When a
// step falls behind, the frames whose time has passed are passed over, not shown late, so
// picture, sound, lyrics and effects stay in step and the time label shows the true position.
//
// Windowless; interface thread. `tuichu` of `app_state` is Playing from the start of playback
// until it ends; the commands that change the album refuse meanwhile.
class AlbumPreview {
public:
    static constexpr QSize kPreviewSize{800, 450};
    static constexpr int kFrameMs = 40;

    AlbumPreview(AlbumPreviewSources sources, AppState& app_state, Ui& ui, AlbumPreviewHooks hooks,
                 PlaybackClock::WallClock wall = {});
    ~AlbumPreview();

    // " 播放": stops what plays, checks the album (photos, templates, music under music sync),
    // asks about photos without a template ("自动完成": matching them is all that happens then),
    // prepares the workspace and starts playing. Returns whether it plays.
    bool play();
    // " 停止", also the end of the album, closing the main window and a failed step: the sound
    // stops and the song is let go, the frame source ends, the workspace is removed and the
    // times read "00:00:00". Safe at any moment, also from inside a frame step (it then takes
    // effect when the step returns). Nothing happens while nothing plays.
    void stop();
    bool playing() const { return playing_; }

    // One frame step: shows the frame whose time it is on the clock, passing over those whose
    // time went by, and ends playback after the album's last frame. The frame timer runs it;
    // tests may call it.
    void step();

    // The frame source's state while playing (frame counters, template and song positions).
    const ProductionState& state() const { return state_; }
    const PlaybackClock& clock() const { return clock_; }
    // Every step of the current (or last) playback.
    const std::vector<PacingSample>& pacing() const { return pacing_; }
    int frames_shown() const { return shown_; }
    int frames_passed() const { return passed_; }
    const QTimer& frame_timer() const { return timer_; }

private:
    class Frames;
    bool refused();
    bool asked_about_unmatched_photos();
    bool prepare();
    bool start();
    void run_step();
    void show(const QImage& frame, int album_frame, qint64 due_ms, qint64 step_started_ms, bool switched);
    void schedule_next_step();
    void end_playback();
    void remove_workspace();
    void changed();
    void failed(const QString& reason);

    AlbumPreviewSources s_;
    AppState& app_state_;
    Ui& ui_;
    AlbumPreviewHooks hooks_;
    PlaybackClock clock_;
    ProductionState state_;
    std::unique_ptr<Frames> frames_;
    QTimer timer_;
    bool playing_ = false;
    bool in_step_ = false;
    bool stop_asked_ = false;
    QString failure_;
    QString told_song_problem_;
    std::vector<PacingSample> pacing_;
    int shown_ = 0;
    int passed_ = 0;
};

// The question asked before playing when `count` photos have no template.
QString unmatched_photos_question(int count);

} // namespace velmora
