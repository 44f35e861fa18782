/*
 * Builds the main window: a title bar with menu labels, a dark preview frame holding a frame view
 * and two lyric lines, lists of templates, songs and lyrics, command buttons, a strip of nine
 * thumbnail places, and a draggable large photo. The window performs no command itself. Buttons,
 * menu entries, shortcuts, drops, closing and the helper widgets' mouse events all become signals
 * such as command_requested, place_clicked or large_photo_dragged. Other code answers through
 * show_place, show_large_photo, set_times, show_preview_frame and apply_layout. While building,
 * the window records each widget's offset from a right edge, and apply_layout uses those offsets
 * to reposition widgets for a new window size.
 */
#include "core/main_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace velmora {
namespace {

using Layout = MainWindowLayout;
// The lists hug the right side of the default window: their left edge is the window width minus
// the margin minus the list width.
constexpr int kListsLeft = Layout::kDefaultWindow.width() - Layout::kListsMargin - Layout::kListsWidth;
constexpr int kListWidth = Layout::kListsWidth;
// The x just past the preview area's right edge in the default layout. The bottom-row buttons on
// the right are placed and recorded relative to it.
constexpr int kFrameRight = Layout::kPreviewLeft + Layout::kPreviewArea.width(); // in the default mode
// Top of the thumbnail strip, and also of the two page arrows.
constexpr int kBoxTop = 560;
// The name label, at y 86 and 16 high, ends at 102, inside the box's 106-pixel height.
constexpr QSize kBoxSize{127, 106};

// The short hint of each command button; the shortcut follows where there is one.
QString command_hint(MainCommand command) {
    // Every enumerator has a case, so the final return is reached only for a value outside the
    // enum.
    switch (command) {
    case MainCommand::AddPhotos: return QStringLiteral("添加JPG照片文件 (Ctrl+O)");
    case MainCommand::AddMusic: return QStringLiteral("添加MP3音乐文件");
    case MainCommand::AddLyrics: return QStringLiteral("添加LRC歌词文件");
    case MainCommand::Crop: return QStringLiteral("剪裁照片在模板中显示的部分");
    case MainCommand::TemplateManagement: return QStringLiteral("选择模板并为模板安排照片");
    case MainCommand::BackgroundPictures: return QStringLiteral("更换模板的背景图片和透明度");
    case MainCommand::TextEffects: return QStringLiteral("为相册添加文字特效");
    case MainCommand::PictureEffects: return QStringLiteral("支持多个画面特效");
    case MainCommand::Synchronisation: return QStringLiteral("相册时长随模板或随音乐同步");
    case MainCommand::PictureQuality: return QStringLiteral("选择相册的画面质量");
    case MainCommand::InsertVideo: return QStringLiteral("在相册中插入视频");
    case MainCommand::Settings: return QStringLiteral("照片剪裁、显示和自动特效的设置");
    case MainCommand::MakeVcd:
    case MainCommand::MakeSvcd:
    case MainCommand::MakeDvd:
    case MainCommand::MakeAvi:
    case MainCommand::MakeMov:
    // The make commands fill %1 from their caption, so MakeDvd's hint contains "DVD".
    case MainCommand::MakeMp4: return QStringLiteral("制作%1相册").arg(info(command).caption);
    case MainCommand::PreviewAll: return QStringLiteral("预览全部使用模板效果 (空格键)");
    case MainCommand::StopPreview: return QStringLiteral("结束预览 (空格键)");
    case MainCommand::FullScreenWindow: return QStringLiteral("全屏窗口 (F11)");
    case MainCommand::EnlargedWindow: return QStringLiteral("放大窗口");
    case MainCommand::DefaultWindow: return QStringLiteral("默认窗口");
    case MainCommand::Introduction: return QStringLiteral("软件名称、版本和使用的程序库");
    case MainCommand::Exit: return QStringLiteral("关闭软件 (Ctrl+Q)");
    case MainCommand::PreviousPage: return QStringLiteral("上一页");
    case MainCommand::NextPage: return QStringLiteral("下一页");
    case MainCommand::ZoomIn: return QStringLiteral("放大照片");
    case MainCommand::ZoomOut: return QStringLiteral("缩小照片");
    case MainCommand::ZoomDefault: return QStringLiteral("照片恢复默认大小");
    case MainCommand::PhotoFiles: return QStringLiteral("照片在大窗口显示");
    case MainCommand::FirstPage:
    case MainCommand::LastPage:
    case MainCommand::ViewPhoto:
    // These four use their caption as their hint.
    case MainCommand::PreviewHint: return info(command).caption;
    }
    return {};
}

// The local files of a drag; empty when it carries none.
QStringList local_files(const QMimeData* data) {
    QStringList files;
    // Tolerates a null mime data; a drag without URLs yields an empty list.
    if (!data || !data->hasUrls())
        return files;
    // URLs that are not local files are skipped, so a drag carrying only those yields an empty
    // list and is refused.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// A label in the title bar that pops its menu up at its centre.
class MenuLabel : public QLabel {
public:
    MenuLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
    QMenu* menu = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The menu opens only on a release inside the label, so pressing and then moving off
        // cancels it; with no menu set, a click does nothing.
        if (menu && rect().contains(event->position().toPoint()))
            menu->popup(mapToGlobal(rect().center()));
    }
};

// The dark frame the preview plays in.
class PreviewFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Filled in a near-black colour; the frame view, the lyric lines and the photo area are
        // its children and draw over it.
        p.fillRect(rect(), QColor(14, 15, 22));
    }
};

