#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QTimer>
#include <QTranslator>

#include "app/desktop/desktop_ui.h"
#include "app/desktop/window_set.h"
#include "core/app_state.h"
#include "core/data_root.h"
#include "core/system_settings.h"
#include "core/window_skin.h"
#include "effects/album_effects.h"
#include "effects/effect_layer.h"
#include "media/lrc_lyrics.h"
#include "media/lyric_list.h"
#include "media/media_player.h"
#include "media/script_conversion.h"
#include "preview/album_preview.h"
#include "preview/template_picture_cache.h"
#include "preview/template_preview.h"
#include "preview/template_player.h"
#include "preview/template_player_view.h"
#include "production/album_lyrics.h"
#include "production/format_command.h"
#include "production/output_settings.h"
#include "templates/album.h"
#include "templates/photo_list.h"
#include "templates/photo_pages.h"
#include "templates/template_assignment.h"
#include "templates/template_catalogue.h"
#include "templates/thumbnail_list_model.h"
#include "templates/thumbnail_service.h"

namespace velmora {

// The desktop program: creates every window, runs the start-up (splash, work folder, catalogue,
// main window with the start-up movie), carries out the main window's commands and the exit.
class DesktopApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        int splash_ms = 1000;                 // how long the splash shows before loading starts
        std::function<void(int code)> finish; // ends the program; the code is the exit status
    };

    DesktopApp(DataRoot root, Options options);
    ~DesktopApp() override;

    // Puts Qt's standard dialogs into Chinese, shows the splash window and starts the splash
    // timer.
    void start();

    AppState& state() { return state_; }
    SystemSettings& settings() { return settings_; }
    WindowSet& windows() { return windows_; }
    const TemplateCatalogue& catalogue() const { return catalogue_; }
    Album& album() { return album_; }
    MusicList& songs() { return songs_; }
    LyricList& lyrics() { return lyrics_; }
    ScriptConversion& scripts() { return scripts_; }
    SongPlayer& player() { return player_; }
    OutputSettings& output_settings() { return output_; }
    AssignmentState& assignment() { return assignment_; }
    AlbumEffects& effects() { return effects_; }
    PhotoPages& pages() { return pages_; }
    ThumbnailListModel& thumbnail_list() { return thumbnail_list_; }
    // The start-up movie's player while it plays; null once released.
    TemplatePlayer* startup_player() const { return startup_player_.get(); }
    AlbumPreview& album_preview() { return album_preview_; }

    void run_command(MainCommand command);
    // Files and folders dropped on the main window: photos are added as "添加照片" adds the
    // files chosen in its dialog, songs as "添加音乐", lyric files as "添加歌词"; other files
    // are named in one message. Refused while the preview plays.
    void add_dropped(const QStringList& paths);
    // A window that must close before the main window acts asks for template management this way.
    void defer_template_management();
    // The templates that hold photo `photo_row` (a double click on its thumbnail): the photo
    // becomes `hangshu`; with no slot holding it nothing more happens, otherwise the window
    // "预览此张照片所使用的模板效果" (TForm20) opens, set to start by itself when the photo's
    // only slot belongs to a template whose slots are all matched.
    void open_templates_of_photo(int photo_row);

signals:
    void main_window_ready();

private:
    void load();
    void prepare_main_window();
    void start_startup_movie();
    void release_startup_movie();
    void fail(const QString& reason);

    void add_photos();
    PhotoListWindowHooks photo_hooks();
    TemplateManagerHooks manager_hooks();
    PhotoTemplatesHooks photo_templates_hooks();
    AlbumPreviewHooks album_preview_hooks();
    void preview_changed();
    AssignmentServices assignment_services();
    void place_automatic_effects(Album& album);
    bool add_photos_by_combination();
    void use_combination_in_management();
    void fit_photos_in_progress_window();
    void refresh_summary_lists();
    void add_music();
    void add_lyrics();
    void refresh_lyrics_summary();
    void make_album(mcl::AlbumType type);
    FormatCommandHooks format_hooks();
    void template_management();
    void open_settings();
    void open_introduction();
    void stop_preview();
    void exit_program();
    void change_window_mode(WindowMode mode);
    void connect_photo_pages();
    void connect_thumbnail_list();
    PhotoFilesWindowHooks photo_files_hooks();
    void double_click_place(int place);
    void double_click_list_photo(int row);
    std::optional<int> chosen_list_photo();
    void delete_from_list();
    void delete_all_from_list();
    void reload_thumbnail_list();
    void toggle_window_size();
    void toggle_full_screen();
    void toggle_preview();
    void after_adding_photos();
    void refresh_times();

    DataRoot root_;
    Options options_;
    QTranslator qt_texts_;   // Qt's own dialogs in Chinese, installed by start()
    AppState state_;
    SystemSettings settings_;
    OutputSettings output_;
    WindowSkin skin_;
    DesktopUi ui_;
    TemplateCatalogue catalogue_;
    Album album_;
    MusicList songs_;
    LyricList lyrics_;
    ScriptConversion scripts_;
    TimedLyricTable lyric_table_;
    MediaPlayer player_;
    AlbumLyrics album_lyrics_{lyrics_, lyric_table_, scripts_};
    AlbumEffects effects_{album_, catalogue_};
    EffectLayer effect_layer_{root_, effects_.picture, effects_.text.table()};
    // Effects below the lyric line.
    LayerStack album_layers_{{&effect_layer_, &album_lyrics_}};
    // The previews draw the effects' preview pictures.
    EffectLayer preview_effects_{root_, effects_.picture, effects_.text.table(), FrameSet::Preview};
    LayerStack preview_layers_{{&preview_effects_, &album_lyrics_}};
    AssignmentState assignment_;
    ThumbnailService thumbnails_;
    ThumbnailMemo thumbnail_memo_; // filled by the photo list, read by the pages and the list
    RandomPick random_;
    PhotoList photos_;
    TemplatePictureCache template_pictures_;
    TemplatePreview template_preview_;
    WindowSet windows_;
    PhotoPages pages_{{album_, state_, settings_, ui_, windows_.main(), thumbnails_,
                       [this](const QString& title, const std::function<void()>& job) {
                           windows_.progress().run_now(title, job);
                       },
                       &thumbnail_memo_}};
    ThumbnailListModel thumbnail_list_{album_, &thumbnail_memo_, skin_.background};
    FormatCommand format_command_;
    AlbumPreview album_preview_;
    std::unique_ptr<TemplatePlayer> startup_player_;
    TemplatePlayerView* startup_view_ = nullptr;
    QTimer splash_timer_;      // Timer1
    QTimer loading_timer_;     // Timer_jiazai
    QTimer deferred_timer_;    // Timer_zidongkongzhi
    bool finished_ = false;
};

} // namespace velmora
