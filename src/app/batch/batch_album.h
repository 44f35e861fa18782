#pragma once

#include "app/batch/album_builder.h"
#include "app/batch/make_options.h"
#include "core/app_state.h"
#include "core/data_root.h"
#include "core/scripted_ui.h"
#include "effects/album_effects.h"
#include "effects/effect_layer.h"
#include "media/lrc_lyrics.h"
#include "media/lyric_list.h"
#include "media/music_list.h"
#include "media/script_conversion.h"
#include "production/album_lyrics.h"
#include "production/progress_line.h"
#include "templates/album.h"
#include "templates/template_catalogue.h"
#include "templates/thumbnail_service.h"

namespace velmora::batch {

// An album built from the command line as "make" builds it, with the layers its frames are
// drawn with (effects under the lyric line). "make" encodes its frames, "frames" writes some
// of them. Its parts refer to one another: it is neither copied nor moved.
class BatchAlbum {
public:
    explicit BatchAlbum(DataRoot data_root);
    BatchAlbum(const BatchAlbum&) = delete;
    BatchAlbum& operator=(const BatchAlbum&) = delete;

    // Loads the catalogue, adds the photos `files` with their templates and effects, the
    // songs and the lyric files, and checks the album as a format command does. Returns 0
    // when it can be made; otherwise the reason was printed and the exit code is returned
    // (a stop signal's own code when one came).
    int build(const QStringList& files, const AlbumArguments& arguments, const MakeOptions& options,
              const OutputSettings& settings);

    DataRoot root;
    mcl::FrameProgressLine progress = mcl::FrameProgressLine::standard_error();
    ScriptedUi ui;   // messages go to standard error below the progress line
    TemplateCatalogue catalogue;
    Album album;
    AppState app_state;
    AlbumEffects effects{album, catalogue};
    MusicList music;
    LyricList lyrics;
    TimedLyricTable lyric_table;
    ScriptConversion scripts;
    ThumbnailService thumbnails;
    AlbumLyrics album_lyrics{lyrics, lyric_table, scripts};
    EffectLayer effect_layer{root, effects.picture, effects.text.table()};
    LayerStack layers{{&effect_layer, &album_lyrics}};
};

} // namespace velmora::batch