// The picture the large-photo area shows while no photo is shown: a framed landscape.
QPixmap idle_picture() {
    // Drawn in a 220x140 transparent pixmap: a rounded frame from (40,10) to (180,106), a sun at
    // (146,38), hills based at y 96, and a caption in the 22 rows from y 114.
    QPixmap picture(220, 140);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(96, 102, 122);
    p.setPen(QPen(line, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(40, 10, 140, 96), 10, 10);
    p.setBrush(line);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(146, 38), 10, 10);
    QPainterPath hills;
    hills.moveTo(50, 96);
    hills.lineTo(88, 52);
    hills.lineTo(112, 78);
    hills.lineTo(128, 62);
    hills.lineTo(170, 96);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setPen(QColor(130, 136, 156));
    p.drawText(QRect(0, 114, 220, 22), Qt::AlignCenter, QStringLiteral("单击下方的照片，在这里看大图"));
    return picture;
}

} // namespace

// One of the nine places: reports clicks, double clicks and the pointer coming over it, and
// opens the thumbnail menu on the right button.
class PhotoPlace : public QLabel {
public:
    // place runs from 1 to 9, and the object name Image<place> lets code find the widget by name.
    PhotoPlace(MainWindow& window, int place, QWidget* parent) : QLabel(parent), window_(window), place_(place) {
        setObjectName(QStringLiteral("Image%1").arg(place));
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release inside the place counts as a click, so pressing and dragging
        // out of it does not.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit window_.place_clicked(place_);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // Qt sends a release before and after a double click, so a double click also produces
        // place_clicked.
        if (event->button() == Qt::LeftButton)
            emit window_.place_double_clicked(place_);
    }
    void enterEvent(QEnterEvent*) override { emit window_.place_hovered(place_); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Reports the place as hovered before the menu opens, so the place under the pointer is
        // already known when a menu command arrives.
        emit window_.place_hovered(place_);
        window_.thumbnail_menu()->popup(event->globalPos());
    }

private:
    MainWindow& window_;
    int place_;
};

