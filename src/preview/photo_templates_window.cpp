/*
 * Provides a modal window that lists the slots holding one photo and previews the template of the
 * chosen slot. open() fills rows_ and the list in the same order, so a list index selects an entry
 * of rows_. confirm() either previews the chosen row, or, when the template has unfilled slots,
 * closes the window and hands off to template management through the hook. With auto start, a
 * one-shot timer fires once exec() runs its loop, picks the first row and confirms it. preview()
 * deletes the preview workspace after every attempt, whether it succeeded or threw.
 */
#include "preview/photo_templates_window.h"

#include <QHeaderView>

#include "core/data_error.h"
#include "core/file_utils.h"

namespace velmora {

PhotoTemplatesWindow::PhotoTemplatesWindow(const DataRoot& root, const Album& album, const TemplateCatalogue& catalogue,
                                           Ui& ui, QString movie_extension, const WindowSkin& skin,
                                           PhotoTemplatesHooks hooks, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm20"), QStringLiteral("预览此张照片所使用的模板效果"), QSize(800, 380), skin, parent),
      root_(root), album_(album), catalogue_(catalogue), ui_(ui), extension_(std::move(movie_extension)),
      hooks_(std::move(hooks)), caption_(new QLabel(this)), list_(new QTreeWidget(this)) {
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setGeometry(20, 50, 760, 22);
    list_->setObjectName(QStringLiteral("templates"));
    list_->setGeometry(20, 78, 760, 230);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(PhotoTemplateRow::captions());
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &PhotoTemplatesWindow::confirm);
    QPushButton* ok = add_button(QStringLiteral("确定"), QRect(800 - 20 - 2 * 96 - 10, 322, 96, 32));
    QPushButton* no = add_button(QStringLiteral("取消"), QRect(800 - 20 - 96, 322, 96, 32));
    connect(ok, &QPushButton::clicked, this, &PhotoTemplatesWindow::confirm);
    connect(no, &QPushButton::clicked, this, &PhotoTemplatesWindow::cancel);
    // The timer is single-shot with a 1 ms interval, so auto_start runs only after exec() has
    // shown the window and started its event loop.
    auto_timer_.setSingleShot(true);
    auto_timer_.setInterval(1);
    connect(&auto_timer_, &QTimer::timeout, this, &PhotoTemplatesWindow::auto_start);
}

void PhotoTemplatesWindow::open(int photo_row, bool auto_start) {
    rows_ = templates_of_photo(album_, photo_row);
    caption_->setText(photo_templates_caption(int(rows_.size())));
    list_->clear();
    for (const PhotoTemplateRow& row : rows_)
        list_->addTopLevelItem(new QTreeWidgetItem({QString::number(row.number), row.photo_name, row.template_name,
                                                    row.photo_location, QString::number(row.slot_row)}));
    // The timer is started before exec(), which blocks until the window is accepted or rejected.
    if (auto_start)
        auto_timer_.start();
    exec();
    // This stops a timer that had not fired yet, so it cannot fire during a later open.
    auto_timer_.stop();
}

void PhotoTemplatesWindow::auto_start() {
    // Making the first item current also selects it, which confirm() needs. On an empty list,
    // confirm() shows the no-selection message instead.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    confirm();
    // confirm() may already have closed the window on the unfilled-slots path. Otherwise the
    // window closes once the preview or the message has returned.
    if (isVisible())
        accept();
}

void PhotoTemplatesWindow::confirm() {
    // The highlighted row is the choice: focus alone gives the list a current row that the
    // person never picked.
    const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
    const int index = chosen.isEmpty() ? -1 : list_->indexOfTopLevelItem(chosen.front());
    // An index must also lie within rows_, since the list and rows_ are filled together in open().
    if (index < 0 || index >= int(rows_.size())) {
        ui_.show_message(QStringLiteral("没有选中模板文件！"));
        return;
    }
    const PhotoTemplateRow row = rows_[std::size_t(index)];
    // If the person declines, the window stays open. If they accept, it closes before the hook
    // runs, so template management opens after it.
    if (unfilled_slots(album_, row.used_row) > 0) {
        if (!ui_.confirm(QStringLiteral("补全照片文件"), fill_photos_question()))
            return;
        accept();
        if (hooks_.open_template_management)
            hooks_.open_template_management();
        return;
    }
    preview(row);
}

void PhotoTemplatesWindow::preview(const PhotoTemplateRow& row) {
    try {
        const TemplatePreviewRequest request = photo_template_request(root_, album_, catalogue_, row, extension_);
        if (hooks_.open_preview)
            hooks_.open_preview(request);
    } catch (const DataError& error) {
        ui_.show_message(QStringLiteral("模板无法预览：%1").arg(error.message()));
    }
    // The workspace is deleted even after a DataError, because the hook returns only once the
    // preview has closed.
    delete_tree(root_.preview_workspace());
}

} // namespace velmora
