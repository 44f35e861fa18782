/*
 * Runs the desktop program: DesktopApp owns the album, its state, the template catalogue and the
 * windows, and connects the main window's commands, drops and clicks to them. Start-up follows a
 * chain of timers: start shows the splash, the splash timer starts a one-millisecond timer that
 * calls load, and load clears the work folder, reads the catalogue and shows the main window,
 * whose first showing calls prepare_main_window. Most photo and command handlers first ask
 * refused_while_previewing and do nothing while the preview plays. After photos, music or
 * templates change, the summary lists and times are rebuilt from the album. Start-up failures go
 * through fail, which reports only once.
 */
#include "app/desktop/desktop_app.h"

#include <cstdio>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include "app/desktop/qt_translations.h"
#include "core/cleanup.h"
#include "core/data_error.h"
#include "core/dropped_files.h"
#include "core/main_window_layout.h"
#include "core/preview_guard.h"
#include "core/startup_abort.h"
#include "core/startup_movie.h"
#include "core/total_time.h"
#include "core/window_style.h"
#include "effects/picture_combinations.h"
#include "preview/combination_picture.h"
#include "templates/photo_template_preview.h"
#include "templates/template_combination.h"

namespace velmora {
namespace {

void pump() { QCoreApplication::processEvents(); }

} // namespace

// The random pick is seeded with the clock in milliseconds, so template choices differ from
// session to session.
DesktopApp::DesktopApp(DataRoot root, Options options)
    : root_(std::move(root)), options_(std::move(options)), skin_(WindowSkin::paint()),
      random_(seeded_random_pick(std::uint32_t(QDateTime::currentMSecsSinceEpoch()))),
      photos_(album_, state_, ui_, random_, effects_.text, &thumbnail_memo_),
      // Its folder lies in the work folder, which start-up and exit clear.
      template_pictures_(root_, catalogue_, root_.work_dir() + QStringLiteral("/template_pictures")),
      template_preview_({root_, album_, catalogue_, thumbnails_, preview_effects_, state_.kuozhanming_1}),
      windows_(skin_, {state_, output_, root_, settings_, songs_, lyrics_, scripts_, lyric_table_, player_,
                       album_layers_, root_.program_folder(), photos_, assignment_, thumbnails_, ui_, catalogue_,
                       photo_hooks(), manager_hooks(), &template_pictures_, effects_, &template_preview_,
                       photo_templates_hooks(),
                       {{}, [this](int photo_row, bool) { open_templates_of_photo(photo_row); }}}),
      format_command_(output_, state_, album_, ui_, format_hooks()),
      album_preview_({root_, album_, catalogue_, songs_, output_, thumbnails_, preview_layers_, player_,
                      state_.kuozhanming_1},
                     state_, ui_, album_preview_hooks()) {
    // The scripted UI is attached once the windows exist, so its messages and progress go to real
    // windows.
    ui_.attach(windows_);
    ui_.set_progress_bar(windows_.progress().bar());
    // Combination rows in the options window get their pictures from the catalogue and the
    // template pictures, drawn at the size the window asks for.
    windows_.template_options().set_picture_source([this](const CombinationListRow& row, QSize size) {
        return combination_picture(row, catalogue_, template_pictures_, size);
    });
    // Each timer fires once per start; nothing repeats without another start.
    for (QTimer* timer : {&splash_timer_, &loading_timer_, &deferred_timer_})
        timer->setSingleShot(true);
    splash_timer_.setInterval(options_.splash_ms);
    loading_timer_.setInterval(1);
    deferred_timer_.setInterval(1);
    // qOverload<> picks the argument-less start, which uses the 1 ms interval set above, so load
    // runs from the event loop just after the splash time ends.
    connect(&splash_timer_, &QTimer::timeout, &loading_timer_, qOverload<>(&QTimer::start));
    connect(&loading_timer_, &QTimer::timeout, this, &DesktopApp::load);
    // Template management opens only if zidongkongzhi still holds the marker set by
    // defer_template_management; the timer lets the asking handler return first.
    connect(&deferred_timer_, &QTimer::timeout, this, [this] {
        if (state_.zidongkongzhi == QLatin1String(kOpenTemplateManagement))
            run_command(MainCommand::TemplateManagement);
    });
    MainWindow& main = windows_.main();
    connect(&main, &MainWindow::command_requested, this, &DesktopApp::run_command);
    connect(&main, &MainWindow::first_shown, this, &DesktopApp::prepare_main_window);
    connect(&main, &FramedWindow::title_double_clicked, this, &DesktopApp::toggle_window_size);
    connect(&main, &MainWindow::full_screen_toggle_requested, this, &DesktopApp::toggle_full_screen);
    connect(&main, &MainWindow::play_toggle_requested, this, &DesktopApp::toggle_preview);
    connect(&main, &MainWindow::files_dropped, this, &DesktopApp::add_dropped);
    connect_photo_pages();
    connect_thumbnail_list();
    windows_.photo_files().set_hooks(photo_files_hooks());
    // Runs after the person confirms leaving: the work folder is cleaned while the box's bar
    // counts the steps, then the start-up movie is released and finish gets 0.
    windows_.exit().on_confirmed = [this](ExitWindow& box) {
        QProgressBar* bar = box.progress();
        exit_cleanup(root_, {[bar](int maximum) { bar->setRange(0, maximum); bar->setValue(0); },
                             [bar] { bar->setValue(qMin(bar->value() + 1, bar->maximum())); pump(); }});
        release_startup_movie();
        if (options_.finish)
            options_.finish(0);
    };
}

DesktopApp::~DesktopApp() = default;

void DesktopApp::start() {
    // Missing Qt translations are only a warning; start-up goes on with English Qt dialogs.
    if (!install_qt_chinese(qt_texts_))
        std::fprintf(stderr, "velmora: Qt's Chinese translations (qtbase_zh_CN) are not installed; "
                             "its dialogs stay in English\n");
    // qobject_cast gives null when the application is not a QApplication, and the style sheet is
    // then not applied.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(application_style_sheet());
    windows_.splash().show();
    splash_timer_.start();
}

// finished_ makes only the first failure print and call finish; later calls return at once.
void DesktopApp::fail(const QString& reason) {
    if (finished_)
        return;
    finished_ = true;
    std::fprintf(stderr, "velmora: %s\n", reason.toUtf8().constData());
    release_startup_movie();
    if (options_.finish)
        options_.finish(1);
}

void DesktopApp::load() {
    QProgressBar* bar = windows_.splash().progress();
    try {
        // The work folder is emptied before the catalogue loads; pump keeps the splash responsive
        // while files are removed.
        if (!remove_work_dir(root_, pump))
            throw StartupAbort(QStringLiteral("cannot clear the work folder %1").arg(root_.work_dir()));
        load_template_catalogue(
            root_, catalogue_, [bar](int count) { bar->setRange(0, qMax(1, count)); bar->setValue(0); },
            [bar] { pump(); bar->setValue(bar->value() + 1); }, pump);
    } catch (const StartupAbort& e) {
        // Either exception ends start-up through fail before the main window is shown.
        return fail(e.reason());
    } catch (const DataError& e) {
        return fail(e.message());
    }
    // The template manager is filled only once the catalogue has loaded.
    windows_.template_manager().fill_catalogue();
    windows_.splash().hide();
    windows_.main().show();
    // Templates the catalogue left out are reported after the main window is visible, so the
    // message has a window behind it.
    if (!catalogue_.left_out.empty())
        ui_.show_message(left_out_message(catalogue_.left_out));
}

// Called on the main window's first showing: resets its lists, size and mode, then starts the
// start-up movie.
void DesktopApp::prepare_main_window() {
    MainWindow& main = windows_.main();
    main.clear_lyric_lines();
    main.resize(MainWindow::kDefaultSize);
    state_.chuangkou_moshi = WindowMode::Default;
    state_.fanye_shouci = FirstPageLoad::Pending;
    main.clear_thumbnail_names();
    start_startup_movie();
    // start_startup_movie may have called fail, which sets finished_; the folders are then left
    // alone.
    if (finished_)
        return;
    delete_tree(root_.preview_workspace());
    delete_tree(root_.stray_folder());
    // Lays out the default mode; reload_thumbnail_list returns at once in that mode.
    change_window_mode(WindowMode::Default);
    emit main_window_ready();
}

void DesktopApp::start_startup_movie() {
    QString movie;
    try {
        movie = unpack_startup_movie(root_);
    } catch (const StartupAbort& e) {
        return fail(e.reason());
    } catch (const DataError& e) {
        return fail(e.message());
    }
    delete_transient_files(root_);
    QWidget* area = windows_.main().startup_area();
    // The player is sized to the start-up area as it is now; change_window_mode later refits the
    // view.
    startup_player_ = std::make_unique<TemplatePlayer>(QStringLiteral("ShockwaveFlash_2"), area->size());
    try {
        startup_player_->load(movie);
    } catch (const DataError& e) {
        return fail(e.message());
    }
    // The movie is moved to its last frame and back to frame 0 before it plays.
    startup_player_->set_frame_num(startup_player_->total_frames());
    startup_player_->set_frame_num(0);
    startup_player_->play();
    // The marker is read once play has started; a movie that does not give the expected answer
    // fails the start-up.
    if (startup_player_->get_variable(QLatin1String(kStartupMarker)) != QLatin1String(kStartupMarkerAnswer))
        return fail(QStringLiteral("the start-up movie does not answer its marker"));
    QFile::remove(movie);
    // The view has the area as its Qt parent, which deletes it with the area.
    startup_view_ = new TemplatePlayerView(area);
    startup_view_->setObjectName(QStringLiteral("ShockwaveFlash_2"));
    startup_view_->setGeometry(area->rect());
    startup_view_->set_player(startup_player_.get());
    startup_view_->show();
    area->raise();
}

// Returns when no player exists, so calling it again does nothing; the "1" it stores is what
// add_photos and add_dropped compare with "0".
void DesktopApp::release_startup_movie() {
    if (!startup_player_)
        return;
    startup_player_->stop();
    windows_.main().startup_area()->hide();
    // The view is detached before the player is destroyed, so it keeps no pointer to a deleted
    // player.
    if (startup_view_)
        startup_view_->set_player(nullptr);
    startup_player_.reset();
    state_.ShockwaveFlash_qi_dong_dong_hua = QStringLiteral("1");
}

void DesktopApp::run_command(MainCommand command) {
    // Commands that info marks as guarded do nothing while the preview plays.
    if (info(command).guarded && refused_while_previewing(state_, ui_))
        return;
    switch (command) {
    case MainCommand::AddPhotos: return add_photos();
    case MainCommand::AddMusic: return add_music();
    case MainCommand::AddLyrics: return add_lyrics();
    case MainCommand::Synchronisation:
        windows_.synchronisation().open_modal();
        // The total time depends on the sync mode chosen in that window, so it is recomputed after
        // it closes.
        return refresh_times();
    case MainCommand::PictureQuality: return windows_.picture_quality().open_modal();
    case MainCommand::Crop: return windows_.crop().open();
    case MainCommand::TemplateManagement: return template_management();
    case MainCommand::InsertVideo: return windows_.insert_video().open_modal();
    case MainCommand::TextEffects: return windows_.text_effects().open();
    case MainCommand::PictureEffects: return windows_.picture_effects().open();
    case MainCommand::BackgroundPictures: return windows_.backgrounds().open_modal();
    case MainCommand::MakeVcd: return make_album(mcl::AlbumType::vcd);
    case MainCommand::MakeSvcd: return make_album(mcl::AlbumType::svcd);
    case MainCommand::MakeDvd: return make_album(mcl::AlbumType::dvd);
    case MainCommand::MakeAvi: return make_album(mcl::AlbumType::avi);
    case MainCommand::MakeMov: return make_album(mcl::AlbumType::mov);
    case MainCommand::MakeMp4: return make_album(mcl::AlbumType::mp4);
    case MainCommand::Settings: return open_settings();
    case MainCommand::PreviewAll:
        album_preview_.play();
        return;
    case MainCommand::StopPreview: return stop_preview();
    case MainCommand::FullScreenWindow: return change_window_mode(WindowMode::FullScreen);
    case MainCommand::EnlargedWindow: return change_window_mode(WindowMode::Enlarged);
    case MainCommand::DefaultWindow: return change_window_mode(WindowMode::Default);
    case MainCommand::Introduction: return open_introduction();
    case MainCommand::Exit: return exit_program();
    case MainCommand::FirstPage: return pages_.step(PageStep::First);
    case MainCommand::PreviousPage: return pages_.step(PageStep::Previous);
    case MainCommand::NextPage: return pages_.step(PageStep::Next);
    case MainCommand::LastPage: return pages_.step(PageStep::Last);
    case MainCommand::ViewPhoto: return pages_.view_hovered_photo();
    case MainCommand::PreviewHint: return pages_.tell_how_to_preview();
    case MainCommand::ZoomIn: return pages_.zoom(ZoomStep::In);
    case MainCommand::ZoomOut: return pages_.zoom(ZoomStep::Out);
    case MainCommand::ZoomDefault: return pages_.zoom_default();
    case MainCommand::PhotoFiles: return windows_.photo_files().open();
    }
}

void DesktopApp::add_photos() {
    // Releases the start-up movie only if it is still running, as "0" says.
    if (state_.ShockwaveFlash_qi_dong_dong_hua == QLatin1String("0"))
        release_startup_movie();
    windows_.main().show_idle_photo();
    windows_.photo_list().refresh();
    windows_.photo_list().exec();
    after_adding_photos();
}

// The summary lists, thumbnails and times are rebuilt before the pages learn of the new photos.
void DesktopApp::after_adding_photos() {
    refresh_summary_lists();
    reload_thumbnail_list();
    refresh_times();
    pages_.photos_added();
}

void DesktopApp::add_dropped(const QStringList& paths) {
    if (refused_while_previewing(state_, ui_))
        return;
    // Each kind of dropped file is handled on its own; one drop can add photos, songs and lyrics
    // together.
    const DroppedFiles dropped = sort_dropped_files(paths);
    if (!dropped.photos.isEmpty()) {
        if (state_.ShockwaveFlash_qi_dong_dong_hua == QLatin1String("0"))
            release_startup_movie();
        windows_.photo_list().add_files(dropped.photos);
        after_adding_photos();
    }
    if (!dropped.songs.isEmpty()) {
        windows_.music_list().add_files(dropped.songs);
        refresh_summary_lists();
        refresh_times();
    }
    if (!dropped.lyrics.isEmpty()) {
        windows_.lyric_list().add_files(dropped.lyrics);
        refresh_lyrics_summary();
    }
    // Files of any other kind are named by file name, joined with 、, and are not added.
    if (!dropped.others.isEmpty()) {
        QStringList names;
        for (const QString& path : dropped.others)
            names << QFileInfo(path).fileName();
        ui_.show_message(QStringLiteral("只能添加JPG照片、MP3音乐和LRC歌词文件,以下文件没有添加:\n%1")
                             .arg(names.join(QStringLiteral("、"))));
    }
}

AssignmentServices DesktopApp::assignment_services() {
    // The last service places automatic effects after templates are assigned.
    return AssignmentServices{catalogue_, settings_, ui_, root_, random_,
                              [this](Album& album) { place_automatic_effects(album); }};
}

// The silent placements the settings ask for once photos were added.
void DesktopApp::place_automatic_effects(Album& album) {
    AutoEffectChoice choice;
    choice.text = settings_.auto_text_effects();
    // The first picture-combination category is used when automatic picture effects are on;
    // otherwise choice.picture stays as AutoEffectChoice leaves it.
    if (settings_.auto_picture_effects())
        choice.picture = picture_combination_categories().front();
    // Emptying existing pictures is asked of the person before it happens.
    choice.confirm_emptying_pictures = [this] { return ui_.confirm(QStringLiteral("画面特效"), emptying_pictures_question()); };
    run_automatic_effects(choice, album, effects_, {root_, catalogue_, random_}, state_);
}

PhotoListWindowHooks DesktopApp::photo_hooks() {
    PhotoListWindowHooks hooks;
    // Every photo without a template takes part in the assignment, so the first new row does
    // not narrow it.
    hooks.adding.after_adding = [this] { assign_templates(album_, 0, assignment_, assignment_services()); };
    hooks.set_random_mode = [this] { assignment_.mobanfashi = AssignmentMode::Random; };
    hooks.combination_add = [this] { return add_photos_by_combination(); };
    hooks.auto_fit = [this] { run_fitting_job(album_, assignment_, assignment_services()); };
    hooks.open_photo_files = [this] { windows_.photo_files().open(); };
    return hooks;
}

TemplateManagerHooks DesktopApp::manager_hooks() {
    TemplateManagerHooks hooks;
    hooks.open_preview = [this](const TemplatePreviewRequest& request) { windows_.template_preview().open(request); };
    // Fitting runs only when the template manager says some photos still have work.
    hooks.auto_match = [this] {
        if (windows_.template_manager().management().fitting_has_work())
            fit_photos_in_progress_window();
    };
    hooks.use_combination = [this] { use_combination_in_management(); };
    return hooks;
}

// "使用组合模板" of template management: the options window chooses; a chosen combination then
// places the photos without a template (after any the person adds for a kind it needs).
void DesktopApp::use_combination_in_management() {
    TemplateOptionsWindow& options = windows_.template_options();
    options.set_combinations(combination_list(root_));
    options.exec();
    // Nothing returned ends the command; an empty list means no photos to add first, so templates
    // are assigned at once.
    const auto files = windows_.template_manager().management().prepare_combination(assignment_);
    if (!files)
        return;
    const auto assign = [this] { assign_templates(album_, 0, assignment_, assignment_services()); };
    if (files->isEmpty())
        windows_.progress().run(QStringLiteral("使用组合模板"), assign);
    else
        windows_.progress().run(QStringLiteral("添加照片"), [this, files, assign] { add_photos_job(photos_, *files, {assign, {}}); });
    windows_.photo_list().refresh();
}

// "自动匹配模板": places the photos still without a template, showing the progress window.
void DesktopApp::fit_photos_in_progress_window() {
    windows_.progress().run(QStringLiteral("自动匹配模板"),
                            [this] { run_fitting_job(album_, assignment_, assignment_services()); });
}

PhotoTemplatesHooks DesktopApp::photo_templates_hooks() {
    return {[this](const TemplatePreviewRequest& request) { windows_.template_preview().open(request); },
            [this] { defer_template_management(); }};
}

AlbumPreviewHooks DesktopApp::album_preview_hooks() {
    AlbumPreviewHooks hooks;
    hooks.auto_match = [this] {
        fit_photos_in_progress_window();
        refresh_summary_lists();
        refresh_times();
    };
    // The preview preparation window runs the steps, and its result goes back to the preview.
    hooks.prepare_workspace = [this](int steps, const WorkspacePreparation& prepare) {
        return windows_.preview_preparation().run(steps, prepare);
    };
    hooks.show_frame = [this](const QImage& frame) { windows_.main().show_preview_frame(frame); };
    hooks.changed = [this] { preview_changed(); };
    return hooks;
}

// The times come from the state the preview updates; when it stops, the main window shows its idle
// picture.
void DesktopApp::preview_changed() {
    MainWindow& main = windows_.main();
    main.set_times(state_.danqianshijian, state_.zongshijian);
    main.set_preview_playing(album_preview_.playing());
    if (!album_preview_.playing())
        main.show_preview_idle();
}

// With template combinations chosen in the settings: the options window decides the mode; in
// combination mode the photos are checked against the combination's needs and added by it.
bool DesktopApp::add_photos_by_combination() {
    TemplateOptionsWindow& options = windows_.template_options();
    options.set_combinations(combination_list(root_));
    options.exec();
    // Returns false when the mode chosen is not Combination; every other path returns true, even
    // when nothing was added.
    if (assignment_.mobanfashi != AssignmentMode::Combination)
        return false;
    QStringList landscape;
    QStringList portrait;
    const auto files = combination_check(ui_, assignment_.required_landscape, assignment_.required_portrait, landscape,
                                         portrait);
    // A failed check or one giving no files adds nothing.
    if (!files || files->isEmpty())
        return true;
    windows_.progress().run(QStringLiteral("添加照片"), [this, files] {
        add_photos_job(photos_, *files, {[this] { assign_templates(album_, 0, assignment_, assignment_services()); }, {}});
    });
    windows_.photo_list().refresh();
    return true;
}

FormatCommandHooks DesktopApp::format_hooks() {
    FormatCommandHooks hooks;
    hooks.choose_album_type = [this] { windows_.album_type().open_modal(); };
    hooks.make_album = [this](const MakingRequest& request) { windows_.making().make(request); };
    return hooks;
}

void DesktopApp::make_album(mcl::AlbumType type) {
    // The song count goes with the type, so the format command knows whether music was added.
    format_command_.run(type, songs_.size());
}

void DesktopApp::add_music() {
    windows_.music_list().refresh();
    windows_.music_list().exec();
    refresh_summary_lists();
    refresh_times();
}

void DesktopApp::add_lyrics() {
    windows_.lyric_list().refresh();
    windows_.lyric_list().exec();
    refresh_lyrics_summary();
}

// Rebuilt from the lyric list each time, numbered from 1.
void DesktopApp::refresh_lyrics_summary() {
    QTreeWidget* lyrics = windows_.main().lyrics_list();
    lyrics->clear();
    for (std::size_t i = 0; i < lyrics_.entries().size(); ++i) {
        const LyricEntry& entry = lyrics_.entries()[i];
        lyrics->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), entry.name, entry.format}));
    }
}

