/*
 * Paces the preview by the song schedule: start() opens play 0, tick() polls the player and opens
 * the next play once it reports Stopped, and position_ms() adds the finished plays' lengths to the
 * sounding play's position. An empty schedule, the last play ending or a play that fails to open
 * hands over to the wall clock, which runs on from the sound position reached. stop() freezes that
 * position for position_ms().
 */
#include "preview/playback_clock.h"

#include <memory>

#include "core/data_error.h"

namespace velmora {
namespace {

// The lambda shares the timer, so the timer lives as long as any copy of the clock function.
PlaybackClock::WallClock steady_clock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

PlaybackClock::PlaybackClock(SongPlayer& player, const MusicList& music, WallClock wall)
    : player_(player), music_(music), wall_(wall ? std::move(wall) : steady_clock()) {}

PlaybackClock::~PlaybackClock() { stop(); }

void PlaybackClock::start(std::vector<SongScheduleRow> schedule) {
    stop();
    schedule_ = std::move(schedule);
    problem_.clear();
    finished_ms_ = 0;
    stopped_at_ms_ = 0;
    if (schedule_.empty()) {
        fall_back_to_wall(0);
    } else {
        open_song(0);   // throws before the clock runs
    }
    running_ = true;
}

void PlaybackClock::open_song(int play) {
    const int row = schedule_[std::size_t(play)].song_row;
    if (row < 0 || row >= music_.size())
        throw DataError(QStringLiteral("The album has no song %1").arg(row + 1));
    // Cleared before opening, so that after a failed open neither stop() nor fall_back_to_wall()
    // closes the player a second time.
    song_ = -1;
    player_.set_file(music_.songs()[std::size_t(row)].location);
    try {
        player_.open();
    } catch (const DataError&) {
        player_.close();
        throw;
    }
    player_.play();
    song_ = play;
}

void PlaybackClock::fall_back_to_wall(qint64 from_ms) {
    if (song_ >= 0)
        player_.close();
    song_ = -1;
    wall_base_ms_ = from_ms;
    wall_start_ = wall_();
}

void PlaybackClock::stop() {
    if (!running_)
        return;
    stopped_at_ms_ = position_ms();
    running_ = false;
    if (song_ >= 0)
        player_.close();
    song_ = -1;
}

void PlaybackClock::tick() {
    if (!running_ || song_ < 0 || player_.mode() != PlayerMode::Stopped)
        return;
    // For example, plays of 180000 and 200000 ms that have ended put the third play's start at
    // 380000.
    finished_ms_ += player_.length_ms();
    const int next = song_ + 1;
    if (next >= int(schedule_.size())) {
        fall_back_to_wall(finished_ms_);
        return;
    }
    try {
        open_song(next);
    } catch (const DataError& error) {
        problem_ = error.message();
        fall_back_to_wall(finished_ms_);
    }
}

qint64 PlaybackClock::position_ms() const {
    if (!running_)
        return stopped_at_ms_;
    if (song_ >= 0)
        return finished_ms_ + player_.position_ms();
    return wall_base_ms_ + (wall_() - wall_start_);
}

} // namespace velmora
