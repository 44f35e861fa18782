#pragma once

#include <array>
#include <functional>
#include <optional>
#include <QEventLoop>
#include <QPointer>

#include "core/app_state.h"
#include "core/photo_pages_view.h"
#include "core/system_settings.h"
#include "core/ui.h"
#include "templates/album.h"
#include "templates/large_photo.h"
#include "templates/photo_page.h"
#include "templates/picture_cache.h"
#include "templates/picture_prefetcher.h"
#include "templates/thumbnail_memo.h"
#include "templates/thumbnail_service.h"

namespace velmora {

// Runs `job` inside the worker window titled `title`, which takes no other command meanwhile.
using WorkerWindowRun = std::function<void(const QString& title, const std::function<void()>& job)>;

// The main window's photo pages: the nine places of the current page, the large photo with its
// zoom and drag, and what becomes of them when photos are added or deleted. It keeps
// `fangye_hao`, `hangshu`, `Width_01`/`Height_01`, `Image_kongjian`, the drag fields and
// `fanye_shouci` of the shared state, and shows through the main window's PhotoPagesView.
//
// A place's picture comes from the picture cache, else from the photo's thumbnail memo at once
// (a small JPEG, well under a millisecond), else it is made on a worker thread
// (PicturePrefetcher): those of the page asked for first, then of the pages before and after
// it, so paging on finds them ready. A page whose pictures are all there shows at once;
// otherwise the worker window waits for them. The large photo is made on the interface thread
// when it is shown, always from the file.
//
// The preview guard is the caller's: the commands below run whenever called. Interface thread
// only; everything borrowed must outlive this object.
class PhotoPages {
public:
    struct Services {
        const Album& album;
        AppState& state;
        const SystemSettings& settings;
        Ui& ui;
        PhotoPagesView& view;
        const ThumbnailService& thumbnails;    // the large photo
        WorkerWindowRun run_in_worker_window;  // unset: the job runs as it is
        const ThumbnailMemo* memo = nullptr;   // unset: every place picture is decoded
    };

    // `place_pictures` makes the picture of a place (see place_picture); unset: from the memo
    // or the thumbnail service. `workers` threads make them.
    explicit PhotoPages(Services services, PicturePrefetcher::Render place_pictures = {}, int workers = 2);

    // The picture of one place: the photo at `job.size` (small_thumbnail) on a white canvas 6
    // pixels larger.
    static QImage place_picture(const ThumbnailMemo* memo, const ThumbnailService& thumbnails, const PictureJob& job);

    // "第一页", "上一页" (left arrow), "下一页" (right arrow), "末一页": the page, or the refusal.
    void step(PageStep step);
    // Shows the current page. With `wait`, the worker window "加载照片" shows until every
    // picture of the page is there (only when one is missing); without, pictures come as made.
    enum class Wait { InWorkerWindow, No };
    void load_page(Wait wait);

    // Click on place 1..9: its photo large at the whole preview area.
    void click_place(int place);
    // The pointer is over place 1..9.
    void hover_place(int place) { services_.state.Image_kongjian = place; }
    // "查看照片": the click of the place last under the pointer.
    void view_hovered_photo();
    // "预览效果" of the thumbnail menu: how to preview instead.
    void tell_how_to_preview() const;
    // The photo row place 1..9 shows now; nothing for an empty place.
    std::optional<int> photo_in_place(int place) const;

    // Photo `row` large at the whole preview area, as a click shows it (the thumbnail list,
    // the photo-files window).
    void show_row(int row);
    // The right button on the thumbnail list: `row` becomes the photo shown large, at the
    // click's size, while the area shows the idle picture until the next click.
    void select_row(int row);

    // "放大", "缩小", "默认".
    void zoom(ZoomStep step);
    void zoom_default();

    // The left button pressed on the large photo at `grabbed` (its own pixels), the pointer
    // moved to `pointer` (preview-area pixels), the button released.
    void press_large_photo(QPoint grabbed);
    void drag_large_photo(QPoint pointer);
    void release_large_photo();

    // The size mode changed: pictures still being made are dropped and the large-photo area
    // shows the idle picture; the page and `hangshu` stay.
    void window_mode_changed();
    // Photos were added: page 0 is shown (in the worker window) and no photo is large.
    void photos_added();
    // Photo row `row` was deleted: the selection follows its photos (selection_after_deletion)
    // and the page shows what it holds now.
    void photo_deleted(int row);
    // Every photo was deleted: empty places, page 0, no large photo.
    void all_deleted();
    // Drops every picture still being made for the places.
    void cancel_loading();

    // How many pictures of the page shown are still being made.
    int pictures_missing() const;
    const PicturePrefetcher& prefetcher() const { return prefetcher_; }

private:
    struct Place {
        QString key;   // of its picture; empty for an empty place
        bool shown = false;
    };
    int photo_count() const { return int(services_.album.photos.size()); }
    bool refused_without_photos() const;
    // The photo shown large, for the zoom commands; nothing (after saying why) without photos
    // or without a photo shown large.
    std::optional<int> zoomed_row() const;
    PictureJob place_job(int row) const;
    // The place picture of `job` from the cache, else from the memo (then cached); null when
    // it must be made.
    QPixmap ready_picture(const PictureJob& job);
    std::vector<PictureJob> jobs_around(int page);
    void place_arrived(const QString& key, const QImage& picture);
    void wait_for_places();
    void show_large(int row, QSize wanted);
    void clear_places();
    LandscapeDisplay landscape_display() const;

    Services services_;
    PictureCache cache_;
    PicturePrefetcher prefetcher_;
    std::array<Place, kPhotosPerPage> places_;
    QPointer<QEventLoop> waiting_;
};

} // namespace velmora