// Both lists are cleared and refilled from the album and the songs, numbered from 1.
void DesktopApp::refresh_summary_lists() {
    QTreeWidget* templates = windows_.main().used_templates_list();
    templates->clear();
    for (std::size_t i = 0; i < album_.used_templates.size(); ++i) {
        const UsedTemplate& used = album_.used_templates[i];
        templates->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), used.template_name, used.duration}));
    }
    QTreeWidget* songs = windows_.main().songs_list();
    songs->clear();
    for (std::size_t i = 0; i < songs_.songs().size(); ++i) {
        const MusicEntry& song = songs_.songs()[i];
        songs->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), song.name, song_length_text(song.length_ms)}));
    }
}

void DesktopApp::template_management() {
    // Template management needs at least one photo; without one it only shows a message.
    if (album_.photos.empty()) {
        ui_.show_message(QStringLiteral("没有添加照片文件！使用模板管理功能,至少添加一张照片文件！"));
        return;
    }
    windows_.template_manager().open();
    refresh_summary_lists();
    refresh_times();
}

void DesktopApp::defer_template_management() {
    // The marker is set before the timer starts, because the timer's handler checks it.
    state_.zidongkongzhi = QLatin1String(kOpenTemplateManagement);
    deferred_timer_.start();
}

void DesktopApp::open_settings() {
    windows_.settings().refresh();
    windows_.settings().exec();
}

