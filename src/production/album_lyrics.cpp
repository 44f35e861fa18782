/*
 * Keeps one song's lyric line in step with the album being made. song_started loads the song's
 * lyric file into the shared timed-lyric table and records each load problem once. frame_passed
 * and paint_lyric look up the row for the song clock, and paint_lyric lays the line out again only
 * when that row or the frame size changed. album_started clears everything, including the
 * collected problems. song_ended drops the current line but leaves the table filled until the next
 * song_started clears it.
 */
#include "production/album_lyrics.h"

#include "core/clock.h"
#include "core/data_error.h"

namespace velmora {

AlbumLyrics::AlbumLyrics(const LyricList& lyrics, TimedLyricTable& table, ScriptConversion& scripts)
    : lyrics_(lyrics), table_(table), scripts_(scripts) {}

void AlbumLyrics::album_started() {
    song_row_ = -1;
    row_.reset();
    line_ = {};
    line_time_.clear();
    problems_.clear();
    table_.clear();
}

void AlbumLyrics::song_started(int, const SongScheduleRow& song) {
    song_row_ = song.song_row;
    row_.reset();
    line_ = {};
    line_time_.clear();
    table_.clear();
    const std::optional<LyricEntry> file = lyrics_.lyric_for_song(song.song_row);
    if (!file)
        return;
    try {
        table_.load_lyrics(file->location);
        const QString note = lyric_lines_cut_note(file->location, table_.lines_cut());
        // The note is built before the check. A note already listed, such as one from an earlier
        // play of the same song, is not added again.
        if (table_.lines_cut() > 0 && !problems_.contains(note))
            problems_.append(note);
    } catch (const DataError& error) {
        if (!problems_.contains(error.message()))
            problems_.append(error.message());
    }
}

void AlbumLyrics::song_ended(int) {
    row_.reset();
    line_ = {};
    line_time_.clear();
}

bool AlbumLyrics::shows_lyrics() const {
    // song_row_ is -1 before the first song starts, so no lookup happens then. A row past the end
    // of the lyric list also shows nothing.
    return !lyrics_.empty() && song_row_ >= 0 && song_row_ < lyrics_.size();
}

// A line stays up until another row is found, so a frame passed over still looks its second up.
void AlbumLyrics::look_up(qint64 song_frame) {
    if (std::optional<TimedLyricRow> row = table_.find_lyric(frames_to_song_clock(song_frame)))
        row_ = std::move(row);
}

void AlbumLyrics::frame_passed(int, int, qint64 song_frame) {
    if (shows_lyrics())
        look_up(song_frame);
}

void AlbumLyrics::paint_lyric(QPainter& painter, QSize size, int, qint64 song_frame) {
    if (!shows_lyrics())
        return;
    look_up(song_frame);
    if (row_ && (row_->time != line_time_ || size != line_size_)) {
        try {
            line_ = apply_lyric_style(lyrics_.settings_row(song_row_), size, row_->text, scripts_);
        } catch (const DataError& error) {
            // Without the script tables the line is still shown, as written in the file.
            if (!problems_.contains(error.message()))
                problems_.append(error.message());
            line_ = place_lyric_line(lyrics_.settings_row(song_row_), size, row_->text);
        }
        line_time_ = row_->time;
        line_size_ = size;
    }
    draw_lyric_line(painter, line_);
}

} // namespace velmora
