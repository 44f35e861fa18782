#include "preview/album_preview.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "core/clock.h"
#include "core/data_error.h"
#include "core/file_utils.h"
#include "production/frame_assembly.h"
#include "production/production_run.h"
#include "production/workspace_paths.h"

namespace velmora {
namespace {

// A file that a virus scanner or a file browser holds open may refuse deletion for a moment.
constexpr int kDeleteAttempts = 10;
constexpr int kDeleteRetryMs = 20;

int unmatched_photos(const Album& album) {
    return int(std::count_if(album.photos.begin(), album.photos.end(), [](const PhotoEntry& p) { return !p.fitted; }));
}

} // namespace

QString unmatched_photos_question(int count) {
    return QStringLiteral("有 %1 张照片没有与模板匹配,是否自动完成照片与模板的匹配?").arg(count);
}

// The workspace paths and the frame source of a playback.
class AlbumPreview::Frames {
public:
    Frames(ProductionState& state, const AlbumPreviewSources& s)
        : paths(s.root, s.movie_extension), assembly(state, paths, s.album, s.layers) {}
    WorkspacePaths paths;
    FrameAssembly assembly;
};

AlbumPreview::AlbumPreview(AlbumPreviewSources sources, AppState& app_state, Ui& ui, AlbumPreviewHooks hooks,
                           PlaybackClock::WallClock wall)
    : s_(std::move(sources)), app_state_(app_state), ui_(ui), hooks_(std::move(hooks)),
      clock_(s_.player, s_.music, std::move(wall)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
}

AlbumPreview::~AlbumPreview() {
    // Ends the frame source's renders and lets the song go; the workspace is the exit's to clear.
    timer_.stop();
    clock_.stop();
    frames_.reset();
}

bool AlbumPreview::play() {
    stop();
    if (refused() || asked_about_unmatched_photos())
        return false;
    if (!prepare())
        return false;
    return start();
}

bool AlbumPreview::refused() {
    QString refusal;
    if (s_.album.photos.empty())
        refusal = QStringLiteral("没有添加照片文件！");
    else if (s_.output.sync_mode == SyncMode::Music && s_.music.empty())
        refusal = QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！");
    else if (s_.album.used_templates.empty())
        refusal = QStringLiteral("没有添加模板文件！");
    if (!refusal.isEmpty())
        ui_.show_message(refusal);
    return !refusal.isEmpty();
}

// Photos without a template are matched first when the person agrees; playing waits for the
// next " 播放" either way, so the person sees the album as matched before it plays.
bool AlbumPreview::asked_about_unmatched_photos() {
    app_state_.hangshu.reset();
    const int unmatched = unmatched_photos(s_.album);
    if (unmatched == 0)
        return false;
    if (ui_.confirm(QStringLiteral("自动完成"), unmatched_photos_question(unmatched)) && hooks_.auto_match)
        hooks_.auto_match();
    return true;
}

// Plans the frames as production does, at the preview size, and builds the workspace.
bool AlbumPreview::prepare() {
    state_ = ProductionState{};
    plan_album_frames(state_, s_.album, s_.catalogue, s_.music, s_.output.sync_mode, kPreviewSize, ui_);
    if (state_.xuyao_shiyongmoban_shuliang.empty()) {
        ui_.show_message(QStringLiteral("没有完成照片匹配的模板文件！请为模板添加照片后,再预览相册！"));
        return false;
    }
    if (state_.zhizuo_zongzhen_sum <= 0) {
        ui_.show_message(QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！"));
        return false;
    }
    const std::vector<WorkspaceTemplate> folders = record_workspace_folders(state_, app_state_);
    const WorkspacePaths paths(s_.root, s_.movie_extension);
    const WorkspacePreparation preparation = [&](const WorkspaceCallbacks& callbacks) {
        return prepare_album_workspace(s_.root, paths, s_.album, s_.catalogue, folders, state_.Zhaopian_size,
                                       s_.thumbnails, callbacks);
    };
    try {
        const WorkspaceOutcome outcome =
            hooks_.prepare_workspace ? hooks_.prepare_workspace(3 * int(folders.size()), preparation)
                                     : preparation(WorkspaceCallbacks{});
        if (outcome == WorkspaceOutcome::Ready)
            return true;
        remove_workspace();
    } catch (const DataError& error) {
        remove_workspace();
        ui_.show_message(QStringLiteral("相册预览失败：%1").arg(error.message()));
    }
    return false;
}

bool AlbumPreview::start() {
    try {
        frames_ = std::make_unique<Frames>(state_, s_);
        // A switch must not stall the picture: the next movie is made ready while one plays.
        frames_->assembly.set_load_ahead(true);
        frames_->assembly.start_album();
        clock_.start(state_.xuyao_yinyue_shuliang);
    } catch (const DataError& error) {
        frames_.reset();
        remove_workspace();
        ui_.show_message(QStringLiteral("相册预览失败：%1").arg(error.message()));
        return false;
    }
    state_.tuichu = RunState::Running;
    playing_ = true;
    stop_asked_ = false;
    failure_.clear();
    told_song_problem_.clear();
    pacing_.clear();
    shown_ = passed_ = 0;
    app_state_.tuichu = PreviewPlayback::Playing;
    app_state_.ShockwaveFlash_bofang = QStringLiteral("0");
    app_state_.danqianshijian = QStringLiteral("00:00:00");
    app_state_.zongshijian = frames_to_clock(state_.zhizuo_zongzhen_sum);
    changed();
    timer_.start(0);
    return true;
}

void AlbumPreview::step() {
    if (!playing_ || in_step_)
        return;
    in_step_ = true;
    run_step();
    in_step_ = false;
    if (stop_asked_)
        end_playback();
    else
        schedule_next_step();
}

void AlbumPreview::run_step() {
    clock_.tick();
    if (!clock_.problem().isEmpty() && clock_.problem() != told_song_problem_) {
        told_song_problem_ = clock_.problem();
        // Told once the step has returned: the preview plays on, silently, behind the message.
        QTimer::singleShot(0, &timer_, [this, text = told_song_problem_] {
            ui_.show_message(QStringLiteral("歌曲无法播放，相册之后的部分预览时没有声音：%1").arg(text));
        });
    }
    QElapsedTimer took;
    took.start();
    const qint64 now = clock_.position_ms();
    const int due = int(std::min<qint64>(now / kFrameMs, std::numeric_limits<int>::max()));
    if (due >= state_.zhizuo_zongzhen_sum) {
        stop_asked_ = true;   // the album's last frame had its time
        return;
    }
    if (due < state_.zhizuo_zhenshu_leijia_sum)
        return;   // the timer came early: this frame is shown already
    const int movie_before = state_.moban_hanghao_leijia;
    try {
        while (state_.zhizuo_zhenshu_leijia_sum < due) {
            frames_->assembly.skip_frame();
            ++passed_;
        }
        const QImage frame = frames_->assembly.next_frame();
        show(frame, due, qint64(due) * kFrameMs, took.elapsed(), state_.moban_hanghao_leijia != movie_before);
    } catch (const DataError& error) {
        failed(error.message());
    }
}

void AlbumPreview::show(const QImage& frame, int album_frame, qint64 due_ms, qint64 step_ms, bool switched) {
    ++shown_;
    const qint64 lateness = std::max<qint64>(0, clock_.position_ms() - due_ms);
    pacing_.push_back({album_frame, lateness, step_ms, switched});
    if (hooks_.show_frame)
        hooks_.show_frame(frame);
    const QString time = frames_to_clock(album_frame);
    if (time != app_state_.danqianshijian) {
        app_state_.danqianshijian = time;
        changed();
    }
}

// The next step runs when the next frame's time comes on the clock.
void AlbumPreview::schedule_next_step() {
    if (!playing_)
        return;
    const qint64 next_due = qint64(state_.zhizuo_zhenshu_leijia_sum) * kFrameMs;
    timer_.start(int(std::clamp<qint64>(next_due - clock_.position_ms(), 0, kFrameMs)));
}

void AlbumPreview::failed(const QString& reason) {
    failure_ = reason;
    stop_asked_ = true;
}

void AlbumPreview::stop() {
    if (in_step_) {
        stop_asked_ = true;
        return;
    }
    if (playing_)
        end_playback();
    else
        app_state_.tuichu = PreviewPlayback::Stopped;
}

void AlbumPreview::end_playback() {
    timer_.stop();
    clock_.stop();
    frames_.reset();   // its renders end before the workspace goes
    playing_ = false;
    stop_asked_ = false;
    state_.tuichu = RunState::Stopped;
    app_state_.tuichu = PreviewPlayback::Stopped;
    app_state_.ShockwaveFlash_bofang = QStringLiteral("1");
    app_state_.hangshu.reset();
    app_state_.danqianshijian = QStringLiteral("00:00:00");
    remove_workspace();
    changed();
    if (!failure_.isEmpty())
        ui_.show_message(QStringLiteral("相册预览失败：%1").arg(std::exchange(failure_, QString())));
}

// The workspace goes with the preview; a tree that will not go is named instead of waited on
// for ever. The next preparation builds it anew either way.
void AlbumPreview::remove_workspace() {
    const QString tree = s_.root.preview_workspace();
    for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
        delete_tree(tree);
        if (!QFileInfo::exists(tree))
            return;
        ui_.pump_events();
        QThread::msleep(kDeleteRetryMs);
    }
    ui_.show_message(QStringLiteral("预览用的文件夹 %1 无法完全删除，下次预览或制作相册时会重新生成。").arg(tree));
}

void AlbumPreview::changed() {
    if (hooks_.changed)
        hooks_.changed();
}

} // namespace velmora
