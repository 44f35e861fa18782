#include "app/desktop/window_set.h"

#include "core/preview_guard.h"

namespace velmora {

template <typename W, typename... Args>
W* WindowSet::create(Args&&... args) {
    auto window = std::make_unique<W>(std::forward<Args>(args)...);
    W* raw = window.get();
    windows_.push_back(std::move(window));
    return raw;
}

WindowSet::WindowSet(const WindowSkin& skin, AlbumWindowServices services) {
    // The photo window runs its jobs in the progress window, which the table lists later: it is
    // made first and takes its place in the order below.
    auto progress = std::make_unique<ProgressWindow>(skin);
    progress_ = progress.get();
    splash_ = create<SplashWindow>();
    main_ = create<MainWindow>(skin);
    photo_list_ = create<PhotoListWindow>(services.photos, services.settings, services.thumbnails, *progress_, skin,
                                          services.photo_hooks);
    music_list_ = create<MusicListWindow>(services.songs, services.state, services.ui, *progress_,
                                          services.program_folder, skin);
    lyric_list_ = create<LyricListWindow>(services.lyrics, services.state, services.ui, *progress_,
                                          services.program_folder, skin);
    picture_quality_ = create<PictureQualityWindow>(services.output, services.state, services.ui, skin);
    synchronisation_ = create<SynchronisationWindow>(services.output, services.state, services.ui, skin);
    PhotoList& photos = services.photos;
    template_manager_ = create<TemplateManagerWindow>(
        TemplateManagementServices{photos.album(), services.catalogue, services.settings, services.ui, services.root,
                                   services.state, photos.pool(), photos.random(), &photos.effects()},
        services.thumbnails, skin, services.manager_hooks, services.template_pictures);
    crop_ = create<CropWindow>(services.photos.album(), services.ui, services.thumbnails, skin);
    preview_preparation_ = create<PreviewPreparationWindow>(skin);
    windows_.push_back(std::move(progress));
    message_box_ = create<MessageBoxWindow>(skin);
    // Made in its place in the order, then lent to the main window as a child; it is released
    // before the main window (reverse order), which lets it go.
    thumbnail_list_ = create<ThumbnailListView>();
    main_->set_thumbnail_list(thumbnail_list_);
    music_preview_ = create<MusicPreviewWindow>(services.songs, services.lyrics, services.lyric_table,
                                                services.scripts, services.player, services.state, services.ui,
                                                skin);
    exit_ = create<ExitWindow>(skin);
    confirm_ = create<ConfirmWindow>(skin);
    settings_ = create<SettingsWindow>(services.settings, skin);
    template_preview_ = create<TemplatePreviewWindow>(*services.template_preview, services.ui, skin);
    photo_templates_ = create<PhotoTemplatesWindow>(services.root, photos.album(), services.catalogue, services.ui,
                                                    services.state.kuozhanming_1, skin,
                                                    services.photo_templates_hooks);
    backgrounds_ = create<BackgroundPicturesWindow>(services.photos.album(), services.state, services.ui,
                                                   services.thumbnails, services.root, skin);
    insert_video_ = create<InsertVideoWindow>(skin);
    lyric_settings_ = create<LyricSettingsWindow>(services.lyrics, services.scripts, services.ui, skin);
    lyric_list_->on_settings = [this](int row) { lyric_settings_->open_row(row); };
    album_type_ = create<AlbumTypeWindow>(services.output, services.ui, skin);
    making_ = create<MakingWindow>(MakingSources{services.root, services.photos.album(), services.catalogue,
                                                 services.songs, services.output, services.thumbnails},
                                   services.state, services.ui, skin, nullptr, &services.album_layers);
    create_effect_windows(skin, services);
    template_options_ = create<TemplateOptionsWindow>(services.assignment, services.ui, skin);
    photo_files_ = create<PhotoFilesWindow>(services.photos, *photo_list_, services.thumbnails, *progress_, skin,
                                            services.photo_files_hooks);
    about_ = create<AboutWindow>(skin);   // "软件简介", after the program's own set
    connect_music_preview(services.state, services.ui);
}

// The preview opens in song mode from the music window and the main window's song list, in
// lyric mode from the lyric window and the main window's lyric list. It plays through the
// album preview's song player, so the main window's lists refuse while the album plays.
void WindowSet::connect_music_preview(AppState& state, Ui& ui) {
    MusicPreviewWindow* preview = music_preview_;
    music_list_->on_preview = [preview] { preview->open(PreviewMode::Song); };
    lyric_list_->on_preview = [preview] { preview->open(PreviewMode::Lyric); };
    const auto open_unless_playing = [preview, &state, &ui](PreviewMode mode) {
        if (!refused_while_previewing(state, ui))
            preview->open(mode);
    };
    QObject::connect(main_->songs_list(), &QTreeWidget::itemDoubleClicked, preview,
                     [open_unless_playing] { open_unless_playing(PreviewMode::Song); });
    QObject::connect(main_->lyrics_list(), &QTreeWidget::itemDoubleClicked, preview,
                     [open_unless_playing] { open_unless_playing(PreviewMode::Lyric); });
}

// TForm32 to TForm37: the two effect windows, then the windows they open.
void WindowSet::create_effect_windows(const WindowSkin& skin, const AlbumWindowServices& services) {
    Album& album = services.photos.album();
    AlbumEffects& effects = services.effects;
    const AutoEffectServices automatic{services.root, services.catalogue, services.photos.random()};
    picture_effects_ = create<PictureEffectsWindow>(effects.picture, album, services.root, services.ui, skin);
    text_effects_ = create<TextEffectsWindow>(effects.text, album, services.root, services.ui, skin);
    auto* placement = create<TextPlacementWindow>(effects.text, album, automatic, services.ui, skin);
    auto* combinations = create<PictureCombinationsWindow>(effects.picture, album, automatic, services.ui, skin);
    auto* text_selective = create<SelectiveDeleteWindow>(QStringLiteral("TForm36"), EffectKind::Text, skin);
    auto* picture_selective = create<SelectiveDeleteWindow>(QStringLiteral("TForm37"), EffectKind::Picture, skin);
    picture_effects_->attach(*picture_selective, *combinations);
    text_effects_->attach(*text_selective, *placement);
    text_effects_->on_picture_effects = [this] { picture_effects_->open(); };
}

WindowSet::~WindowSet() {
    // Later windows may refer to earlier ones: release in reverse order of creation.
    while (!windows_.empty())
        windows_.pop_back();
}

QWidget* WindowSet::form(const QString& form_name) const {
    for (const auto& w : windows_)
        if (w->objectName() == form_name)
            return w.get();
    return nullptr;
}

QStringList WindowSet::creation_order() const {
    QStringList names;
    for (const auto& w : windows_)
        names.append(w->objectName());
    return names;
}

} // namespace velmora
