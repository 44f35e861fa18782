/*
 * Runs the template-manager window: a catalogue list and a used-template list on the left with a
 * details box under them, and on the right the slot frames of the shown used template above a
 * strip of the album's photos. Every command goes through TemplateManagement and then redraws from
 * the album and catalogue, never from the widgets. `shown_used_` is the used row shown in the
 * frames and details; commands that can remove rows reset it or check it against the list's size.
 * open() clears the window's state and starts a one-shot timer so the strip loads once exec() is
 * running. List pictures come from the picture cache on a short single-shot timer that renders at
 * most one missing picture per tick; scrolling, showing and resizing the lists restart it, and an
 * event filter on both list viewports shows a larger hover picture.
 */
#include "templates/template_manager_window.h"

#include <algorithm>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include "templates/template_manager_pictures.h"

namespace velmora {
namespace {

constexpr int kLeft = 16;
constexpr int kLeftWidth = 540;
// The right column starts 20 px past the left one: 16 + 540 + 20 = 576.
constexpr int kRight = kLeft + kLeftWidth + 20;
// The right column fills the rest of the window and leaves a 16 px margin, as kLeft does on the
// left.
constexpr int kRightWidth = TemplateManagerWindow::kSize.width() - kRight - 16;
constexpr int kButtonHeight = 32;
// slide() moves its picture in this many steps, so 10 ms steps take at least 400 ms and 1 ms steps
// at least 40 ms.
constexpr int kSlideSteps = 40;
const QColor kPhotoPanel{43, 48, 64};
constexpr int kPictureColumn = 1;      // "模板": the template's picture before its name
constexpr int kPictureTickMs = 15;     // lets the window draw between two renders
// Marks an item whose picture has been settled (set, or found to be missing), so show_picture
// never asks the cache for it again.
constexpr int kPictureShownRole = Qt::UserRole + 1;

// The cell order of catalogue_cells must match these seven headers.
const QStringList kCatalogueColumns = {QStringLiteral("序号"), QStringLiteral("模板"),   QStringLiteral("类型"),
                                       QStringLiteral("横照片"), QStringLiteral("竖照片"), QStringLiteral("时长"),
                                       QStringLiteral("分类")};
// The nine headers used_cells fills; the first seven match the catalogue's, then the match state
// and the one-based row number.
const QStringList kUsedColumns = {QStringLiteral("序号"),   QStringLiteral("模板"),   QStringLiteral("类型"),
                                  QStringLiteral("横照片"), QStringLiteral("竖照片"), QStringLiteral("时长"),
                                  QStringLiteral("分类"),   QStringLiteral("照片匹配"), QStringLiteral("编号")};
// The details panel, in reading order (three to a line).
const QStringList kDetailCaptions = {QStringLiteral("序号"),     QStringLiteral("模板行数"), QStringLiteral("模板名称"),
                                     QStringLiteral("模板类型"), QStringLiteral("横照片"),   QStringLiteral("竖照片"),
                                     QStringLiteral("模板时长"), QStringLiteral("已添加横照片"),
                                     QStringLiteral("已添加竖照片")};

// The label belongs to `parent`, which deletes it.
QLabel* section_caption(QWidget* parent, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: #4a5063;"));
    // A fixed box: the application's style sheet (and so the font) may come after this.
    label->setGeometry(QRect(at, QSize(300, 22)));
    return label;
}

// A flat list with no tree lines and one row height for all rows, whose last column stretches to
// the list's width.
QTreeWidget* report_list(QWidget* parent, const QString& name, const QStringList& columns, QRect geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setGeometry(geometry);
    list->header()->setStretchLastSection(true);
    list->header()->setMinimumSectionSize(36);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns are sized to fit
    return list;
}

// Same order as kCatalogueColumns.
QStringList catalogue_cells(const TemplateListRow& row) {
    return {QString::number(row.xuhao), row.mingcheng, row.type, QString::number(row.hengzhao_jizhang),
            QString::number(row.shuzhao_jizhang), row.duration, row.category};
}

// The last cell is one-based, so row 0 shows "1".
QStringList used_cells(const UsedTemplate& used, int row) {
    return {QString::number(used.catalogue_number), used.template_name, used.kind,
            QString::number(used.landscape_slots), QString::number(used.portrait_slots), used.duration,
            used.category, used.match_state(), QString::number(row + 1)};
}

// The index of the first selected top-level item, or nothing when no item is selected.
std::optional<int> current_row(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return list->indexOfTopLevelItem(selected.first());
}

// Covers the window while it is busy (loading the strip, playing the hint animation): takes the
// pointer and the keys so that no command starts, without greying the pictures as disabling
// the window would.
class InputShield : public QWidget {
public:
    // Starts hidden; set_busy sizes, shows and raises it. StrongFocus lets it take the keyboard
    // focus, so key presses reach keyPressEvent and go no further.
    explicit InputShield(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("input_shield"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::BusyCursor);
        hide();
    }

protected:
    // Accepting the event keeps it from reaching the parent window.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

// Waits `ms` while the window keeps drawing.
void pause_drawing(int ms) {
    // A nested event loop that the single-shot timer quits, so paint and timer events keep being
    // handled during the wait; only the shield keeps input out.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// The panels are built first because the loop below needs moban_ and used_list_. The shield is
// made last, so it is stacked above every other child.
TemplateManagerWindow::TemplateManagerWindow(TemplateManagementServices services, const ThumbnailService& thumbnails,
                                             const WindowSkin& skin, TemplateManagerHooks hooks,
                                             TemplatePictureCache* pictures, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm8"), QStringLiteral("模板管理"), kSize, skin, parent),
      management_(services), ui_(services.ui), thumbnails_(thumbnails), hooks_(std::move(hooks)),
      pictures_(pictures) {
    build_catalogue_panel();
    build_used_panel();
    build_details();
    build_photo_panels();
    start_timer_.setObjectName(QStringLiteral("start_timer"));
    start_timer_.setSingleShot(true);
    // A 1 ms single-shot timer that fires only once open() has entered exec(), so the strip loads
    // while the window is already shown.
    start_timer_.setInterval(1);
    connect(&start_timer_, &QTimer::timeout, this, &TemplateManagerWindow::load_strip);
    picture_timer_.setSingleShot(true);
    picture_timer_.setInterval(kPictureTickMs);
    connect(&picture_timer_, &QTimer::timeout, this, &TemplateManagerWindow::show_pictures_in_view);
    // The hover picture is a frameless tool-tip window of its own, which is why leave() and open()
    // hide it.
    hover_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    hover_->setObjectName(QStringLiteral("template_picture"));
    hover_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #8a8f9c; padding: 3px;"));
    // For both lists: the event filter drives the hover picture and schedules pictures. Scrolling
    // hides the hover and schedules the rows that came into view.
    for (QTreeWidget* list : {moban_, used_list_}) {
        list->setIconSize(kListPictureSize);
        list->viewport()->installEventFilter(this);
        list->viewport()->setMouseTracking(true);
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            hide_hover();
            picture_timer_.start();
        });
    }
    fill_catalogue();
    shield_ = new InputShield(this);
}

void TemplateManagerWindow::set_busy(bool busy) {
    // The geometry is set each time, so the shield covers the whole window even after a resize.
    shield_->setGeometry(rect());
    shield_->setVisible(busy);
    if (busy) {
        shield_->raise();
        // Taking the focus moves keyboard input from the lists and buttons to the shield.
        shield_->setFocus();
    }
}

QPushButton* TemplateManagerWindow::command(const QString& caption, QRect geometry,
                                            void (TemplateManagerWindow::*action)()) {
    // The button comes from add_button; the member action is connected to its clicked signal.
    QPushButton* button = add_button(caption, geometry);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

// The entries are copied into the lambda. Each request builds a new menu, runs it modally at the
// click point (mapped from viewport to global coordinates), and destroys it when the lambda
// returns.
void TemplateManagerWindow::add_context_menu(
    QTreeWidget* list, const std::vector<std::pair<QString, void (TemplateManagerWindow::*)()>>& entries) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QTreeWidget::customContextMenuRequested, this, [this, list, entries](QPoint at) {
        QMenu menu(this);
        for (const auto& [caption, action] : entries)
            connect(menu.addAction(caption), &QAction::triggered, this, action);
        menu.exec(list->viewport()->mapToGlobal(at));
    });
}

void TemplateManagerWindow::build_catalogue_panel() {
    section_caption(this, QStringLiteral("全部模板"), QPoint(kLeft + 2, 54));
    moban_ = report_list(this, QStringLiteral("moban"), kCatalogueColumns, QRect(kLeft, 76, kLeftWidth, 224));
    // Only the first six widths are set; the seventh column ("分类") stretches to fill the rest.
    for (int c = 0; c < 6; ++c)
        moban_->setColumnWidth(c, QList<int>{44, 150, 72, 54, 54, 68}[c]);
    connect(moban_, &QTreeWidget::itemDoubleClicked, this, &TemplateManagerWindow::use_selected_template);
    add_context_menu(moban_, {{QStringLiteral("使用选中模板"), &TemplateManagerWindow::use_selected_template},
                              {QStringLiteral("预览选中模板"), &TemplateManagerWindow::preview_catalogue_template}});
    const int top = 308;
    command(QStringLiteral("使用选中模板  ↓"), QRect(kLeft, top, 150, kButtonHeight),
            &TemplateManagerWindow::use_selected_template)
        ->setProperty("accent", true);
    // Preview is enabled only when an open_preview hook was given; using and adding templates are
    // always available.
    command(QStringLiteral("预览模板"), QRect(kLeft + 158, top, 96, kButtonHeight),
            &TemplateManagerWindow::preview_catalogue_template)
        ->setEnabled(bool(hooks_.open_preview));
    command(QStringLiteral("添加外部模板文件"), QRect(kLeft + kLeftWidth - 140, top, 140, kButtonHeight),
            &TemplateManagerWindow::add_external_templates);
}

void TemplateManagerWindow::build_used_panel() {
    section_caption(this, QStringLiteral("已经使用的模板"), QPoint(kLeft + 2, 352));
    used_list_ = report_list(this, QStringLiteral("moban_shiyong"), kUsedColumns, QRect(kLeft, 374, kLeftWidth, 176));
    // Eight widths are set, so the ninth column ("编号") stretches.
    for (int c = 0; c < 8; ++c)
        used_list_->setColumnWidth(c, QList<int>{36, 110, 58, 48, 48, 62, 66, 62}[c]);
    // A click turns the item's row into the used template shown in the frames, through
    // select_used.
    connect(used_list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { select_used(used_list_->indexOfTopLevelItem(item)); });
    add_context_menu(used_list_, {{QStringLiteral("预览模板"), &TemplateManagerWindow::preview_used_template},
                                  {QStringLiteral("删除模板"), &TemplateManagerWindow::delete_selected},
                                  {QStringLiteral("全删模板"), &TemplateManagerWindow::delete_all}});
    const int top = 558;
    command(QStringLiteral("预览"), QRect(kLeft, top, 72, kButtonHeight), &TemplateManagerWindow::preview_used_template)
        ->setEnabled(bool(hooks_.open_preview));
    command(QStringLiteral("删除"), QRect(kLeft + 80, top, 72, kButtonHeight), &TemplateManagerWindow::delete_selected);
    command(QStringLiteral("全删"), QRect(kLeft + 160, top, 72, kButtonHeight), &TemplateManagerWindow::delete_all);
    // Both hook buttons go through run_hook, so the lists and frames are redrawn after the hook
    // returns.
    QPushButton* match = add_button(QStringLiteral("自动匹配照片"), QRect(kLeft + kLeftWidth - 256, top, 124, kButtonHeight));
    match->setEnabled(bool(hooks_.auto_match));
    connect(match, &QPushButton::clicked, this, [this] { run_hook(hooks_.auto_match); });
    QPushButton* combination =
        add_button(QStringLiteral("使用组合模板"), QRect(kLeft + kLeftWidth - 124, top, 124, kButtonHeight));
    combination->setEnabled(bool(hooks_.use_combination));
    connect(combination, &QPushButton::clicked, this, [this] { run_hook(hooks_.use_combination); });
}

void TemplateManagerWindow::build_details() {
    auto* box = new QGroupBox(QStringLiteral("选中模板"), this);
    box->setObjectName(QStringLiteral("details"));
    box->setGeometry(kLeft, 598, kLeftWidth, 108);
    // Three columns of (540 − 24) / 3 = 172 px. For example k = 4 is at left 12 + 172 = 184 and
    // top 24 + 27 = 51, with its field 78 px wide at 270.
    const int column_width = (kLeftWidth - 24) / 3;
    for (int k = 0; k < int(kDetailCaptions.size()); ++k) {
        const int left = 12 + (k % 3) * column_width, top = 24 + (k / 3) * 27;
        auto* label = new QLabel(kDetailCaptions[k], box);
        label->setGeometry(left, top, 84, 24);
        auto* field = new QLineEdit(box);
        field->setObjectName(kDetailCaptions[k]);
        field->setReadOnly(true);
        field->setGeometry(left + 86, top, column_width - 94, 24);
        // Fields are keyed by caption, so show_details must list its values in kDetailCaptions
        // order.
        details_[kDetailCaptions[k]] = field;
    }
}

void TemplateManagerWindow::build_photo_panels() {
    section_caption(this, QStringLiteral("模板所需照片框"), QPoint(kRight + 2, 54));
    frames_ = new SlotFramesView(kPhotoPanel, this);
    frames_->setGeometry(kRight, 76, kRightWidth, 270);
    // Drops go to drop_photo, which applies them only while a used template is shown.
    frames_->dropped = [this](int slot_index, int photo_row) { drop_photo(slot_index, photo_row); };
    auto* drag_hint = new QLabel(QStringLiteral("把下面照片拖动移到上面区域"), this);
    drag_hint->setGeometry(kRight + 2, 352, 200, 24);
    drag_hint->setStyleSheet(QStringLiteral("font-weight: 600; color: #4a5063;"));
    auto* click_hint = new QLabel(QStringLiteral("单击下面的照片即可拖到上面区域"), this);
    click_hint->setGeometry(kRight + 204, 352, 240, 24);
    click_hint->setStyleSheet(QStringLiteral("color: #8a8f9c;"));
    demo_ = new QCheckBox(QStringLiteral("提示演示效果"), this);
    demo_->setObjectName(QStringLiteral("提示演示效果"));
    demo_->setGeometry(kRight + kRightWidth - 120, 352, 120, 24);
    strip_ = new PhotoStripView(kPhotoPanel, this);
    strip_->setGeometry(kRight, 380, kRightWidth, 326);
    // Asked at each pick, so it uses whichever used template is shown at that moment.
    strip_->can_pick = [this] { return management_.can_pick_photo(shown_used_); };
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    // A 6 px bar that runs along the window just above the skin's bottom strip.
    progress_->setGeometry(kLeft, kSize.height() - WindowSkin::kBottomHeight - 16, kSize.width() - 2 * kLeft, 6);
}

void TemplateManagerWindow::fill_catalogue() {
    // All items are rebuilt, so their picture flags are lost; the timer start below sets the icons
    // again from the cache.
    moban_->clear();
    QList<QTreeWidgetItem*> items;
    for (const TemplateListRow& row : management_.catalogue().moban)
        items.append(new QTreeWidgetItem(catalogue_cells(row)));
    moban_->addTopLevelItems(items);
    picture_timer_.start();
}

void TemplateManagerWindow::fill_used_list() {
    used_list_->clear();
    const auto& used = management_.album().used_templates;
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < int(used.size()); ++row)
        items.append(new QTreeWidgetItem(used_cells(used[std::size_t(row)], row)));
    used_list_->addTopLevelItems(items);
    picture_timer_.start();
    // shown_used_ is selected again after the rebuild; topLevelItem gives null for a row the list
    // no longer has, and then nothing is selected.
    if (shown_used_)
        if (QTreeWidgetItem* item = used_list_->topLevelItem(*shown_used_))
            used_list_->setCurrentItem(item);
}

// Updates the texts in place and keeps the item's icon and picture flag. It does nothing for a row
// with no item or one past the album's used list.
void TemplateManagerWindow::refresh_used_row(int used_row) {
    QTreeWidgetItem* item = used_list_->topLevelItem(used_row);
    if (!item || used_row >= int(management_.album().used_templates.size()))
        return;
    const QStringList cells = used_cells(management_.album().used_templates[std::size_t(used_row)], used_row);
    for (int c = 0; c < cells.size(); ++c)
        item->setText(c, cells[c]);
}

void TemplateManagerWindow::clear_fields() {
    for (auto& [caption, field] : details_)
        field->clear();
}

QString TemplateManagerWindow::detail(const QString& caption) const {
    const auto found = details_.find(caption);
    // Gives an empty string for a caption that has no field.
    return found == details_.end() ? QString() : found->second->text();
}

void TemplateManagerWindow::show_details(int used_row) {
    // at() throws for a row outside the used list, so callers pass only rows that are known to
    // exist.
    const UsedTemplate& used = management_.album().used_templates.at(std::size_t(used_row));
    const SlotFill fill = slot_fill(management_.album(), used_row);
    // In kDetailCaptions order: "序号" gets the catalogue number and "模板行数" the one-based used row,
    // so row 2 shows 3.
    const QStringList values = {QString::number(used.catalogue_number), QString::number(used_row + 1),
                                used.template_name, used.kind, QString::number(used.landscape_slots),
                                QString::number(used.portrait_slots), used.duration,
                                QString::number(fill.landscape), QString::number(fill.portrait)};
    for (int k = 0; k < int(kDetailCaptions.size()); ++k)
        details_[kDetailCaptions[k]]->setText(values[k]);
}

void TemplateManagerWindow::show_slot_photos(int used_row) {
    const std::vector<SlotView> slot_views = slots_of(management_.album(), used_row);
    frames_->show_slots(slot_views);
    const auto& photos = management_.album().photos;
    // Only filled slots get a photo; a slot whose photo row is past the album's photos stays
    // empty.
    for (int k = 0; k < int(slot_views.size()); ++k)
        if (const std::optional<int> photo = slot_views[std::size_t(k)].photo_row; photo && *photo < int(photos.size()))
            frames_->show_photo(k, strip_->cell(*photo), photos[std::size_t(*photo)].name);
}

void TemplateManagerWindow::open() {
    clear_fields();
    shown_used_.reset();
    frames_->clear();
    strip_->clear();
    fill_used_list();
    // The range is at least 0..1, so an empty album does not give 0..0, which QProgressBar shows
    // as a busy bar.
    progress_->setRange(0, std::max(1, int(management_.album().photos.size())));
    progress_->setValue(0);
    start_timer_.start();
    picture_timer_.start();
    // Blocks until the window is closed; load_strip runs from start_timer_ during this call.
    exec();
    hide_hover();
    // The strip and the frames exist only while the window is open, however it was left.
    start_timer_.stop();
    strip_->clear();
    frames_->clear();
    shown_used_.reset();
}

void TemplateManagerWindow::load_strip() {
    // If the window was closed before the strip finished loading, the stop in open() also keeps
    // this from running again later.
    start_timer_.stop();
    // The shield keeps commands from starting while photos are still being added.
    set_busy(true);
    const auto& photos = management_.album().photos;
    // Used when thumbnail_size gives an empty size: the page picture size minus 6 px in each
    // direction.
    const QSize fallback = ManagerPictures::kPagePicture - QSize(6, 6);
    for (int row = 0; row < int(photos.size()); ++row) {
        const PhotoEntry& photo = photos[std::size_t(row)];
        const QSize size = ManagerPictures::thumbnail_size(photo.width, photo.height);
        const QImage thumbnail = thumbnails_.thumbnail(photo.location, size.isEmpty() ? fallback : size);
        strip_->add_photo(row, ManagerPictures::photo_cell(thumbnail, row + 1, kPhotoPanel), photo.name,
                          QStringLiteral("第%1张, 照片名称: %2").arg(row + 1).arg(photo.name));
        // One step per photo, so after the third photo the bar stands at 3 of the album's count.
        progress_->setValue(row + 1);
        ui_.pump_events();
    }
    strip_->finish();
    set_busy(false);
    // The message is shown after the shield is lifted; it differs for an empty album.
    ui_.show_message(photos.empty() ? QStringLiteral("没有添加照片文件,不能完成照片文件与模板文件的匹配！")
                                    : QStringLiteral("加载照片文件完成！"));
}

std::optional<int> TemplateManagerWindow::catalogue_row() const { return current_row(moban_); }
std::optional<int> TemplateManagerWindow::used_row() const { return current_row(used_list_); }

void TemplateManagerWindow::use_selected_template() {
    // use_template returns nothing for an empty catalogue or no selection, and then nothing
    // changes here.
    const std::optional<int> added = management_.use_template(catalogue_row());
    if (!added)
        return;
    // The slide runs before the used list is refilled because it grabs the picture of the
    // catalogue's current row.
    if (demo_->isChecked())
        slide(moban_, used_list_, 10);
    // The new template is selected so that photos can be dragged onto its slots at once.
    shown_used_ = added;
    fill_used_list();
    show_details(*added);
    show_slot_photos(*added);
}

void TemplateManagerWindow::add_external_templates() {
    // The returned rows are template-list rows, so the catalogue must be refilled before they are
    // looked up.
    const std::vector<int> rows = management_.add_external_templates();
    if (rows.empty())
        return;
    fill_catalogue();
    // The first new template is selected, ready to be put to use.
    if (QTreeWidgetItem* item = moban_->topLevelItem(rows.front())) {
        moban_->setCurrentItem(item);
        moban_->scrollToItem(item);
    }
}

void TemplateManagerWindow::select_used(std::optional<int> row) {
    // After a refusal the previously shown template and its frames stay as they were.
    const std::optional<int> chosen = management_.selected_used(row);
    if (!chosen)
        return;
    // The frames are cleared before the slide so the moving row lands on an empty panel.
    frames_->clear();
    if (demo_->isChecked())
        slide(used_list_, frames_, 1);
    shown_used_ = chosen;
    show_details(*chosen);
    show_slot_photos(*chosen);
}

void TemplateManagerWindow::drop_photo(int slot_index, int photo_row) {
    // Only a Placed result changes the window; any other result leaves the frame empty.
    if (!shown_used_ || management_.drop_photo(*shown_used_, slot_index, photo_row) != HandPlacement::Placed)
        return;
    frames_->show_photo(slot_index, strip_->cell(photo_row),
                        management_.album().photos[std::size_t(photo_row)].name);
    // Refreshing the row in place updates its match-state cell without rebuilding the list or
    // losing the pictures.
    refresh_used_row(*shown_used_);
    show_details(*shown_used_);
}

void TemplateManagerWindow::delete_selected() {
    if (!management_.delete_used(used_row()))
        return;
    frames_->clear();
    // Deleting shifts the rows below it, so shown_used_ is dropped rather than adjusted.
    shown_used_.reset();
    fill_used_list();
    clear_fields();
}

void TemplateManagerWindow::delete_all() {
    if (!management_.delete_all())
        return;
    frames_->clear();
    shown_used_.reset();
    fill_used_list();
    clear_fields();
}

void TemplateManagerWindow::preview_catalogue_template() {
    management_.preview_catalogue_template(catalogue_row(), hooks_.open_preview);
}

void TemplateManagerWindow::preview_used_template() {
    management_.preview_used_template(used_row(), hooks_.open_preview);
}

void TemplateManagerWindow::run_hook(const std::function<void()>& hook) {
    if (!hook)
        return;
    hook();
    // The hook may have added templates or filled slots: show the lists as they now stand.
    if (shown_used_ && *shown_used_ >= int(management_.album().used_templates.size()))
        shown_used_.reset();
    fill_used_list();
    if (shown_used_) {
        show_details(*shown_used_);
        show_slot_photos(*shown_used_);
    } else {
        frames_->clear();
        clear_fields();
    }
}

void TemplateManagerWindow::slide(QWidget* from, QWidget* to, int step_ms) {
    // Only a list with a current item can slide; any other `from` returns at once.
    auto* list = qobject_cast<QTreeWidget*>(from);
    QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item)
        return;
    const QRect row = list->visualItemRect(item);
    auto* ghost = new QLabel(this);
    // The ghost is a picture of the row's cells, taken from the viewport.
    ghost->setPixmap(list->viewport()->grab(row));
    ghost->setStyleSheet(QStringLiteral("border: 1px solid #e85d75; background: #fbe7eb;"));
    const QPoint start = list->viewport()->mapTo(this, row.topLeft());
    // The ghost ends 12 px inside the top-left corner of the target widget.
    const QPoint end = to->mapTo(this, QPoint(12, 12));
    ghost->setGeometry(QRect(start, row.size()));
    set_busy(true); // nothing else may start while the picture moves
    ghost->show();
    ghost->raise();
    for (int k = 1; k <= kSlideSteps; ++k) {
        // Linear integer steps: at k = 20 the ghost is halfway, and at k = 40 it reaches `end`.
        ghost->move(start + (end - start) * k / kSlideSteps);
        pause_drawing(step_ms);
    }
    delete ghost;
    set_busy(false);
}

