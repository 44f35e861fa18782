#pragma once

#include <memory>
#include <vector>
#include <QImage>

#include "effects/album_effects.h"
#include "effects/effect_layer.h"
#include "media/fake_song_player.h"
#include "media/lyric_list.h"
#include "preview/album_preview.h"
#include "production/album_lyrics.h"
#include "production/made_album_fixture.h"

namespace velmora::test {

// An album of painted photos in the shipped templates (MadeAlbumFixture), with its lyric and
// effect layers as the desktop program previews them, played by an AlbumPreview whose songs
// go to a fake player and whose wall clock the test sets.
class AlbumPreviewFixture : public MadeAlbumFixture {
public:
    AlbumPreviewFixture();

    // Adds a song of `seconds` that the fake player knows.
    void add_known_song(double seconds);
    void add_lyric_file(const QString& name, const QByteArray& text);

    // A fresh preview over the album as it is now.
    AlbumPreview& preview();
    // Moves the album's clock to `ms` (through the songs: each ends when its length is passed
    // and the next starts) and runs the frame steps that come due on the way.
    void advance_to(qint64 ms);
    // The workspace the preview builds.
    bool workspace_exists() const;

    FakeSongPlayer player;
    LyricList lyrics;
    TimedLyricTable lyric_table;
    ScriptConversion scripts;
    AlbumLyrics lyric_layer{lyrics, lyric_table, scripts};
    AlbumEffects effects{album, catalogue};
    EffectLayer effect_layer{root, effects.picture, effects.text.table(), FrameSet::Preview};
    LayerStack layers{{&effect_layer, &lyric_layer}};
    AlbumPreviewHooks hooks;
    qint64 wall_ms = 0;
    std::vector<std::pair<int, QImage>> shown;   // (album frame, picture) in order
    int auto_matches = 0;

private:
    std::unique_ptr<AlbumPreview> preview_;
};

} // namespace velmora::test
