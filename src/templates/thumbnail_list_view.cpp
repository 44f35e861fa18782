/*
 * Shows the album's photos as fixed-size icon cells and keeps the ThumbnailListModel told which
 * rows are on screen, so it can make their pictures first. After any layout, scroll or resize, it
 * works out the rows in view and passes the range to the model, unless it is the same range as
 * last time. `told_` holds that last range; a new model or a model reset empties it, so the next
 * layout tells again. load() lays the list out at once and waits for the first screen only when a
 * picture is missing. Clicks and menu choices leave as signals.
 */
#include "templates/thumbnail_list_view.h"

#include <QScrollBar>

namespace velmora {

ThumbnailListView::ThumbnailListView(QWidget* parent) : QListView(parent), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("TMainForm"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setIconSize(ThumbnailListModel::kCell);
    setGridSize(ThumbnailListModel::kSpacing);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One wheel or arrow step moves a quarter of a row: 120 / 4 = 30 pixels.
    verticalScrollBar()->setSingleStep(ThumbnailListModel::kSpacing.height() / 4);
    setTextElideMode(Qt::ElideMiddle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setToolTip(QStringLiteral("单机鼠标右键弹出操作菜单"));
    menu_->setObjectName(QStringLiteral("thumbnail_list_menu"));
    connect(menu_->addAction(QStringLiteral("预览效果")), &QAction::triggered, this, &ThumbnailListView::preview_requested);
    connect(menu_->addAction(QStringLiteral("删除照片")), &QAction::triggered, this, &ThumbnailListView::delete_requested);
    connect(menu_->addAction(QStringLiteral("全部删除")), &QAction::triggered, this,
            &ThumbnailListView::delete_all_requested);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& at) { emit photo_clicked(at.row()); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& at) { emit photo_double_clicked(at.row()); });
    connect(this, &QWidget::customContextMenuRequested, this, &ThumbnailListView::open_menu);
}

void ThumbnailListView::set_list(ThumbnailListModel* model) {
    model_ = model;
    setModel(model);
    // Emptied so the first range told to the new model is never skipped as equal to one told to
    // the old model.
    told_ = {0, -1};
    // A new list: the rows in view are told again once it is laid out.
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, [this] { told_ = {0, -1}; });
}

void ThumbnailListView::load(const WorkerWindowRun& run_in_worker_window, Ui& ui) {
    if (!model_)
        return;
    model_->reload();
    scrollToTop();
    // Lays the new rows out now, so visualRect and visible_rows see them rather than a layout
    // still to come.
    doItemsLayout();
    const auto [first, last] = visible_rows();
    // Recorded first, so the geometry events that follow do not send the same range again.
    told_ = {first, last};
    model_->show_rows(first, last);
    if (model_->rows_ready(first, last))
        return;
    // `first` and `last` are copied into the lambda; `ui` is held by reference, so it must outlive
    // the wait.
    const auto wait = [this, first = first, last = last, &ui] { model_->wait_for_rows(first, last, ui); };
    if (run_in_worker_window)
        run_in_worker_window(QStringLiteral("加载照片"), wait);
    else
        wait();
}

std::pair<int, int> ThumbnailListView::visible_rows() const {
    const int rows = model_ ? model_->rowCount() : 0;
    // A hidden or empty view reports first > last.
    if (rows == 0 || !isVisible())
        return {0, -1};
    const QRect area = viewport()->rect();
    // Rows run in reading order, so their cells' tops never decrease: two binary searches.
    const auto first_where = [&](auto holds) {
        // Finds the smallest row whose cell satisfies `holds`, or `rows` when none does.
        int low = 0, high = rows;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (holds(visualRect(model_->index(middle))))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    const int first = first_where([&](const QRect& cell) { return cell.bottom() >= area.top(); });
    // The first row lying wholly below the viewport. With 10 rows and the 7th the first below,
    // `after` is 6 and rows up to 5 are returned; when `first` equals `after`, first > last.
    const int after = first_where([&](const QRect& cell) { return cell.top() > area.bottom(); });
    return {first, after - 1};
}

std::optional<int> ThumbnailListView::selected_row() const {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first().row();
}

void ThumbnailListView::select_row(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    setCurrentIndex(model_->index(row));
    scrollTo(model_->index(row));
}

void ThumbnailListView::tell_visible_rows() {
    if (!model_)
        return;
    const std::pair<int, int> rows = visible_rows();
    // An empty range leaves `told_` as it was.
    if (rows == told_ || rows.first > rows.second)
        return;
    told_ = rows;
    model_->show_rows(rows.first, rows.second);
}

void ThumbnailListView::updateGeometries() {
    // Each hook runs the base class first, so the geometry is current before rows are measured.
    QListView::updateGeometries();
    tell_visible_rows();
}

void ThumbnailListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    tell_visible_rows();
}

void ThumbnailListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    tell_visible_rows();
}

void ThumbnailListView::open_menu(QPoint at) {
    // Emitted before the popup, so slots connected directly run before the menu opens.
    emit right_pressed(selected_row());
    menu_->popup(viewport()->mapToGlobal(at));
}

} // namespace velmora