void TemplateManagerWindow::leave() {
    // The hover picture is a separate window, so it is hidden before the dialog closes.
    hide_hover();
    reject();
}

std::optional<int> TemplateManagerWindow::template_of(const QTreeWidget* list, const QTreeWidgetItem* item) const {
    // indexOfTopLevelItem takes a non-const pointer; a null item gives -1 and so nothing.
    const int row = item ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
    if (row < 0)
        return std::nullopt;
    // Catalogue rows map to their xuhao and used rows to their catalogue number, so both lists
    // look pictures up by the same number.
    if (list == moban_) {
        const auto& rows = management_.catalogue().moban;
        return row < int(rows.size()) ? std::optional<int>(rows[std::size_t(row)].xuhao) : std::nullopt;
    }
    const auto& used = management_.album().used_templates;
    return row < int(used.size()) ? std::optional<int>(used[std::size_t(row)].catalogue_number) : std::nullopt;
}

std::vector<QTreeWidgetItem*> TemplateManagerWindow::items_in_view(const QTreeWidget* list) const {
    std::vector<QTreeWidgetItem*> items;
    // Walks down from the row at the viewport's top-left until a row starts at or below the
    // viewport's bottom, so a partly visible last row is included.
    const int bottom = list->viewport()->height();
    for (QTreeWidgetItem* item = list->itemAt(QPoint(1, 1)); item; item = list->itemBelow(item)) {
        if (list->visualItemRect(item).top() >= bottom)
            break;
        items.push_back(item);
    }
    return items;
}

