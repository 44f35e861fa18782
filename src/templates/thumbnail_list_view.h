#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <QListView>
#include <QMenu>

#include "core/ui.h"
#include "templates/photo_pages.h"
#include "templates/thumbnail_list_model.h"

namespace velmora {

// The thumbnail list of the main window's large modes ("TMainForm"): large icons in cells of
// 125 x 80, spaced 145 x 120, with the menu "预览效果", "删除照片", "全部删除" on the right
// button. It shows a ThumbnailListModel, tells it which rows are in view whenever that
// changes, and reports the person's clicks and menu choices; it decides nothing itself.
class ThumbnailListView : public QListView {
    Q_OBJECT
public:
    explicit ThumbnailListView(QWidget* parent = nullptr);

    // The model shown; borrowed, and it must outlive the view or be unset first.
    void set_list(ThumbnailListModel* model);
    ThumbnailListModel* list() const { return model_; }

    // Lists every photo anew from the top; the worker window "加载照片" shows while the
    // pictures of the first screen are made (only when one is missing).
    void load(const WorkerWindowRun& run_in_worker_window, Ui& ui);
    // Rows from the first to the last at least partly in view; first > last when none.
    std::pair<int, int> visible_rows() const;
    std::optional<int> selected_row() const;
    void select_row(int row);
    QMenu* menu() const { return menu_; }

signals:
    void photo_clicked(int row);
    void photo_double_clicked(int row);
    // The right button was pressed, with the item selected then (if any); the menu follows.
    void right_pressed(std::optional<int> selected);
    void preview_requested();
    void delete_requested();
    void delete_all_requested();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tell_visible_rows();
    void open_menu(QPoint at);

    ThumbnailListModel* model_ = nullptr;
    QMenu* menu_;
    std::pair<int, int> told_{0, -1};
};

} // namespace velmora
