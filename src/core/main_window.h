#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "core/frame_view.h"
#include "core/framed_window.h"
#include "core/main_command.h"
#include "core/main_window_layout.h"
#include "core/photo_pages_view.h"

namespace velmora {

class LargePhotoLabel;
class PhotoPlace;

// The main window "Velmora": preview frame, the three summary lists, the command buttons, the
// function and window-size menus, the nine photo places with their menu and arrows, the large
// photo and, in the large size modes, the thumbnail list. It only shows things and reports the
// person's commands through `command_requested` and the photo signals; the program decides
// what they do.
class MainWindow : public FramedWindow, public PhotoPagesView {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{1189, 695};
    static constexpr QRect kPreviewFrame{186, 62, 800, 450};

    explicit MainWindow(const WindowSkin& skin, QWidget* parent = nullptr);

    QWidget* preview_frame() const { return preview_frame_; }
    // The area over the preview that hosts the start-up movie.
    QWidget* startup_area() const { return startup_area_; }
    QTreeWidget* used_templates_list() const { return lists_[0]; }
    QTreeWidget* songs_list() const { return lists_[1]; }
    QTreeWidget* lyrics_list() const { return lists_[2]; }
    QMenu* function_menu() const { return function_menu_; }
    QMenu* window_size_menu() const { return window_size_menu_; }
    QPushButton* command_button(MainCommand command) const;

    void set_times(const QString& current, const QString& total);
    QString times() const;
    // The album preview: its frame over the preview area, the idle preview area (the frame
    // gone), and the play and stop buttons while it plays (" 播放" waits, " 停止" stops).
    void show_preview_frame(const QImage& frame);
    void show_preview_idle();
    void set_preview_playing(bool playing);
    FrameView* preview_display() const { return preview_display_; }
    void clear_lyric_lines();
    void clear_thumbnail_names();

    // Places everything for a size mode (main_window_layout).
    void apply_layout(const MainWindowLayout& layout);
    // The thumbnail list of the large modes; the window takes it over as a child.
    void set_thumbnail_list(QWidget* list);
    QWidget* thumbnail_list() const { return thumbnail_list_; }
    // The 800 x 450 area in the preview frame where the large photo shows.
    QWidget* photo_area() const { return photo_area_; }
    // Place 1..9 ("Image1".."Image9").
    QLabel* place(int place) const;
    QLabel* large_photo() const;
    QMenu* thumbnail_menu() const { return thumbnail_menu_; }

    // PhotoPagesView.
    void show_place(int place, const QPixmap& picture, const QString& name, const QString& tool_tip) override;
    void show_place_picture(int place, const QPixmap& picture) override;
    void show_large_photo(const QPixmap& picture, QPoint corner) override;
    void move_large_photo(QPoint corner) override;
    void show_idle_photo() override;

signals:
    void command_requested(velmora::MainCommand command);
    void first_shown();
    // Space: play the preview, or stop it while it plays.
    void play_toggle_requested();
    // F11: full screen, or back from it.
    void full_screen_toggle_requested();
    // Local files and folders dropped on the window, in the drop's order.
    void files_dropped(const QStringList& paths);
    // Place 1..9 was clicked, double-clicked, or the pointer came over it.
    void place_clicked(int place);
    void place_double_clicked(int place);
    void place_hovered(int place);
    // The left button went down on the large photo at `grabbed` (its own pixels), the pointer
    // moved to `pointer` (photo-area pixels) with it down, and the button came up.
    void large_photo_pressed(QPoint grabbed);
    void large_photo_dragged(QPoint pointer);
    void large_photo_released();

protected:
    void close_label_released() override { emit command_requested(MainCommand::Exit); }
    void reject() override { emit command_requested(MainCommand::Exit); }
    void showEvent(QShowEvent* event) override;
    // Closing the window by the system asks to exit like the close label does.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_title_bar();
    void build_preview();
    void build_lists();
    void build_commands();
    void build_bottom_row();
    void build_photo_strip();
    void build_large_photo();
    void build_menus();
    QPushButton* command_button_at(MainCommand command, QRect geometry);
    QLabel* title_bar_label(const QString& text, const QString& hint, QRect geometry, QMenu* menu);
    void build_shortcuts();

    QWidget* preview_frame_ = nullptr;
    FrameView* preview_display_ = nullptr;
    QWidget* startup_area_ = nullptr;
    std::array<QTreeWidget*, 3> lists_{};
    std::map<MainCommand, QPushButton*> buttons_;
    QMenu* function_menu_ = nullptr;
    QMenu* window_size_menu_ = nullptr;
    QLabel* time_label_ = nullptr;
    std::array<QLabel*, 2> lyric_lines_{};
    std::array<QLabel*, 9> thumbnail_names_{};
    std::array<QLabel*, 9> boxes_{};
    std::array<PhotoPlace*, 9> places_{};
    std::array<QPushButton*, 2> arrows_{};
    // Controls that keep their distance from a right edge as the window changes size: the
    // title bar's end, the preview frame's right edge (zoom, photo files, full screen).
    std::vector<std::pair<QWidget*, int>> title_bar_right_;
    std::vector<std::pair<QWidget*, int>> frame_right_;
    std::vector<QPushButton*> format_buttons_;  // under the summary lists
    QMenu* thumbnail_menu_ = nullptr;
    QWidget* photo_area_ = nullptr;
    LargePhotoLabel* large_photo_ = nullptr;
    QWidget* thumbnail_list_ = nullptr;
    bool shown_once_ = false;
};

} // namespace velmora