// The large photo, or the idle picture. The photo can be dragged with the left button.
class LargePhotoLabel : public QLabel {
public:
    LargePhotoLabel(MainWindow& window, QWidget* parent) : QLabel(parent), window_(window) {
        setObjectName(QStringLiteral("large_photo"));
    }
    const QPixmap& idle() const { return idle_; }
    // Sizes the label to the picture and puts its top-left at corner within the photo area. photo
    // set to false marks the idle picture, which ignores dragging.
    void show_picture(const QPixmap& picture, QPoint corner, bool photo) {
        photo_ = photo;
        setPixmap(picture);
        setGeometry(QRect(corner, picture.size()));
        setCursor(photo ? Qt::OpenHandCursor : Qt::ArrowCursor);
        show();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (photo_ && event->button() == Qt::LeftButton) {
            setCursor(Qt::ClosedHandCursor);
            // The grab point is in the label's own pixels.
            emit window_.large_photo_pressed(event->position().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Positions here are mapped to the photo area, unlike the press point. For example, a grab
        // at (30,20) with the pointer now at (230,120) in the area corresponds to a label corner
        // at (200,100).
        if (photo_ && (event->buttons() & Qt::LeftButton))
            emit window_.large_photo_dragged(mapToParent(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        if (photo_)
            setCursor(Qt::OpenHandCursor);
        // Emitted for the idle picture too, so a drag in progress can be ended whatever is shown.
        emit window_.large_photo_released();
    }

private:
    MainWindow& window_;
    bool photo_ = false;
    // Each label draws its idle picture once, on construction.
    QPixmap idle_ = idle_picture();
};

// The build order matters. build_title_bar attaches the menus that build_menus made,
// build_large_photo places its area inside the frame that build_preview made, and set_times needs
// the label that build_bottom_row creates first.
MainWindow::MainWindow(const WindowSkin& skin, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm2"), QStringLiteral("Velmora"), kDefaultSize, skin, parent) {
    setModal(false);
    build_menus();
    build_title_bar();
    build_preview();
    build_lists();
    build_commands();
    build_bottom_row();
    build_photo_strip();
    build_large_photo();
    build_shortcuts();
    // A drop is taken only when it carries local files; see dragEnterEvent.
    setAcceptDrops(true);
}

QLabel* MainWindow::title_bar_label(const QString& text, const QString& hint, QRect geometry, QMenu* menu) {
    auto* label = new MenuLabel(text, this);
    label->menu = menu;
    label->setToolTip(hint);
    // The hint doubles as the object name, so the labels can be found by their text.
    label->setObjectName(hint);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QLabel { color: #dfe3ec; background: transparent; border-radius: 6px; }"
                                        "QLabel:hover { background: rgba(255,255,255,0.10); }"));
    return label;
}

void MainWindow::build_title_bar() {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QPixmap::fromImage(skin().icon));
    icon->setGeometry(7, 8, 32, 32);
    icon->setToolTip(QStringLiteral("按住鼠标左键移动软件位置，双击鼠标左键放大或缩小窗口"));
    // Presses on the icon pass through to the window beneath it, so they act like presses on the
    // title bar.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Title text starts at x 48, past the 32-pixel icon at x 7.
    set_title_left(48);
    const int right = kDefaultSize.width() - 56;
    QWidget* functions =
        title_bar_label(QStringLiteral("功能菜单"), QStringLiteral("功能菜单"), QRect(right - 196, 9, 80, 26), function_menu_);
    QWidget* sizes = title_bar_label(QStringLiteral("窗口缩放"), QStringLiteral("窗口缩放"),
                                     QRect(right - 110, 9, 80, 26), window_size_menu_);
    QPushButton* intro = command_button_at(MainCommand::Introduction, QRect(right - 300, 9, 96, 26));
    // Each item records its distance from the window's right edge, so apply_layout keeps it that
    // far from the right at any width. For example, the intro button at right - 300 records 356.
    for (QWidget* w : {functions, sizes, static_cast<QWidget*>(intro)})
        title_bar_right_.emplace_back(w, kDefaultSize.width() - w->x());
    intro->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #dfe3ec; border: 1px solid rgba(255,255,255,0.25); }"
                                        "QPushButton:hover { border-color: #e85d75; color: #ffffff; }"));
}

