/*
 * Builds the AlbumPreview under test from the fixture's parts, with wall_ms as its wall clock, and
 * records what the hooks report: how many auto-matches ran and each shown frame with its album
 * frame index. advance_to drives the preview's PlaybackClock toward a target time. While on sound
 * it moves the fake player's position; once off sound it moves the wall clock.
 */
#include "preview/album_preview_fixture.h"

#include <QFileInfo>

namespace velmora::test {

AlbumPreviewFixture::AlbumPreviewFixture() {
    hooks.auto_match = [this] { ++auto_matches; };
    hooks.show_frame = [this](const QImage& frame) {
        // The running frame total already counts the frame being shown, so subtracting one gives
        // its zero-based index; the first frame shown is 0.
        shown.push_back({preview_->state().zhizuo_zhenshu_leijia_sum - 1, frame});
    };
}

void AlbumPreviewFixture::add_known_song(double seconds) {
    add_song(seconds);
    const MusicEntry& song = music.songs().back();
    // Registering the length is what lets the fake player open this song; a song without an entry
    // cannot be played.
    player.lengths[song.location] = song.length_ms;
}

void AlbumPreviewFixture::add_lyric_file(const QString& name, const QByteArray& text) {
    lyrics.add_lyrics({folder_.write(name, text)}, ui);
}

AlbumPreview& AlbumPreviewFixture::preview() {
    preview_ = std::make_unique<AlbumPreview>(
        AlbumPreviewSources{root, album, catalogue, music, settings, thumbnails, layers, player}, app_state, ui, hooks,
        [this] { return wall_ms; });
    return *preview_;
}

void AlbumPreviewFixture::advance_to(qint64 ms) {
    // Each pass crosses at most one song end, and the cap of 1000 stops a preview that never ends
    // from looping forever.
    for (int songs = 0; preview_->playing() && songs < 1000; ++songs) {
        const PlaybackClock& clock = preview_->clock();
        if (!clock.on_sound()) {
            // Off sound the clock follows wall_ms, so the whole remaining distance goes onto the
            // wall clock in one step.
            wall_ms += ms - clock.position_ms();
            preview_->step();
            return;
        }
        // The album time used by earlier songs: the album position minus the position inside the
        // current song.
        const qint64 finished = clock.position_ms() - player.position_ms();
        // Clamping to the song length makes the next step move on to the following song. With a
        // 3000 ms song and a target of 4500: this pass sets 3000, the step switches songs, and the
        // next pass has finished 3000 and sets 1500.
        player.position = std::min(ms - finished, player.length_ms());
        preview_->step();
        if (ms - finished <= player.length_ms())
            return;
    }
}

bool AlbumPreviewFixture::workspace_exists() const { return QFileInfo::exists(root.preview_workspace()); }

} // namespace velmora::test
