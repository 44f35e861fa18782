#pragma once

#include <functional>
#include <vector>
#include <QElapsedTimer>
#include <QString>

#include "media/music_list.h"
#include "media/song_player.h"

namespace velmora {

// The clock the album preview is paced by. With songs it is the album's sound: the song plays
// of the schedule one after another through the program's song player, each to its end, as a
// made album's sound runs; its position is the length of the plays finished plus the playing
// song's position. Without songs, or once a song cannot be played, the wall clock runs on from
// where the sound was. Interface thread; tick() must run often enough to start the next song
// when one ends. The player and the music list outlive the clock.
class PlaybackClock {
public:
    // Milliseconds of a steady clock; the default is the system's monotonic clock.
    using WallClock = std::function<qint64()>;

    PlaybackClock(SongPlayer& player, const MusicList& music, WallClock wall = {});
    ~PlaybackClock();

    // Starts at 0 with song play 0 of `schedule` (empty: the wall clock). Throws DataError,
    // naming the file, when that song cannot be played; nothing then plays.
    void start(std::vector<SongScheduleRow> schedule);
    // Stops the sound and lets go of the song; the position stays where it was.
    void stop();

    // Moves on to the next song play when the player reports that the current one ended. A
    // song that cannot be played leaves the rest of the album to the wall clock; the reason
    // is kept for problem().
    void tick();

    // Milliseconds since start().
    qint64 position_ms() const;
    bool running() const { return running_; }
    // Whether the sound still drives the clock.
    bool on_sound() const { return song_ >= 0; }
    // Why the sound stopped early (a song that cannot be played); empty when it did not.
    QString problem() const { return problem_; }

private:
    void open_song(int play);
    void fall_back_to_wall(qint64 from_ms);

    SongPlayer& player_;
    const MusicList& music_;
    WallClock wall_;
    std::vector<SongScheduleRow> schedule_;
    int song_ = -1;             // the song play sounding; -1: the wall clock runs
    qint64 finished_ms_ = 0;    // length of the song plays finished
    qint64 wall_start_ = 0;     // wall-clock reading that position wall_base_ms_ was taken at
    qint64 wall_base_ms_ = 0;
    qint64 stopped_at_ms_ = 0;
    bool running_ = false;
    QString problem_;
};

} // namespace velmora