void MainWindow::build_preview() {
    preview_frame_ = new PreviewFrame(this);
    preview_frame_->setObjectName(QStringLiteral("preview_frame"));
    preview_frame_->setGeometry(kPreviewFrame);
    preview_display_ = new FrameView(preview_frame_);
    preview_display_->setObjectName(QStringLiteral("preview_display"));
    // The frame view fills the frame and stays hidden until show_preview_frame gives it a first
    // frame.
    preview_display_->setGeometry(preview_frame_->rect());
    preview_display_->hide();
    // Created after the frame with the same geometry, so it sits above it; apply_layout keeps the
    // two aligned.
    startup_area_ = new QWidget(this);
    startup_area_->setObjectName(QStringLiteral("startup_area"));
    startup_area_->setGeometry(kPreviewFrame);
    // Two lines inside the frame, at y 360 and 400, each 800 wide and 36 high.
    for (int i = 0; i < 2; ++i) {
        lyric_lines_[std::size_t(i)] = new QLabel(preview_frame_);
        lyric_lines_[std::size_t(i)]->setObjectName(QStringLiteral("lyric_line_%1").arg(i + 1));
        lyric_lines_[std::size_t(i)]->setGeometry(0, 360 + i * 40, 800, 36);
        lyric_lines_[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    }
}

void MainWindow::build_lists() {
    const struct {
        const char* name;
        QStringList columns;
        int height;
    } lists[] = {
        {"daoru_moban", {QStringLiteral("序号"), QStringLiteral("模板"), QStringLiteral("模板时长")}, 149},
        {"daoru_yinyue", {QStringLiteral("序号"), QStringLiteral("音乐"), QStringLiteral("时间长度")}, 152},
        {"daoru_geci", {QStringLiteral("序号"), QStringLiteral("歌词"), QStringLiteral("歌词格式")}, 153},
    };
    // The lists stack from y 60 with a 2-pixel gap, so they start at 60, 211 and 365.
    int top = 60;
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        auto* list = new QTreeWidget(this);
        list->setObjectName(QString::fromLatin1(lists[i].name));
        list->setHeaderLabels(lists[i].columns);
        list->setRootIsDecorated(false);
        list->setGeometry(kListsLeft, top, kListWidth, lists[i].height);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The number and the length keep the width they need; the name takes what is left of
        // the viewport, so nothing runs under the scroll bar.
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(24);
        header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        lists_[i] = list;
        top += lists[i].height + 2;
    }
}

// Registers each button in buttons_ by command so command_button can find it. A second button for
// the same command would replace the first in that map.
QPushButton* MainWindow::command_button_at(MainCommand command, QRect geometry) {
    QPushButton* button = add_button(info(command).caption, geometry);
    connect(button, &QPushButton::clicked, this, [this, command] { emit command_requested(command); });
    button->setToolTip(command_hint(command));
    buttons_[command] = button;
    return button;
}

void MainWindow::build_commands() {
    const MainCommand column[] = {
        MainCommand::AddPhotos, MainCommand::AddMusic, MainCommand::AddLyrics, MainCommand::Crop,
        MainCommand::TemplateManagement, MainCommand::BackgroundPictures, MainCommand::TextEffects,
        MainCommand::PictureEffects, MainCommand::Synchronisation, MainCommand::PictureQuality, MainCommand::InsertVideo, MainCommand::Settings,
    };
    // Twelve buttons in steps of 38 pixels; the last starts at y 480 and ends at 514, above the
    // bottom row at 522.
    int top = 62;
    for (MainCommand command : column) {
        QPushButton* button = command_button_at(command, QRect(14, top, 158, 34));
        button->setProperty("command", true);
        if (command == MainCommand::AddPhotos)
            button->setProperty("accent", true);
        top += 38;
    }
    // Only four formats get buttons; MOV and MP4 are reachable only from the function menu.
    const MainCommand formats[] = {MainCommand::MakeVcd, MainCommand::MakeSvcd, MainCommand::MakeDvd, MainCommand::MakeAvi};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = command_button_at(formats[i], QRect(kListsLeft + i * 46, 522, 44, 28));
        button->setStyleSheet(QStringLiteral("padding: 0;"));
        // Recorded so that apply_layout can move these buttons with the lists.
        format_buttons_.push_back(button);
    }
}

