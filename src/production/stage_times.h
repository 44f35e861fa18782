#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace velmora {

// The stages of making an album whose processor time is counted.
enum class Stage { rendering, effects, lyrics, colour_conversion, encoding_video, encoding_sound };
inline constexpr int kStageCount = 6;
inline constexpr std::array<Stage, kStageCount> kStages{Stage::rendering,         Stage::effects,
                                                        Stage::lyrics,            Stage::colour_conversion,
                                                        Stage::encoding_video,    Stage::encoding_sound};
// "rendering", "effects", "lyrics", "colour conversion", "encoding video", "encoding sound".
const char* to_text(Stage stage);

// Processor time spent in each stage while an album is made, summed over the threads that work
// on it. Any thread may add at any time; what is read during a run is what was added so far.
// Rendering includes the helper threads Qt and rlottie draw with, and effects their decoders
// (see ProductionRun).
class StageTimes {
public:
    void add(Stage stage, std::int64_t cpu_ns) {
        cpu_ns_[std::size_t(stage)].fetch_add(cpu_ns, std::memory_order_relaxed);
    }
    double seconds(Stage stage) const { return cpu_ns_[std::size_t(stage)].load(std::memory_order_relaxed) / 1e9; }

private:
    std::array<std::atomic<std::int64_t>, kStageCount> cpu_ns_{};
};

// Processor time the calling thread has used, in nanoseconds.
std::int64_t thread_cpu_ns();

// Adds the processor time the calling thread uses from construction to destruction to `stage`
// of `times`; does nothing when `times` is null.
class StageTimer {
public:
    StageTimer(StageTimes* times, Stage stage) : times_(times), stage_(stage), start_(times ? thread_cpu_ns() : 0) {}
    ~StageTimer() {
        if (times_)
            times_->add(stage_, thread_cpu_ns() - start_);
    }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    StageTimes* times_;
    Stage stage_;
    std::int64_t start_;
};

// The name the threads that decode effect pictures ahead give themselves, so that their time is
// counted as the effects'.
inline constexpr const char* kEffectDecoderThreadName = "velmora-effects";

// One thread of this process: its name and the processor time it has used.
struct ThreadTime {
    QString name;
    std::int64_t cpu_ns = 0;
};
// Every thread of this process by its id. Linux only (it reads /proc); elsewhere empty.
std::map<int, ThreadTime> process_thread_times();
// The id of the calling thread, as process_thread_times() gives it.
int current_thread_id();

// The threads a library starts inside one call (a video encoder's own threads, say), so that
// the processor time they use can be counted: the threads of the process that appeared between
// before() and after(), on the assumption that no other code starts threads meanwhile. Linux
// only (it reads /proc); elsewhere it finds none.
class ThreadsStarted {
public:
    void before();
    void after();
    int count() const { return int(started_.size()); }
    // Notes the time the threads have used so far. A library may end a thread of its own before
    // it ends itself (a video encoder's look-ahead thread ends while the encoder drains); such a
    // thread keeps the time last noted, so note now and then while the library works.
    void note();
    // The processor time the threads have used: as used so far, or as last noted for a thread
    // that has ended since.
    std::int64_t cpu_ns() const;

private:
    std::vector<int> before_;
    std::vector<int> started_;
    std::map<int, std::int64_t> noted_;
};

} // namespace velmora