void DesktopApp::open_introduction() {
    windows_.about().exec();
}

void DesktopApp::stop_preview() {
    album_preview_.stop();
}

void DesktopApp::exit_program() {
    stop_preview();
    windows_.exit().ask(QStringLiteral("退出软件"), QStringLiteral("是否退出软件?"));
}

void DesktopApp::change_window_mode(WindowMode mode) {
    MainWindow& main = windows_.main();
    // A window with no screen is laid out as if on a 1920x1080 screen.
    const QRect screen = main.screen() ? main.screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The pages and the thumbnail list are reset before the new layout, and the mode is stored
    // before the reload so reload_thumbnail_list sees it.
    pages_.window_mode_changed();
    thumbnail_list_.clear();
    main.apply_layout(main_window_layout(mode, screen));
    state_.chuangkou_moshi = mode;
    // A start-up movie still showing is refitted to the new area and kept on top.
    if (startup_player_ && startup_view_) {
        startup_view_->setGeometry(main.startup_area()->rect());
        main.startup_area()->raise();
    }
    reload_thumbnail_list();
}

// The list exists in the two large modes only.
void DesktopApp::reload_thumbnail_list() {
    if (state_.chuangkou_moshi == WindowMode::Default)
        return;
    // The list is filled as a progress job that runs at once.
    windows_.thumbnail_list().load(
        [this](const QString& title, const std::function<void()>& job) { windows_.progress().run_now(title, job); },
        ui_);
}