void MainWindow::build_bottom_row() {
    QPushButton* play = command_button_at(MainCommand::PreviewAll, QRect(186, 522, 84, 28));
    play->setProperty("accent", true);
    command_button_at(MainCommand::StopPreview, QRect(276, 522, 84, 28));
    time_label_ = new QLabel(this);
    time_label_->setObjectName(QStringLiteral("time"));
    time_label_->setGeometry(372, 522, 190, 28);
    time_label_->setStyleSheet(QStringLiteral("font-family: 'Noto Sans Mono', monospace; color: #4a5063;"));
    set_times(QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
    // Records each button's distance from kFrameRight, so apply_layout keeps it that far from the
    // frame's right edge. For example, PhotoFiles records 382.
    const auto at_frame_right = [this](MainCommand command, int left, int width) {
        frame_right_.emplace_back(command_button_at(command, QRect(left, 522, width, 28)), kFrameRight - left);
    };
    at_frame_right(MainCommand::PhotoFiles, kFrameRight - 382, 90);
    // The zoom buttons start 286 pixels left of the frame's edge, in steps of 62. The full-screen
    // button then lands at kFrameRight - 100 and, being 96 wide, ends 4 pixels short of the edge.
    int left = kFrameRight - 3 * 62 - 100;
    for (MainCommand zoom : {MainCommand::ZoomIn, MainCommand::ZoomOut, MainCommand::ZoomDefault}) {
        at_frame_right(zoom, left, 58);
        left += 62;
    }
    at_frame_right(MainCommand::FullScreenWindow, left, 96);
}

void MainWindow::build_photo_strip() {
    for (int k = 0; k < 9; ++k) {
        auto* box = new QLabel(this);
        box->setObjectName(QStringLiteral("ImageBox%1").arg(k + 1));
        box->setGeometry(QRect(QPoint(Layout::box_left(k), kBoxTop), kBoxSize));
        box->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #dcdfe6; border-radius: 6px;"));
        boxes_[std::size_t(k)] = box;
        // The place is a child of its box, so it moves and hides with the box; it is numbered from
        // 1.
        auto* place = new PhotoPlace(*this, k + 1, box);
        place->setGeometry(QRect(QPoint(5, 5), Layout::kThumbnailPlace));
        place->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        places_[std::size_t(k)] = place;
        auto* name = new QLabel(box);
        name->setObjectName(QStringLiteral("name"));
        name->setGeometry(4, 86, 119, 16);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("border: none; color: #6b7080; font-size: 11px;"));
        thumbnail_names_[std::size_t(k)] = name;
    }
    for (int i = 0; i < 2; ++i) {
        const MainCommand command = i == 0 ? MainCommand::PreviousPage : MainCommand::NextPage;
        // Two arrows, each 53 high, at y 560 and 613; together they span the box height of 106.
        QPushButton* arrow = command_button_at(command, QRect(1166, kBoxTop + i * 53, 10, 53));
        arrow->setText(QString::fromUtf8(i == 0 ? "‹" : "›"));
        arrow->setObjectName(QString::fromLatin1(i == 0 ? "page_up" : "page_down"));
        arrow->setStyleSheet(QStringLiteral("padding: 0; border-radius: 3px;"));
        arrows_[std::size_t(i)] = arrow;
    }
}

void MainWindow::build_large_photo() {
    // Laid over the preview frame from its origin, sized to the preview area; the large photo's
    // corner is relative to it.
    photo_area_ = new QWidget(preview_frame_);
    photo_area_->setObjectName(QStringLiteral("photo_area"));
    photo_area_->setGeometry(QRect(QPoint(0, 0), Layout::kPreviewArea));
    large_photo_ = new LargePhotoLabel(*this, photo_area_);
    // Needs large_photo_, which was just made.
    show_idle_photo();
}

