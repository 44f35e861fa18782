/*
 * Fills a BatchAlbum in the order "make" and "frames" rely on: catalogue, photos with templates
 * and effects, songs, the format check, then lyrics. The constructor routes ui's messages below
 * the progress line. Each failure prints its reason and returns 1, and a pending stop signal is
 * checked before the photo work and again before the lyrics.
 */
#include "app/batch/batch_album.h"

#include <cstdio>

#include "app/batch/stop_signals.h"
#include "production/format_command.h"

namespace velmora::batch {

BatchAlbum::BatchAlbum(DataRoot data_root) : root(std::move(data_root)) { print_messages(ui, progress); }

int BatchAlbum::build(const QStringList& files, const AlbumArguments& arguments, const MakeOptions& options,
                      const OutputSettings& settings) {
    QString error = load_album_catalogue(root, arguments, catalogue);
    if (!error.isEmpty())
        return fail(error);
    if (const int signal = requested_stop_signal())
        return report_stopped(signal);
    error = add_photos_with_templates(root, catalogue, files, arguments, arguments.random(), ui, album, app_state,
                                      effects);
    if (!error.isEmpty())
        return fail(error);
    // add_songs' count must equal the songs asked for; any shortfall fails the build.
    if (music.add_songs(options.music, ffmpeg_song_length(), ui) != options.music.size())
        return fail(QStringLiteral("a song cannot be read"));
    const QString refusal = format_command_refusal(app_state, album, music.size(), settings.sync_mode);
    if (!refusal.isEmpty())
        return fail(refusal);
    if (const int signal = requested_stop_signal())
        return report_stopped(signal);
    if (music.size() == 0)
        std::fprintf(stderr, "velmora-make: no song given: the album will be silent\n");
    lyrics.add_lyrics(options.lyrics, ui);
    return 0;
}

} // namespace velmora::batch
