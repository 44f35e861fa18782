/*
 * Declares the set of every program window and the bundle of services the windows are built from.
 * AlbumWindowServices gathers references to the state and models that live as long as the program,
 * and the WindowSet constructor hands the relevant ones to each window it makes. Each window is
 * owned through windows_ in creation order, and a typed raw pointer to each is kept so the
 * accessors return references without a lookup. form() and creation_order() walk windows_ by
 * object name. The destructor unwinds windows_ from the back, so later windows go before the ones
 * they may refer to.
 */
#pragma once

#include <memory>
#include <vector>
#include <QWidget>

#include "core/about_window.h"
#include "core/confirm_window.h"
#include "core/exit_window.h"
#include "core/main_window.h"
#include "core/message_box_window.h"
#include "core/settings_window.h"
#include "core/splash_window.h"
#include "effects/album_effects.h"
#include "effects/picture_combinations_window.h"
#include "effects/picture_effects_window.h"
#include "effects/selective_delete_window.h"
#include "effects/text_effects_window.h"
#include "effects/text_placement_window.h"
#include "media/lyric_list_window.h"
#include "media/lyric_settings_window.h"
#include "media/music_list_window.h"
#include "media/music_preview_window.h"
#include "preview/background_pictures_window.h"
#include "preview/photo_templates_window.h"
#include "preview/preview_preparation_window.h"
#include "preview/template_preview_window.h"
#include "production/album_type_window.h"
#include "production/insert_video_window.h"
#include "production/making_window.h"
#include "production/picture_quality_window.h"
#include "production/synchronisation_window.h"
#include "templates/crop_window.h"
#include "templates/photo_files_window.h"
#include "templates/template_manager_window.h"
#include "templates/photo_list_window.h"
#include "templates/progress_window.h"
#include "templates/template_options_window.h"
#include "templates/thumbnail_list_view.h"

namespace velmora {

// What the album windows edit and start; owned by the desktop program.
struct AlbumWindowServices {
    // Captured by reference in the preview lambdas made by connect_music_preview, so the object
    // must outlive the WindowSet.
    AppState& state;
    OutputSettings& output;
    const DataRoot& root;
    SystemSettings& settings;
    MusicList& songs;
    LyricList& lyrics;
    ScriptConversion& scripts;
    TimedLyricTable& lyric_table;   // the program's one timed-lyric table
    SongPlayer& player;             // the program's media player
    FrameLayers& album_layers;      // what made albums draw over their frames
    // The only member held by value; it is passed to the music and lyric list windows.
    QString program_folder;
    // Besides the photo windows, it supplies the album, the pool, the random source and the
    // effects handed to the template manager.
    PhotoList& photos;
    AssignmentState& assignment;
    const ThumbnailService& thumbnails;
    Ui& ui;
    TemplateCatalogue& catalogue;
    // The hook sets are held by value and each is passed to the one window that takes it.
    PhotoListWindowHooks photo_hooks;
    TemplateManagerHooks manager_hooks;
    // May stay null; it is passed to the template manager window as it is.
    TemplatePictureCache* template_pictures = nullptr;   // the template lists' pictures
    AlbumEffects& effects;                                // the album's picture and text effects
    // Dereferenced when the template preview window is made, so it must be set before the
    // WindowSet is built.
    TemplatePreview* template_preview = nullptr;          // what the template preview window plays
    PhotoTemplatesHooks photo_templates_hooks;
    PhotoFilesWindowHooks photo_files_hooks;
};

// Every window of the program, created once at start in a fixed order and kept until exit.
class WindowSet {
public:
    // Builds every window in a fixed order. services is taken by value, but its members are
    // references, so the objects they name must outlive the set.
    WindowSet(const WindowSkin& skin, AlbumWindowServices services);
    // Pops windows_ one at a time from the back, so each window is destroyed before any window
    // made earlier.
    ~WindowSet();