void MainWindow::build_menus() {
    function_menu_ = new QMenu(this);
    function_menu_->setObjectName(QStringLiteral("function_menu"));
    const std::vector<std::vector<MainCommand>> groups = {
        {MainCommand::AddPhotos, MainCommand::AddMusic, MainCommand::AddLyrics},
        {MainCommand::Crop, MainCommand::PictureQuality, MainCommand::Synchronisation},
        {MainCommand::TemplateManagement},
        {MainCommand::InsertVideo, MainCommand::TextEffects, MainCommand::BackgroundPictures},
        {MainCommand::MakeVcd, MainCommand::MakeSvcd, MainCommand::MakeDvd, MainCommand::MakeAvi, MainCommand::MakeMov,
         MainCommand::MakeMp4},
        {MainCommand::Exit},
    };
    // The file entries ("新建文件" to "清空数据") carry no function and are left out.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Separators go between the groups, never before the first one.
        if (g > 0)
            function_menu_->addSeparator();
        for (MainCommand command : groups[g])
            function_menu_->addAction(info(command).caption, this, [this, command] { emit command_requested(command); });
    }
    // Opened by a right click on any of the thumbnail places.
    thumbnail_menu_ = new QMenu(this);
    thumbnail_menu_->setObjectName(QStringLiteral("thumbnail_menu"));
    for (MainCommand command : {MainCommand::FirstPage, MainCommand::PreviousPage, MainCommand::NextPage,
                                MainCommand::LastPage, MainCommand::ViewPhoto, MainCommand::PreviewHint})
        thumbnail_menu_->addAction(info(command).caption, this, [this, command] { emit command_requested(command); });
    window_size_menu_ = new QMenu(this);
    window_size_menu_->setObjectName(QStringLiteral("window_size_menu"));
    for (MainCommand command : {MainCommand::FullScreenWindow, MainCommand::EnlargedWindow, MainCommand::DefaultWindow})
        window_size_menu_->addAction(info(command).caption, this, [this, command] { emit command_requested(command); });
}

