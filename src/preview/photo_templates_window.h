#pragma once

#include <functional>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "core/framed_window.h"
#include "core/ui.h"
#include "preview/photo_templates.h"

namespace velmora {

// What the photo-template window starts elsewhere; unset hooks do nothing.
struct PhotoTemplatesHooks {
    // Shows the template preview for `request` and returns when it closed.
    std::function<void(const TemplatePreviewRequest& request)> open_preview;
    // Asks the main window to open template management once this window closed.
    std::function<void()> open_template_management;
};

// "预览此张照片所使用的模板效果" (TForm20): the used templates that hold one photo; "确定"
// previews the chosen one, or, when it still lacks photos, offers to fill them in template
// management ("补全照片文件"). Opened with its automatic start, it previews the first row by
// itself and closes once that preview returns.
class PhotoTemplatesWindow : public FramedWindow {
    Q_OBJECT
public:
    PhotoTemplatesWindow(const DataRoot& root, const Album& album, const TemplateCatalogue& catalogue, Ui& ui,
                         QString movie_extension, const WindowSkin& skin, PhotoTemplatesHooks hooks,
                         QWidget* parent = nullptr);

    // Lists the templates of photo `photo_row` and shows the window modally.
    void open(int photo_row, bool auto_start);
    // "确定" and "取消", as their buttons run them.
    void confirm();
    void cancel() { reject(); }

    QTreeWidget* list() const { return list_; }
    QString caption_text() const { return caption_->text(); }

private:
    void auto_start();
    void preview(const PhotoTemplateRow& row);

    const DataRoot& root_;
    const Album& album_;
    const TemplateCatalogue& catalogue_;
    Ui& ui_;
    QString extension_;
    PhotoTemplatesHooks hooks_;
    QLabel* caption_;
    QTreeWidget* list_;
    std::vector<PhotoTemplateRow> rows_;
    QTimer auto_timer_;
};

} // namespace velmora