void DesktopApp::connect_photo_pages() {
    MainWindow& main = windows_.main();
    // Clicks are refused during the preview; hovering and dragging the large photo are not.
    connect(&main, &MainWindow::place_clicked, this, [this](int place) {
        if (!refused_while_previewing(state_, ui_))
            pages_.click_place(place);
    });
    connect(&main, &MainWindow::place_double_clicked, this, &DesktopApp::double_click_place);
    connect(&main, &MainWindow::place_hovered, this, [this](int place) { pages_.hover_place(place); });
    connect(&main, &MainWindow::large_photo_pressed, this, [this](QPoint at) { pages_.press_large_photo(at); });
    connect(&main, &MainWindow::large_photo_dragged, this, [this](QPoint at) { pages_.drag_large_photo(at); });
    connect(&main, &MainWindow::large_photo_released, this, [this] { pages_.release_large_photo(); });
    PhotoListViews& views = photos_.views();
    // The main window follows a deletion at once, whichever window asked for it.
    views.photo_deleted = [this](int row) {
        pages_.photo_deleted(row);
        // Thumbnails exist only in the large modes, so they are reloaded only there.
        if (state_.chuangkou_moshi != WindowMode::Default)
            thumbnail_list_.reload();
        refresh_summary_lists();
        refresh_times();
    };
    // Every photo was deleted: the pages and thumbnails are emptied and the lists and times
    // rebuilt.
    views.clear_main_pages = [this](bool) {
        pages_.all_deleted();
        thumbnail_list_.clear();
        refresh_summary_lists();
        refresh_times();
    };
    views.reload_main_thumbnails = [this] {
        reload_thumbnail_list();
        // A photo deleted from the list: its first photo is shown large.
        if (state_.delete_request_main_window == QLatin1String(kDeleteOneFromMainWindow) && !album_.photos.empty()) {
            windows_.thumbnail_list().select_row(0);
            pages_.show_row(0);
        }
    };
    views.clear_main_thumbnails = [this] { thumbnail_list_.clear(); };
}

