/*
 * Builds and drives the window both effect kinds share: a preview panel on the left with a thin
 * progress bar under it and the view of placed effects below, and a column of controls on the
 * right. The add_ helpers lay that column out from the top down, each advancing column_top_, so a
 * subclass's order of build_ calls fixes the order the controls read in. start_preview asks the
 * subclass whether a preview may start, stops any running one, locks controls and hands a run to
 * the panel. The panel's frame_shown signal then feeds the clock and bar, while stop_preview,
 * preview_finished and done all stop, reset and unlock.
 */
#include "effects/effect_list_window.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "core/clock.h"
#include "effects/effect_adding.h"
#include "effects/effect_window_style.h"

namespace velmora {
namespace {

// Layout in window pixels: the control column starts at x 872 and ends 20 pixels short of the
// right edge, so kColumnWidth is 1180 - 872 - 20 = 288.
constexpr int kPanelLeft = 20;
constexpr int kPanelTop = 52;
constexpr int kColumnLeft = 872;
constexpr int kColumnWidth = EffectListWindow::kWidth - kColumnLeft - 20;
constexpr int kGap = 8;
constexpr int kSelectorHeight = 30;
constexpr int kButtonHeight = 34;
constexpr int kBottomMargin = 24;

} // namespace

EffectListWindow::EffectListWindow(const QString& form_name, const QString& caption, EffectKind kind,
                                   QImage background, const WindowSkin& skin, EffectPreviewView::Clock clock,
                                   QWidget* parent)
    : FramedWindow(form_name, caption, QSize(kWidth, kHeight), skin, parent), kind_(kind),
      panel_(new EffectPreviewView(std::move(background), this, std::move(clock))), column_top_(kPanelTop),
      progress_(new QProgressBar(this)), view_(new QTreeWidget(this)) {
    setStyleSheet(effect_window_style());
    panel_->move(kPanelLeft, kPanelTop);
    progress_->setObjectName(QStringLiteral("progress"));
    // The bar sits 2 pixels below the preview canvas, as wide as the canvas and 4 pixels high.
    progress_->setGeometry(kPanelLeft, kPanelTop + kEffectCanvasHeight + 2, kEffectCanvasWidth, 4);
    progress_->setTextVisible(false);
    view_->setObjectName(QStringLiteral("effect_view"));
    view_->setHeaderLabels(EffectViewRow::captions());
    view_->setRootIsDecorated(false);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->header()->setStretchLastSection(false);
    // Column 3 takes whatever width the fixed columns leave; its entry below is 0, so the loop
    // gives fixed widths to the other four only.
    view_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    const int widths[] = {60, 80, 100, 0, 110};
    for (int column = 0; column < 5; ++column)
        if (widths[column] > 0)
            view_->setColumnWidth(column, widths[column]);
    // Each shown frame reports its clock text and how far it has got; clamping the range to at
    // least 1 keeps a run whose maximum is 0 on a fixed bar.
    connect(panel_, &EffectPreviewView::frame_shown, this, [this](const QString& clock, int done, int maximum) {
        clock_->setText(clock);
        progress_->setRange(0, std::max(1, maximum));
        progress_->setValue(done);
    });
    connect(panel_, &EffectPreviewView::finished, this, &EffectListWindow::preview_finished);
}

// A section label takes 20 pixels plus a 4-pixel gap, so the next control starts 24 pixels lower.
QLabel* EffectListWindow::add_section(const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(kColumnLeft, column_top_, kColumnWidth, 20);
    label->setStyleSheet(QStringLiteral("color: #4a5063; font-weight: 600;"));
    column_top_ += 24;
    return label;
}

QComboBox* EffectListWindow::add_selector(const QString& object_name) {
    auto* selector = new QComboBox(this);
    selector->setObjectName(object_name);
    selector->setGeometry(kColumnLeft, column_top_, kColumnWidth, kSelectorHeight);
    selector->setMaxVisibleItems(14);
    // A selector line advances the column by 30 + 12 = 42 pixels.
    column_top_ += kSelectorHeight + 12;
    return selector;
}

std::pair<QPushButton*, QPushButton*> EffectListWindow::add_button_pair(const QString& left, const QString& right) {
    // With the 288-pixel column and an 8-pixel gap, each button is (288 - 8) / 2 = 140 pixels
    // wide. An empty `right` leaves the right half blank and returns nullptr in its place, but the
    // line still advances.
    const int width = (kColumnWidth - kGap) / 2;
    QPushButton* a = add_button(left, QRect(kColumnLeft, column_top_, width, kButtonHeight));
    QPushButton* b = right.isEmpty() ? nullptr
                                     : add_button(right, QRect(kColumnLeft + width + kGap, column_top_, width, kButtonHeight));
    column_top_ += kButtonHeight + kGap;
    return {a, b};
}

void EffectListWindow::build_time_and_effect_selectors() {
    add_section(QStringLiteral("显示时间"));
    // Three selectors share one line at (288 - 16) / 3 = 90 pixels each; the lambda places them
    // without moving column_top_, which advances once after all three.
    const int width = (kColumnWidth - 2 * kGap) / 3;
    const auto time_selector = [&](const char* name, int column) {
        auto* selector = new QComboBox(this);
        selector->setObjectName(QLatin1String(name));
        selector->setGeometry(kColumnLeft + column * (width + kGap), column_top_, width, kSelectorHeight);
        selector->setMaxVisibleItems(14);
        return selector;
    };
    hours_ = time_selector("hours", 0);
    minutes_ = time_selector("minutes", 1);
    seconds_ = time_selector("seconds", 2);
    column_top_ += kSelectorHeight + 12;
    add_section(effect_kind_word(kind_));
    effects_ = add_selector(QStringLiteral("effects"));
    QPushButton* add = add_button(QStringLiteral("添加特效"), QRect(kColumnLeft, column_top_, kColumnWidth, 36));
    add->setProperty("accent", true);
    connect(add, &QPushButton::clicked, this, [this] { add_effect(); });
    // list_buttons_ gathers the commands that change the list, so locked_controls can disable them
    // while a preview runs.
    list_buttons_ << add;
    column_top_ += 36 + 16;
}

void EffectListWindow::build_list_commands() {
    add_section(QStringLiteral("特效管理"));
    const auto [remove, remove_all] = add_button_pair(QStringLiteral("删除特效"), QStringLiteral("全部删除"));
    const auto [selective, automatic] = add_button_pair(QStringLiteral("选择删除特效"), QStringLiteral("自动添加组合特效"));
    connect(remove, &QPushButton::clicked, this, [this] { delete_effect(); });
    connect(remove_all, &QPushButton::clicked, this, [this] { delete_all_effects(); });
    connect(selective, &QPushButton::clicked, this, [this] { delete_selectively(); });
    connect(automatic, &QPushButton::clicked, this, [this] { place_automatically(); });
    list_buttons_ << remove << remove_all << selective << automatic;
    add_space(8);
}

void EffectListWindow::build_preview_commands() {
    add_section(QStringLiteral("特效预览"));
    // single_ and all_ are kept as members so lock_controls can reach them.
    std::tie(single_, all_) = add_button_pair(QStringLiteral("单个预览"), QStringLiteral("全部预览"));
    connect(single_, &QPushButton::clicked, this, [this] { start_preview(EffectPreviewMode::Single); });
    connect(all_, &QPushButton::clicked, this, [this] { start_preview(EffectPreviewMode::All); });
    const int width = (kColumnWidth - kGap) / 2;
    QPushButton* stop = add_button(QStringLiteral("停止预览"), QRect(kColumnLeft, column_top_, width, kButtonHeight));
    connect(stop, &QPushButton::clicked, this, &EffectListWindow::stop_preview);
    // The clock stands right of the stop button on the same line. It is read-only and takes no
    // focus, so only frame_shown and reset_preview_controls change its text.
    clock_ = new QLineEdit(QStringLiteral("00:00:00"), this);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setReadOnly(true);
    clock_->setFocusPolicy(Qt::NoFocus);
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setToolTip(QStringLiteral("预览时间"));
    clock_->setStyleSheet(QStringLiteral("QLineEdit { background: #2a2f3d; color: #f5f7fa; border: none; border-radius: 6px;"
                                         " font-family: 'Noto Sans Mono', monospace; font-size: 15px; }"));
    clock_->setGeometry(kColumnLeft + width + kGap, column_top_, width, kButtonHeight);
    column_top_ += kButtonHeight + kGap;
}

QPushButton* EffectListWindow::build_back_button(const QString& caption, const QString& beside) {
    // The back line is pinned to the window foot at y 780 - 24 - 36 = 720 rather than following
    // column_top_. With `beside`, the line splits into two 140-pixel halves: the extra button on
    // the left, back on the right. Back rejects the dialog, which goes through done.
    const QRect line(kColumnLeft, kHeight - kBottomMargin - 36, kColumnWidth, 36);
    QPushButton* other = nullptr;
    QRect back_place = line;
    if (!beside.isEmpty()) {
        const int width = (kColumnWidth - kGap) / 2;
        other = add_button(beside, QRect(line.left(), line.top(), width, line.height()));
        back_place = QRect(line.left() + width + kGap, line.top(), width, line.height());
    }
    QPushButton* back = add_button(caption, back_place);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    return other;
}

void EffectListWindow::place_view(int top) {
    // The view runs from `top` down to the bottom margin and is as wide as the preview canvas.
    view_->setGeometry(kPanelLeft, top, kEffectCanvasWidth, kHeight - kBottomMargin - top);
}

void EffectListWindow::fill_time_selectors() {
    const std::pair<QComboBox*, const char*> selectors[] = {{hours_, "  时"}, {minutes_, "  分"}, {seconds_, "  秒"}};
    for (const auto& [selector, unit] : selectors) {
        // Blocking signals while refilling keeps the clear and add steps from firing index-change
        // handlers; index -1 leaves each selector blank.
        const QSignalBlocker quiet(selector);
        selector->clear();
        selector->addItems(start_time_selector(QString::fromUtf8(unit)));
        selector->setCurrentIndex(-1);
    }
}

void EffectListWindow::fill_effects(const QStringList& names) {
    const QSignalBlocker quiet(effects_);
    effects_->clear();
    effects_->addItems(names);
    effects_->setCurrentIndex(-1);
    // With no names, the method returns before touching the time selectors, leaving them as they
    // were. Otherwise only effects_ is blocked here, so the three time selectors emit their index
    // changes.
    if (names.isEmpty())
        return;
    for (QComboBox* selector : {hours_, minutes_, seconds_, effects_})
        selector->setCurrentIndex(0);
}

// currentText is empty for a selector with no selection, so an unset time comes back as empty
// strings.
StartTimeChoice EffectListWindow::start_time() const {
    return {hours_->currentText(), minutes_->currentText(), seconds_->currentText()};
}

std::optional<int> EffectListWindow::effect_position() const {
    if (effects_->currentIndex() < 0)
        return std::nullopt;
    return effects_->currentIndex();
}

void EffectListWindow::refresh_view() {
    // Rebuilds every row from view_rows and ends with no current or selected item, so selected_row
    // returns nullopt until a row is chosen again.
    view_->clear();
    QList<QTreeWidgetItem*> items;
    for (const EffectViewRow& row : view_rows())
        items.append(new QTreeWidgetItem(row.cells()));
    view_->addTopLevelItems(items);
    view_->setCurrentItem(nullptr);
    view_->clearSelection();
}

std::optional<int> EffectListWindow::selected_row() const {
    const QList<QTreeWidgetItem*> selected = view_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Single selection allows at most one item; its top-level index is the list row.
    return view_->indexOfTopLevelItem(selected.front());
}

void EffectListWindow::select_row(int row) {
    view_->clearSelection();
    // topLevelItem gives null for an out-of-range row, which leaves nothing selected.
    if (QTreeWidgetItem* item = view_->topLevelItem(row)) {
        view_->setCurrentItem(item);
        item->setSelected(true);
    }
}

void EffectListWindow::reset_preview_controls() {
    progress_->setRange(0, 1);   // "0 of 0": an empty bar (a range of 0 .. 0 would show a busy bar)
    progress_->setValue(0);
    clock_->setText(QStringLiteral("00:00:00"));
}

QList<QWidget*> EffectListWindow::locked_controls() const {
    // The stop button is not in this set, so a running preview can still be stopped.
    QList<QWidget*> controls{single_, all_, hours_, minutes_, seconds_, effects_, view_};
    for (QPushButton* button : list_buttons_)
        controls << button;
    return controls + kind_controls();
}

void EffectListWindow::lock_controls(bool locked) {
    for (QWidget* control : locked_controls())
        control->setEnabled(!locked);
}

void EffectListWindow::start_preview(EffectPreviewMode mode) {
    const std::optional<int> selected = selected_row();
    // The veto comes before stop_preview, so a refused start leaves any running preview playing.
    // Single mode reads *selected unchecked, relying on may_preview having refused it when no row
    // is selected. All mode plays rows 0 .. row_count() - 1.
    if (!may_preview(mode, selected))
        return;
    stop_preview();
    mode_ = mode;
    std::vector<int> rows;
    if (mode == EffectPreviewMode::Single)
        rows.push_back(*selected);
    else
        for (int row = 0; row < row_count(); ++row)
            rows.push_back(row);
    // The bar's range is taken from the run before the panel takes ownership of it.
    preview_starting();
    lock_controls(true);
    std::unique_ptr<EffectPreviewRun> run = make_preview(rows);
    progress_->setRange(0, std::max(1, run->progress_maximum()));
    progress_->setValue(0);
    panel_->start(std::move(run));
}

void EffectListWindow::stop_preview() {
    // Order: the panel stops first, then the list rows go back to their idle states, the bar and
    // clock reset and the controls unlock. It also runs when nothing is playing, since every start
    // and every close calls it.
    panel_->stop();
    reset_list_states();
    reset_preview_controls();
    lock_controls(false);
}

// A preview that played all its effects ends as "停止预览" ends it, and lets go of the row.
void EffectListWindow::preview_finished() {
    stop_preview();
    view_->clearSelection();
    view_->setCurrentItem(nullptr);
}

void EffectListWindow::done(int result) {
    // accept, reject and Esc all end in done, so closing the window always stops the preview
    // first.
    stop_preview();
    FramedWindow::done(result);
}

} // namespace velmora