// Sets the item's picture when the cache has it, or renders it when `may_render`; true when
// the item is done with (shown, or the template has no picture).
bool TemplateManagerWindow::show_picture(QTreeWidgetItem* item, int template_row, bool may_render) {
    // Already settled: nothing more to do.
    if (item->data(kPictureColumn, kPictureShownRole).toBool())
        return true;
    // Not cached and no render allowed this tick: the caller stops and tries again on the next
    // tick.
    if (!pictures_->has_picture(template_row) && !may_render)
        return false;
    // This may render the picture when it is not cached yet.
    const QImage picture = pictures_->picture(template_row);
    if (!picture.isNull())
        item->setIcon(kPictureColumn, QPixmap::fromImage(
                                          picture.scaled(kListPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Set even for a null picture, so a template without a picture is not asked for again.
    item->setData(kPictureColumn, kPictureShownRole, true);
    return true;
}

// One render per tick at most, so the window stays drawn and answers while pictures come in.
void TemplateManagerWindow::show_pictures_in_view() {
    // A hidden window does no work; the Show event restarts the timer.
    if (!pictures_ || !isVisible())
        return;
    bool rendered = false;
    for (QTreeWidget* list : {moban_, used_list_}) {
        for (QTreeWidgetItem* item : items_in_view(list)) {
            const std::optional<int> row = template_of(list, item);
            if (!row)
                continue;
            // `had` tells whether this item cost a render. After the first uncached item,
            // `rendered` is true, so the next uncached item returns false and the rest wait 15 ms
            // for the next tick. Cached pictures are all set in the same tick.
            const bool had = pictures_->has_picture(*row);
            if (!show_picture(item, *row, !rendered)) {
                picture_timer_.start();
                return;
            }
            rendered = rendered || !had;
        }
    }
}

// True only when every visible row that maps to a template has had its picture settled.
bool TemplateManagerWindow::pictures_in_view_shown() const {
    for (const QTreeWidget* list : {moban_, used_list_})
        for (const QTreeWidgetItem* item : items_in_view(list))
            if (template_of(list, item) && !item->data(kPictureColumn, kPictureShownRole).toBool())
                return false;
    return true;
}

void TemplateManagerWindow::show_hover(QTreeWidget* list, QPoint at, QPoint global) {
    const QTreeWidgetItem* item = list->itemAt(at);
    const std::optional<int> row = template_of(list, item);
    // The hover uses the full-size picture from the cache; with no cache or no picture, any hover
    // picture is hidden.
    const QImage picture = row && pictures_ ? pictures_->picture(*row) : QImage();
    if (picture.isNull()) {
        hide_hover();
        return;
    }
    hover_item_ = item;
    hover_->setPixmap(QPixmap::fromImage(picture));
    hover_->adjustSize();
    // Placed 16 px right of and 20 px below the pointer.
    QPoint place = global + QPoint(16, 20);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the picture on the screen horizontally. The max keeps the clamp valid when the
        // picture is wider than the room, and then it starts at the left edge.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - hover_->width())));
        if (place.y() + hover_->height() > room.bottom())
            place.setY(global.y() - hover_->height() - 8);
    }
    hover_->move(place);
    hover_->show();
    hover_->raise();
}

void TemplateManagerWindow::hide_hover() {
    hover_item_ = nullptr;
    hover_->hide();
}

bool TemplateManagerWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the two list viewports are handled here; events for anything else go to the base
    // filter.
    QTreeWidget* list = watched == moban_->viewport() ? moban_ : watched == used_list_->viewport() ? used_list_ : nullptr;
    if (!list)
        return FramedWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        show_hover(list, help->pos(), help->globalPos());
        // Consumed so that Qt shows no tool tip of its own.
        return true;
    }
    case QEvent::MouseMove:
        // Moving onto another row, or off all rows, hides the picture; the next tool-tip event
        // shows the new one.
        if (hover_->isVisible() && list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != hover_item_)
            hide_hover();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        hide_hover();
        break;
    case QEvent::Resize:
    case QEvent::Show:
        // A change in size or visibility can bring new rows into view, so the pictures are
        // scheduled again.
        picture_timer_.start();
        break;
    default:
        break;
    }
    return FramedWindow::eventFilter(watched, event);
}

} // namespace velmora