void DesktopApp::connect_thumbnail_list() {
    ThumbnailListView& list = windows_.thumbnail_list();
    list.set_list(&thumbnail_list_);
    connect(&list, &ThumbnailListView::photo_clicked, this, [this](int row) {
        if (!refused_while_previewing(state_, ui_))
            pages_.show_row(row);
    });
    connect(&list, &ThumbnailListView::photo_double_clicked, this, &DesktopApp::double_click_list_photo);
    // A right press selects the row on the pages only when the list reports a selected row.
    connect(&list, &ThumbnailListView::right_pressed, this, [this](std::optional<int> selected) {
        if (selected)
            pages_.select_row(*selected);
    });
    // Nothing happens when chosen_list_photo already told the person there is no photo or
    // selection.
    connect(&list, &ThumbnailListView::preview_requested, this, [this] {
        if (const std::optional<int> row = chosen_list_photo())
            double_click_list_photo(*row);
    });
    connect(&list, &ThumbnailListView::delete_requested, this, &DesktopApp::delete_from_list);
    connect(&list, &ThumbnailListView::delete_all_requested, this, &DesktopApp::delete_all_from_list);
}

PhotoFilesWindowHooks DesktopApp::photo_files_hooks() {
    PhotoFilesWindowHooks hooks;
    hooks.show_large = [this](int row) { pages_.show_row(row); };
    hooks.preview_templates = [this](int row, bool) { open_templates_of_photo(row); };
    return hooks;
}

