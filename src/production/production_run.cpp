/*
 * Runs one album production from checks to a finished video file. run() refuses input that cannot
 * be made, then prepare_state() plans the frame total and song schedule into state_,
 * prepare_workspace() builds the template folders, start_frames() starts the frame assembly, and
 * convert() drives an mcl::Converter whose video callback pulls each frame from the assembly in
 * memory. state_.tuichu is the shared stop flag: stop(), the UI pumps and the frame callback all
 * read or set it, and stop() also aborts the converter while one is running. The run ends as
 * Refused, Stopped, Failed or Complete.
 */
#include "production/production_run.h"

#include "core/bitmap_file.h"
#include "core/clock.h"
#include "core/data_error.h"
#include "production/album_type_choice.h"
#include "production/album_workspace.h"
#include "production/converter.h"
#include "production/frame_assembly.h"
#include "production/media_list.h"
#include "production/progress_line.h"
#include "templates/used_templates.h"

#include <limits>

namespace velmora {
namespace {

// The busy bar cycles through this range: make_frame() reports the frame count modulo 100.
constexpr int kBusyMaximum = 100;
// Adding list entries checks for a stop at entries 0, 250, 500 and so on, keeping the UI
// responsive on long albums.
constexpr int kPumpEveryEntries = 250;
// The high-quality bit-rate triple: average kbit/s, variable rate, ceiling.
constexpr int kHighKbps = 20000;
constexpr int kHighMaxKbps = 100000;

// Progress callbacks are optional; an empty function is skipped.
void report(const std::function<void(int, int)>& bar, int value, int maximum) {
    if (bar)
        bar(value, maximum);
}

// A catalogue number outside the catalogue counts as zero frames, and so does a frame count that
// is not a number, since toInt() then gives 0.
int template_frames(const TemplateCatalogue& catalogue, const UsedTemplate& used) {
    if (used.catalogue_number < 0 || used.catalogue_number >= int(catalogue.mobancanshu.size()))
        return 0;
    return catalogue.mobancanshu[std::size_t(used.catalogue_number)].mbdx.trimmed().toInt();
}

// The length is cut to whole seconds before multiplying, so a 3999 ms song counts as three seconds
// of frames.
qint64 song_frames(const MusicEntry& song) { return song.length_ms / 1000 * kFramesPerSecond; }

// Under music sync every song plays once, in list order.
std::vector<SongScheduleRow> songs_once(const MusicList& music) {
    // Each row pairs the song's index in the list with its frame count.
    std::vector<SongScheduleRow> rows;
    for (int i = 0; i < music.size(); ++i)
        rows.push_back({i, song_frames(music.songs()[std::size_t(i)])});
    return rows;
}

} // namespace

// Under music sync the total is the songs' frames clamped to int; otherwise it is the complete
// templates' frames plus the closing frames.
int album_frame_total(const Album& album, const TemplateCatalogue& catalogue, const MusicList& music, SyncMode sync) {
    qint64 total = 0;
    if (sync == SyncMode::Music) {
        for (const MusicEntry& song : music.songs())
            total += song_frames(song);
        return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    }
    for (const UsedTemplate& used : album.used_templates)
        if (used.complete)
            total += template_frames(catalogue, used);
    return int(total) + FrameAssembly::kClosingFrames;
}

// Incomplete templates are left out; each row keeps its index in used_templates.
std::vector<NeededTemplate> templates_needed(const Album& album) {
    std::vector<NeededTemplate> rows;
    for (std::size_t i = 0; i < album.used_templates.size(); ++i)
        if (album.used_templates[i].complete)
            rows.push_back({album.used_templates[i], int(i)});
    return rows;
}

// Under template sync the schedule is built to fill the frame total and may stop early when the
// stop flag is set; with no music, the schedule stays empty.
void plan_album_frames(ProductionState& state, const Album& album, const TemplateCatalogue& catalogue,
                       const MusicList& music, SyncMode sync, QSize render_size, Ui& ui) {
    state.sync_mode = sync;
    state.xuyao_shiyongmoban_shuliang = templates_needed(album);
    state.zhizuo_zongzhen_sum = album_frame_total(album, catalogue, music, sync);
    if (sync == SyncMode::Music)
        state.xuyao_yinyue_shuliang = songs_once(music);
    else if (!music.empty())
        state.xuyao_yinyue_shuliang = music.build_song_schedule(
            state.zhizuo_zongzhen_sum, [&state] { return state.tuichu == RunState::Stopped; }, ui);
    // Every needed template is available, in order 0 to n-1.
    state.duiying_keyong_hanghao.clear();
    for (int r = 0; r < int(state.xuyao_shiyongmoban_shuliang.size()); ++r)
        state.duiying_keyong_hanghao.push_back(r);
    // Flash and photo sizes both take the render size.
    state.Falsh_size = state.Zhaopian_size = render_size;
}

// Folders are numbered from 1 and carry each template's hanghao; every needed row is also recorded
// as done in both states, as a number and as text.
std::vector<WorkspaceTemplate> record_workspace_folders(ProductionState& state, AppState& app_state) {
    std::vector<WorkspaceTemplate> folders;
    state.yijing_wancheng_shiyongmoban_hanghao.clear();
    app_state.yijing_wancheng_shiyongmoban_hanghao.clear();
    for (int r = 0; r < int(state.xuyao_shiyongmoban_shuliang.size()); ++r) {
        folders.push_back({r + 1, state.xuyao_shiyongmoban_shuliang[std::size_t(r)].hanghao});
        state.yijing_wancheng_shiyongmoban_hanghao.push_back(r);
        app_state.yijing_wancheng_shiyongmoban_hanghao.append(QString::number(r));
    }
    return folders;
}

// Checks run in order: album name, then complete templates, then music for music sync. An empty
// result means production may go ahead.
QString production_refusal(const ProductionInput& input) {
    const QString name = album_name_refusal(input.settings.xiangce_mingcheng);
    if (!name.isEmpty())
        return name;
    if (templates_needed(input.album).empty())
        return QStringLiteral("没有完成照片匹配的模板文件！请为模板添加照片后,再制作相册！");
    if (input.settings.sync_mode == SyncMode::Music
        && album_frame_total(input.album, input.catalogue, input.music, SyncMode::Music) <= 0)
        return QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！");
    return {};
}

// The workspace paths and the frame source of a run that has started making frames.
class ProductionRun::Frames {
public:
    // paths is declared before assembly, so it is built first and is ready when assembly receives
    // it.
    Frames(ProductionState& state, const DataRoot& root, const QString& extension, const Album& album,
           FrameLayers& layers)
        : paths(root, extension), assembly(state, paths, album, layers) {}
    WorkspacePaths paths;
    FrameAssembly assembly;
};

ProductionRun::ProductionRun(ProductionInput input, AppState& app_state, Ui& ui, ProductionCallbacks callbacks,
                             FrameLayers& layers)
    : input_(std::move(input)), app_state_(app_state), ui_(ui), callbacks_(std::move(callbacks)), layers_(layers) {}

ProductionRun::~ProductionRun() = default;

// A DataError raised while preparing becomes Failed; a stop during preparation gives Stopped
// without a message.
ProductionOutcome ProductionRun::run() {
    const QString refusal = production_refusal(input_);
    if (!refusal.isEmpty()) {
        ui_.show_message(refusal);
        return ProductionOutcome::Refused;
    }
    try {
        // prepare_state() reports false when the user stopped while the song schedule was built.
        if (!prepare_state() || !prepare_workspace())
            return ProductionOutcome::Stopped;
        start_frames();
    } catch (const DataError& error) {
        return failed(error.message());
    }
    return convert();
}

// converter_ is set only while convert() runs, so outside it only the flag is changed.
void ProductionRun::stop() {
    state_.tuichu = RunState::Stopped;
    if (converter_)
        converter_->abort();
}

// Events are pumped first, so a stop click waiting in the queue can set the flag before it is
// read.
bool ProductionRun::stop_requested() {
    ui_.pump_events();
    return state_.tuichu == RunState::Stopped;
}

// Resetting the state drops everything left over from an earlier run.
bool ProductionRun::prepare_state() {
    state_ = ProductionState{};
    plan_album_frames(state_, input_.album, input_.catalogue, input_.music, input_.settings.sync_mode,
                      input_.settings.render_size(), ui_);
    return state_.tuichu != RunState::Stopped;
}

bool ProductionRun::prepare_workspace() {
    const int needed = int(state_.xuyao_shiyongmoban_shuliang.size());
    int busy = 0;
    // The busy bar allows three steps per needed template; each workspace progress call advances
    // it by one.
    report(callbacks_.busy_progress, 0, 3 * needed);
    report(callbacks_.main_progress, 0, state_.zhizuo_zongzhen_sum);
    const std::vector<WorkspaceTemplate> folders = record_workspace_folders(state_, app_state_);
    const WorkspaceCallbacks callbacks{[this] { return stop_requested(); },
                                       [&] { report(callbacks_.busy_progress, ++busy, 3 * needed); }};
    const WorkspacePaths paths(input_.root, input_.movie_extension);
    return prepare_album_workspace(input_.root, paths, input_.album, input_.catalogue, folders, state_.Zhaopian_size,
                                   input_.thumbnails, callbacks)
           == WorkspaceOutcome::Ready;
}

// The flag is set to Running only here, and make_frame() ignores calls until then.
void ProductionRun::start_frames() {
    frames_ = std::make_unique<Frames>(state_, input_.root, input_.movie_extension, input_.album, layers_);
    frames_->assembly.set_stage_times(&stage_times_);
    frames_->assembly.start_album();
    // The album starts on a black frame.
    write_bitmap(black_frame(state_.Falsh_size), frames_->paths.frame_file());
    state_.tuichu = RunState::Running;
}

ProductionOutcome ProductionRun::convert() {
    // The converter lives on this stack frame; Reset clears converter_ on every return, so stop()
    // never reaches a converter that is gone.
    mcl::Converter converter;
    converter_ = &converter;
    struct Reset {
        mcl::Converter*& pointer;
        ~Reset() { pointer = nullptr; }
    } reset{converter_};
    mcl::MediaList video;
    mcl::MediaList audio;
    // An index past the list's end marks the source finished.
    converter.assign_video_source([&](mcl::Source& source, int index) {
        const auto name = video.get_name(index);
        name ? source.set_file(*name) : source.finished();
    });
    converter.assign_audio_source([&](mcl::Source& source, int index) {
        const auto name = audio.get_name(index);
        name ? source.set_file(*name) : source.finished();
    });
    converter.assign_video_func([this](int) { make_frame(); });
    converter.assign_progress([&](mcl::Converter& c, const mcl::Progress& progress) {
        // Only a multiplexing stage reaching 100 % counts as a written file; without it the run
        // ends as Stopped.
        if (progress.status == int(mcl::ProgressStatus::multiplexing) && progress.percent >= 100)
            file_written_ = true;
        log_.append(mcl::progress_line(progress, c.get_elapsed_time(),
                                       c.get_remaining_time(video.get_frame_count(), audio.get_sample_count())));
    });
    converter.assign_error([this](const QString& text) { log_.append(text); });
    log_.clear();

    const QString frame_file = frames_->paths.frame_file();
    // One entry per planned frame, all naming the same file; the pictures handed over in memory
    // are what the converter uses.
    for (int i = 0; i < state_.zhizuo_zongzhen_sum; ++i) {
        video.add(frame_file, mcl::ListKind::picture);
        if (i % kPumpEveryEntries == 0 && stop_requested())
            return ProductionOutcome::Stopped;
    }
    // Songs are added in schedule order, so a song the schedule repeats appears again.
    for (const SongScheduleRow& row : state_.xuyao_yinyue_shuliang)
        audio.add(input_.music.songs()[std::size_t(row.song_row)].location, mcl::ListKind::song);
    log_.append(QStringLiteral("Total frames:  %1").arg(video.get_frame_count()));
    log_.append(QStringLiteral("Total samples: %1").arg(audio.get_sample_count()));
    setup_converter(converter);
    report(callbacks_.busy_progress, 0, kBusyMaximum);
    if (callbacks_.conversion_started)
        callbacks_.conversion_started();
    // This check comes after conversion_started is called; a list with no frames fails.
    if (video.get_frame_count() <= 0) {
        log_.append(QStringLiteral("Nothing to convert."));
        return failed(QStringLiteral("Nothing to convert."));
    }
    log_.append(QStringLiteral("Starting conversion..."));
    // Thread times are sampled before and after the conversion so that only what the helper
    // threads used during it is added.
    const std::map<int, ThreadTime> threads_before = process_thread_times();
    converter.convert();
    count_helper_threads(threads_before);
    log_.append(QStringLiteral("Conversion ended."));
    // A frame error is checked first because make_frame() stops the converter itself, which would
    // otherwise look like a user stop or a converter error.
    if (!frame_error_.isEmpty())
        return failed(frame_error_);
    if (converter.get_error() != 0)
        return failed(converter.get_error_str());
    // The converter ended without error but before the file was fully written, which is treated as
    // a stop.
    if (!file_written_) {
        state_.tuichu = RunState::Stopped;
        return ProductionOutcome::Stopped;
    }
    state_.tuichu = RunState::Stopped;
    report_layer_problems();
    return ProductionOutcome::Complete;
}

// Keep-duration is always on and pictures are 32 bits per pixel; the high bit-rate triple applies
// only to the chosen quality settings.
void ProductionRun::setup_converter(mcl::Converter& converter) {
    const OutputSettings& settings = input_.settings;
    converter.set_format_preset(format_preset(settings.xiangce_leixing), settings.tv_standard);
    converter.video_set_keep_duration(true);
    converter.video_set_format(settings.chicun_width, settings.chicun_height, 32);
    if (uses_high_bit_rate(settings.huamianzhiliang_xuanzhong))
        converter.video_set_bit_rate(kHighKbps, int(mcl::BitRateMode::variable), kHighMaxKbps);
    converter.video_set_file_name(input_.output_path);
    converter.audio_set_file_name(input_.output_path);
    converter.set_stage_times(&stage_times_);
}

// The stage timers count the threads that call into the stages. What those calls hand to other
// threads is counted here, by what those threads used during the conversion: the effect decoders'
// work to effects, and that of every other thread still there (Qt's pool, which renders the
// frames ahead and takes Qt's split fills, and rlottie's drawing helpers; the encoder's own
// threads are counted by the encoder) to rendering.
void ProductionRun::count_helper_threads(const std::map<int, ThreadTime>& before) {
    // The calling thread is skipped, since the stage timers already count it; a thread absent from
    // the earlier sample has all of its time counted.
    const int self = current_thread_id();
    for (const auto& [id, thread] : process_thread_times()) {
        const auto earlier = before.find(id);
        const std::int64_t used = thread.cpu_ns - (earlier == before.end() ? 0 : earlier->second.cpu_ns);
        if (id != self)
            stage_times_.add(thread.name == QLatin1String(kEffectDecoderThreadName) ? Stage::effects : Stage::rendering,
                             used);
    }
}

// A frame that cannot be made ends the conversion; the reason is reported once it returned.
void ProductionRun::make_frame() {
    // Frames requested before start or after a stop are ignored.
    if (state_.tuichu != RunState::Running)
        return;
    try {
        // Handed over in memory: writing 8 MB of frame file per frame and reading it back cost a
        // quarter of the run's time at 1920 x 1080. The frame file keeps the black first frame.
        converter_->provide_frame_picture(frames_->assembly.next_frame());
    } catch (const DataError& error) {
        // stop() sets the flag and aborts the converter, so later calls return at once and
        // convert() reports this message.
        frame_error_ = error.message();
        stop();
        return;
    }
    const int made = state_.zhizuo_zhenshu_leijia_sum;
    // The busy bar wraps every 100 frames; the main bar shows frames made out of the planned
    // total.
    report(callbacks_.busy_progress, made % kBusyMaximum, kBusyMaximum);
    report(callbacks_.main_progress, made, state_.zhizuo_zongzhen_sum);
    ui_.pump_events();
}

// The album is finished; what its layers could not draw is told once, after the run.
void ProductionRun::report_layer_problems() {
    // Problems are logged and shown in one message, only when the album completed.
    const QStringList problems = layers_.problems();
    for (const QString& problem : problems)
        log_.append(problem);
    if (!problems.isEmpty())
        ui_.show_message(QStringLiteral("相册已经制作完成，但以下歌词文件无法读取，对应的歌曲没有显示歌词：\n%1")
                             .arg(problems.join(QLatin1Char('\n'))));
}

// Every failure records the text for callers, sets the stop flag and shows the message.
ProductionOutcome ProductionRun::failed(const QString& text) {
    error_ = text;
    state_.tuichu = RunState::Stopped;
    ui_.show_message(QStringLiteral("相册制作失败：%1").arg(text));
    return ProductionOutcome::Failed;
}

} // namespace velmora