void MainWindow::build_shortcuts() {
    // Shortcuts belong to the window. Ctrl+O and Ctrl+Q reuse the command signals, while Space and
    // F11 emit toggle signals because each key switches between two states.
    const auto on_key = [this](const QKeySequence& keys, auto act) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    on_key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { emit command_requested(MainCommand::AddPhotos); });
    on_key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { emit command_requested(MainCommand::Exit); });
    on_key(QKeySequence(Qt::Key_Space), [this] { emit play_toggle_requested(); });
    on_key(QKeySequence(Qt::Key_F11), [this] { emit full_screen_toggle_requested(); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The main window is no dialog: Esc does not close it (the close label asks to exit).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    FramedWindow::keyPressEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that is not accepted here stays refused, so no drop event follows it.
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList files = local_files(event->mimeData());
    if (files.isEmpty())
        return;
    // Non-local URLs in the same drag are dropped, and only the local files are passed on.
    event->acceptProposedAction();
    emit files_dropped(files);
}

QPushButton* MainWindow::command_button(MainCommand command) const {
    const auto found = buttons_.find(command);
    // Null for commands that have no button, such as MakeMov or the thumbnail menu's FirstPage.
    return found == buttons_.end() ? nullptr : found->second;
}

void MainWindow::set_times(const QString& current, const QString& total) {
    // Produces text such as "00:01:05 / 00:03:00".
    time_label_->setText(current + QStringLiteral(" / ") + total);
}

QString MainWindow::times() const { return time_label_->text(); }

void MainWindow::show_preview_frame(const QImage& frame) {
    // The geometry is reset on every frame, so the view follows frame sizes set by apply_layout.
    preview_display_->setGeometry(preview_frame_->rect());
    preview_display_->show_frame(frame);
    if (!preview_display_->isVisible()) {
        preview_display_->show();
        // Raised on first show, above the lyric lines and the photo area, which were made later in
        // the same frame.
        preview_display_->raise();
    }
}

void MainWindow::show_preview_idle() {
    preview_display_->hide();
    // Drops the held frame as well, so the view holds no picture while hidden.
    preview_display_->clear();
}

void MainWindow::set_preview_playing(bool playing) {
    // Play is disabled during playback; Stop stays enabled in both states.
    command_button(MainCommand::PreviewAll)->setEnabled(!playing);
    command_button(MainCommand::StopPreview)->setEnabled(true);
}

void MainWindow::clear_lyric_lines() {
    for (QLabel* line : lyric_lines_)
        line->clear();
}

void MainWindow::clear_thumbnail_names() {
    for (QLabel* name : thumbnail_names_)
        name->clear();
}

QLabel* MainWindow::place(int place) const {
    // Places are numbered from 1; any number outside 1 to 9 gives null.
    return place >= 1 && place <= 9 ? places_[std::size_t(place - 1)] : nullptr;
}

QLabel* MainWindow::large_photo() const {
    return large_photo_;
}

void MainWindow::show_place(int place, const QPixmap& picture, const QString& name, const QString& tool_tip) {
    // Numbers outside 1 to 9 are ignored without any effect.
    if (place < 1 || place > 9)
        return;
    places_[std::size_t(place - 1)]->setPixmap(picture);
    places_[std::size_t(place - 1)]->setToolTip(tool_tip);
    thumbnail_names_[std::size_t(place - 1)]->setText(name);
}

void MainWindow::show_place_picture(int place, const QPixmap& picture) {
    if (place >= 1 && place <= 9)
        places_[std::size_t(place - 1)]->setPixmap(picture);
}

void MainWindow::show_large_photo(const QPixmap& picture, QPoint corner) {
    // corner is relative to the photo area, and the label takes the picture's size.
    large_photo_->show_picture(picture, corner, true);
}

void MainWindow::move_large_photo(QPoint corner) {
    // Only moves the label; its size and picture are kept, which suits dragging.
    large_photo_->move(corner);
}

void MainWindow::show_idle_photo() {
    const QPixmap& idle = large_photo_->idle();
    const QSize area = Layout::kPreviewArea;
    // Centres the idle picture in the preview area; for an area W wide, its x is (W - 220) / 2.
    large_photo_->show_picture(idle, QPoint((area.width() - idle.width()) / 2, (area.height() - idle.height()) / 2), false);
}

void MainWindow::set_thumbnail_list(QWidget* list) {
    thumbnail_list_ = list;
    // The list becomes a child of this window and stays hidden until apply_layout shows it for a
    // layout without the photo strip.
    list->setParent(this);
    list->hide();
}

void MainWindow::apply_layout(const MainWindowLayout& layout) {
    resize(layout.window.size());
    move(layout.window.topLeft());
    for (const auto& [w, from_right] : title_bar_right_)
        w->move(layout.window.width() - from_right, w->y());
    preview_frame_->setGeometry(layout.preview_frame);
    startup_area_->setGeometry(layout.preview_frame);
    photo_area_->setGeometry(layout.preview_area);
    for (const auto& [w, from_right] : frame_right_)
        w->move(layout.preview_frame.right() + 1 - from_right, w->y());
    int top = Layout::kPreviewTop - 2;
    // The lists keep their heights and 2-pixel gaps and restack from two pixels above the
    // preview's top.
    for (QTreeWidget* list : lists_) {
        list->move(layout.lists_left, top);
        top += list->height() + 2;
    }
    for (std::size_t i = 0; i < format_buttons_.size(); ++i)
        format_buttons_[i]->move(layout.lists_left + int(i) * 46, format_buttons_[i]->y());
    // Either the strip with its arrows or the thumbnail list is visible, never both.
    for (QLabel* box : boxes_)
        box->setVisible(layout.photo_strip);
    for (QPushButton* arrow : arrows_)
        arrow->setVisible(layout.photo_strip);
    if (thumbnail_list_) {
        thumbnail_list_->setGeometry(layout.thumbnail_list);
        thumbnail_list_->setVisible(!layout.photo_strip);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window never closes itself; the exit command decides what happens.
    event->ignore();
    emit command_requested(MainCommand::Exit);
}

void MainWindow::showEvent(QShowEvent* event) {
    FramedWindow::showEvent(event);
    // first_shown is emitted only on the first show, not when the window is shown again.
    if (shown_once_)
        return;
    shown_once_ = true;
    emit first_shown();
}

} // namespace velmora