void DesktopApp::double_click_place(int place) {
    // A place without a photo does nothing, before the preview check, so it shows no refusal.
    const std::optional<int> row = pages_.photo_in_place(place);
    if (!row)
        return;
    if (refused_while_previewing(state_, ui_))
        return;
    open_templates_of_photo(*row);
    // The place is selected after its templates were shown.
    pages_.click_place(place);
}

void DesktopApp::double_click_list_photo(int row) {
    if (refused_while_previewing(state_, ui_))
        return;
    open_templates_of_photo(row);
    pages_.show_row(row);
}

void DesktopApp::open_templates_of_photo(int photo_row) {
    // A row outside the album, such as -1, is ignored, as is any request while previewing.
    if (photo_row < 0 || photo_row >= int(album_.photos.size()) || refused_while_previewing(state_, ui_))
        return;
    // hangshu records the photo row before the photo-templates window opens.
    state_.hangshu = photo_row;
    const PhotoTemplatePreview how = photo_template_preview(album_, photo_row);
    // PhotoTemplatePreview::None opens nothing; WithAutoStart opens the window with its auto-start
    // on.
    if (how != PhotoTemplatePreview::None)
        windows_.photo_templates().open(photo_row, how == PhotoTemplatePreview::WithAutoStart);
}

// The list photo a list command acts on; nothing (after saying why) without photos or selection.
std::optional<int> DesktopApp::chosen_list_photo() {
    if (album_.photos.empty()) {
        ui_.show_message(QStringLiteral("没有添加照片文件！"));
        return std::nullopt;
    }
    const std::optional<int> row = windows_.thumbnail_list().selected_row();
    if (!row)
        ui_.show_message(QStringLiteral("没有选中照片文件！"));
    return row;
}