    SplashWindow& splash() const { return *splash_; }
    MainWindow& main() const { return *main_; }
    // The main window's thumbnail list ("TMainForm"), a child of the main window.
    ThumbnailListView& thumbnail_list() const { return *thumbnail_list_; }
    PhotoListWindow& photo_list() const { return *photo_list_; }
    MusicListWindow& music_list() const { return *music_list_; }
    LyricListWindow& lyric_list() const { return *lyric_list_; }
    LyricSettingsWindow& lyric_settings() const { return *lyric_settings_; }
    MusicPreviewWindow& music_preview() const { return *music_preview_; }
    CropWindow& crop() const { return *crop_; }
    TemplateManagerWindow& template_manager() const { return *template_manager_; }
    PictureQualityWindow& picture_quality() const { return *picture_quality_; }
    SynchronisationWindow& synchronisation() const { return *synchronisation_; }
    BackgroundPicturesWindow& backgrounds() const { return *backgrounds_; }
    InsertVideoWindow& insert_video() const { return *insert_video_; }
    AlbumTypeWindow& album_type() const { return *album_type_; }
    MakingWindow& making() const { return *making_; }
    ProgressWindow& progress() const { return *progress_; }
    MessageBoxWindow& message_box() const { return *message_box_; }
    ConfirmWindow& confirm() const { return *confirm_; }
    ExitWindow& exit() const { return *exit_; }
    SettingsWindow& settings() const { return *settings_; }
    TemplateOptionsWindow& template_options() const { return *template_options_; }
    PhotoFilesWindow& photo_files() const { return *photo_files_; }
    AboutWindow& about() const { return *about_; }
    PictureEffectsWindow& picture_effects() const { return *picture_effects_; }
    TextEffectsWindow& text_effects() const { return *text_effects_; }
    PreviewPreparationWindow& preview_preparation() const { return *preview_preparation_; }
    TemplatePreviewWindow& template_preview() const { return *template_preview_; }
    PhotoTemplatesWindow& photo_templates() const { return *photo_templates_; }
    // A window by its form name ("TForm3"); null when there is none.
    QWidget* form(const QString& form_name) const;
    // Form names in creation order.
    QStringList creation_order() const;

private:
    // Constructs W, appends it to windows_ and returns the raw pointer. The order of create calls
    // is therefore the order creation_order() reports, except for the progress window, which is
    // pushed by hand.
    template <typename W, typename... Args>
    W* create(Args&&... args);
    // Connects the list windows and the main window's song and lyric lists to the preview; it can
    // only run once all of those windows exist.
    void connect_music_preview(AppState& state, Ui& ui);
    // Makes the picture and text effect windows and the four windows they attach to; only the two
    // effect windows are kept as members.
    void create_effect_windows(const WindowSkin& skin, const AlbumWindowServices& services);

    // Owns every window. Its order is the one form() searches and the destructor unwinds. The
    // progress window sits after the preview preparation window, even though it is constructed
    // first.
    std::vector<std::unique_ptr<QWidget>> windows_;
    // Non-owning pointers into windows_, each set once by the constructor; every accessor
    // dereferences one without a check.
    SplashWindow* splash_ = nullptr;
    MainWindow* main_ = nullptr;
    ThumbnailListView* thumbnail_list_ = nullptr;
    PhotoListWindow* photo_list_ = nullptr;
    MusicListWindow* music_list_ = nullptr;
    LyricListWindow* lyric_list_ = nullptr;
    LyricSettingsWindow* lyric_settings_ = nullptr;
    MusicPreviewWindow* music_preview_ = nullptr;
    CropWindow* crop_ = nullptr;
    TemplateManagerWindow* template_manager_ = nullptr;
    PictureQualityWindow* picture_quality_ = nullptr;
    SynchronisationWindow* synchronisation_ = nullptr;
    BackgroundPicturesWindow* backgrounds_ = nullptr;
    InsertVideoWindow* insert_video_ = nullptr;
    AlbumTypeWindow* album_type_ = nullptr;
    MakingWindow* making_ = nullptr;
    ProgressWindow* progress_ = nullptr;
    MessageBoxWindow* message_box_ = nullptr;
    ConfirmWindow* confirm_ = nullptr;
    ExitWindow* exit_ = nullptr;
    SettingsWindow* settings_ = nullptr;
    TemplateOptionsWindow* template_options_ = nullptr;
    PhotoFilesWindow* photo_files_ = nullptr;
    AboutWindow* about_ = nullptr;
    PictureEffectsWindow* picture_effects_ = nullptr;
    TextEffectsWindow* text_effects_ = nullptr;
    PreviewPreparationWindow* preview_preparation_ = nullptr;
    TemplatePreviewWindow* template_preview_ = nullptr;
    PhotoTemplatesWindow* photo_templates_ = nullptr;
};

} // namespace velmora