void DesktopApp::delete_from_list() {
    const std::optional<int> row = chosen_list_photo();
    if (!row)
        return;
    // Set before the request, so reload_main_thumbnails knows one photo went from the main window
    // and shows the first photo large.
    state_.delete_request_main_window = QLatin1String(kDeleteOneFromMainWindow);
    windows_.photo_list().request_delete(*row);
}

void DesktopApp::delete_all_from_list() {
    if (album_.photos.empty()) {
        ui_.show_message(QStringLiteral("没有添加照片文件！"));
        return;
    }
    state_.delete_request_main_window = QLatin1String(kDeleteAllFromMainWindow);
    // std::nullopt asks the photo list to delete every photo.
    windows_.photo_list().request_delete(std::nullopt);
}

void DesktopApp::toggle_full_screen() {
    // Goes through run_command, so the same guard applies as to the window-mode commands.
    run_command(state_.chuangkou_moshi == WindowMode::FullScreen ? MainCommand::DefaultWindow
                                                                 : MainCommand::FullScreenWindow);
}

// Space: the preview's play and stop commands, whichever applies now.
void DesktopApp::toggle_preview() {
    // Chooses stop while tuichu says Playing, and preview otherwise.
    run_command(state_.tuichu == PreviewPlayback::Playing ? MainCommand::StopPreview : MainCommand::PreviewAll);
}

void DesktopApp::toggle_window_size() {
    if (refused_while_previewing(state_, ui_))
        return;
    // Default goes to FullScreen; FullScreen and Enlarged both go back to Default.
    change_window_mode(state_.chuangkou_moshi == WindowMode::Default ? WindowMode::FullScreen : WindowMode::Default);
}

void DesktopApp::refresh_times() {
    // Only complete used templates count; each adds the mbdx of its catalogue entry, and
    // toLongLong gives 0 for text that is not a number.
    std::vector<qint64> finished;
    for (const UsedTemplate& used : album_.used_templates)
        if (used.complete)
            finished.push_back(catalogue_.mobancanshu.at(std::size_t(used.catalogue_number)).mbdx.toLongLong());
    // The clock is summed differently when the album follows the templates rather than the music.
    state_.zongshijian = total_time_clock(finished, output_.sync_mode == SyncMode::Template);
    // The current time goes back to the start whenever the total is recomputed.
    state_.danqianshijian = QStringLiteral("00:00:00");
    windows_.main().set_times(state_.danqianshijian, state_.zongshijian);
}

} // namespace velmora
