/*
 * Drives the main window's photo pages. load_page fills the nine places from the picture cache or
 * the thumbnail memo and asks the prefetcher for the rest, for this page and its neighbours. Each
 * picture_ready comes back through place_arrived, which caches the picture, fills the waiting
 * place and ends the nested wait once the page is complete. The large photo, zoom and drag work
 * only on shared state fields and the view. Deletions and size-mode changes cancel outstanding
 * work first.
 */
#include "templates/photo_pages.h"

#include <QPainter>

#include "core/main_window_layout.h"

namespace velmora {
namespace {

constexpr qsizetype kPlaceCacheBytes = 24 * 1024 * 1024; // some 600 place pictures
constexpr QSize kPreview = MainWindowLayout::kPreviewArea;
constexpr QSize kPlace = MainWindowLayout::kThumbnailPlace;

// Size is part of the key, so one file at two place sizes gets two cache entries. The same key
// names both the prefetcher job and its result.
QString picture_key(const QString& path, QSize size) {
    return QStringLiteral("%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
}

} // namespace

// The default render captures services_.memo by value. This works only because services_ is
// declared before prefetcher_ and so is initialised first.
PhotoPages::PhotoPages(Services services, PicturePrefetcher::Render place_pictures, int workers)
    : services_(std::move(services)), cache_(kPlaceCacheBytes),
      prefetcher_(place_pictures ? std::move(place_pictures)
                                 : PicturePrefetcher::Render([memo = services_.memo](const PictureJob& job) {
                                       return place_picture(memo, ThumbnailService{}, job);
                                   }),
                  workers) {
    // With the prefetcher as context object, the connection ends with it, and a signal sent from a
    // worker thread is queued to the prefetcher's thread.
    QObject::connect(&prefetcher_, &PicturePrefetcher::picture_ready, &prefetcher_,
                     [this](const QString& key, const QImage& picture) { place_arrived(key, picture); });
}

namespace {

QImage on_place_canvas(const QImage& photo, QSize size) {
    // A 3-pixel white border on each side: a 119 x 74 picture lands on a 125 x 80 canvas with its
    // corner at (3, 3).
    QImage canvas(size + QSize(6, 6), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(3, 3, photo);
    return canvas;
}

} // namespace

QImage PhotoPages::place_picture(const ThumbnailMemo* memo, const ThumbnailService& thumbnails, const PictureJob& job) {
    return on_place_canvas(small_thumbnail(memo, thumbnails, job.path, job.size), job.size);
}

QPixmap PhotoPages::ready_picture(const PictureJob& job) {
    // A cache hit is returned at once. A miss with no memo returns the null pixmap, meaning the
    // picture must be made.
    if (QPixmap cached = cache_.find(job.key); !cached.isNull() || !services_.memo)
        return cached;
    const std::optional<QImage> remembered = services_.memo->picture(job.path, job.size);
    if (!remembered)
        return {};
    // A memo picture gets the same canvas as a prefetched one and is cached, so the next lookup
    // skips the memo.
    const QPixmap picture = QPixmap::fromImage(on_place_canvas(*remembered, job.size));
    cache_.insert(job.key, picture);
    return picture;
}

bool PhotoPages::refused_without_photos() const {
    if (photo_count() > 0)
        return false;
    services_.ui.show_message(QStringLiteral("没有添加照片文件！"));
    return true;
}

LandscapeDisplay PhotoPages::landscape_display() const {
    return services_.settings.landscape_display_full_screen() ? LandscapeDisplay::FullWidth : LandscapeDisplay::Fitted;
}

void PhotoPages::step(PageStep step) {
    const PageMove move = move_page(step, services_.state.fangye_hao, photo_count());
    if (!move.page) {
        services_.ui.show_message(move.refusal);
        return;
    }
    services_.state.fangye_hao = *move.page;
    load_page(Wait::InWorkerWindow);
}

PictureJob PhotoPages::place_job(int row) const {
    const PhotoEntry& photo = services_.album.photos[std::size_t(row)];
    const QSize size = place_picture_size(photo, kPlace);
    return {picture_key(photo.location, size), photo.location, size};
}

// The missing pictures of `page` first, then those of the next and the previous page.
std::vector<PictureJob> PhotoPages::jobs_around(int page) {
    std::vector<PictureJob> jobs;
    // Page -1 and a page past the last give no rows through place_row, so the neighbour pages need
    // no bounds check.
    for (int p : {page, page + 1, page - 1}) {
        for (int place = 1; place <= kPhotosPerPage; ++place) {
            const std::optional<int> row = place_row(p, place, photo_count());
            if (!row)
                continue;
            PictureJob job = place_job(*row);
            if (!cache_.contains(job.key))
                jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

void PhotoPages::clear_places() {
    for (int place = 1; place <= kPhotosPerPage; ++place) {
        places_[std::size_t(place - 1)] = {};
        services_.view.show_place(place, {}, {}, {});
    }
}

void PhotoPages::load_page(Wait wait) {
    // Clearing first leaves the places of a short last page empty and resets every shown flag.
    clear_places();
    const int page = services_.state.fangye_hao;
    for (int place = 1; place <= kPhotosPerPage; ++place) {
        const std::optional<int> row = place_row(page, place, photo_count());
        if (!row)
            continue;
        const PhotoEntry& photo = services_.album.photos[std::size_t(*row)];
        Place& shown = places_[std::size_t(place - 1)];
        const PictureJob job = place_job(*row);
        shown.key = job.key;
        const QPixmap picture = ready_picture(job);
        shown.shown = !picture.isNull();
        services_.view.show_place(place, picture, photo.name, place_tool_tip(*row, photo));
    }
    // Asked for even without waiting, so pages loaded with Wait::No still fill in as pictures
    // arrive.
    prefetcher_.want(jobs_around(page));
    if (wait == Wait::InWorkerWindow && pictures_missing() > 0) {
        if (services_.run_in_worker_window)
            services_.run_in_worker_window(QStringLiteral("加载照片"), [this] { wait_for_places(); });
        else
            wait_for_places();
    }
    // One load of the first page is enough here; the field still tells that it happened.
    services_.state.fanye_shouci = FirstPageLoad::Done;
}

int PhotoPages::pictures_missing() const {
    int missing = 0;
    for (const Place& place : places_)
        missing += !place.key.isEmpty() && !place.shown ? 1 : 0;
    return missing;
}

void PhotoPages::wait_for_places() {
    int on_page = 0;
    for (const Place& place : places_)
        on_page += place.key.isEmpty() ? 0 : 1;
    // Progress counts places with pictures out of places with photos: 9 places with 4 missing show
    // 5 of 9.
    services_.ui.show_progress(on_page - pictures_missing(), on_page);
    if (pictures_missing() == 0)
        return;
    // The nested loop lets picture_ready arrive until place_arrived or cancel_loading quits it.
    // waiting_ is a QPointer and becomes null when the loop is destroyed, so later arrivals no
    // longer report progress.
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    services_.ui.show_progress(on_page, on_page);
}

void PhotoPages::place_arrived(const QString& key, const QImage& picture) {
    const QPixmap pixmap =
        QPixmap::fromImage(picture.isNull() ? ThumbnailService::file_icon(kPlace - QSize(6, 6)) : picture);
    // Cached whether or not it belongs to the page shown, so prefetched neighbour pages are ready
    // when paged to.
    cache_.insert(key, pixmap);
    int on_page = 0;
    for (int place = 1; place <= kPhotosPerPage; ++place) {
        Place& shown = places_[std::size_t(place - 1)];
        on_page += shown.key.isEmpty() ? 0 : 1;
        // No break here: two places showing the same file at the same size share a key, and both
        // fill.
        if (shown.key == key && !shown.shown) {
            shown.shown = true;
            services_.view.show_place_picture(place, pixmap);
        }
    }
    if (!waiting_)
        return;
    services_.ui.show_progress(on_page - pictures_missing(), on_page);
    if (pictures_missing() == 0)
        waiting_->quit();
}

void PhotoPages::cancel_loading() {
    // Quitting the loop lets wait_for_places return even while places remain missing.
    prefetcher_.cancel();
    if (waiting_)
        waiting_->quit();
}

std::optional<int> PhotoPages::photo_in_place(int place) const {
    return place_row(services_.state.fangye_hao, place, photo_count());
}

void PhotoPages::click_place(int place) {
    if (refused_without_photos())
        return;
    if (const std::optional<int> row = photo_in_place(place))
        show_row(*row);
}

void PhotoPages::view_hovered_photo() {
    // Image_kongjian is the place hover_place stored last. A value outside 1..9 finds no row and
    // does nothing.
    click_place(services_.state.Image_kongjian);
}

void PhotoPages::tell_how_to_preview() const {
    services_.ui.show_message(QStringLiteral("双击照片预览效果！"));
}

void PhotoPages::select_row(int row) {
    if (row < 0 || row >= photo_count())
        return;
    // Width_01 and Height_01 are reset to the default, so a later zoom starts from the default
    // size rather than an earlier photo's zoom.
    const QSize size = default_large_size(kPreview);
    services_.state.Width_01 = size.width();
    services_.state.Height_01 = size.height();
    services_.state.hangshu = row;
    services_.view.show_idle_photo();
}

void PhotoPages::show_row(int row) {
    if (row < 0 || row >= photo_count())
        return;
    select_row(row);
    show_large(row, kPreview);
}

void PhotoPages::show_large(int row, QSize wanted) {
    const PhotoEntry& photo = services_.album.photos[std::size_t(row)];
    // The rect depends on the landscape setting and the photo's own size. Its size is what gets
    // decoded from the file, on this thread.
    const QRect placed = large_photo_rect(photo, wanted, kPreview, landscape_display());
    const QImage picture = services_.thumbnails.thumbnail(photo.location, placed.size());
    services_.view.show_large_photo(QPixmap::fromImage(picture), placed.topLeft());
}

std::optional<int> PhotoPages::zoomed_row() const {
    if (refused_without_photos())
        return std::nullopt;
    const std::optional<int> row = services_.state.hangshu;
    if (!row || *row >= photo_count()) {
        services_.ui.show_message(QStringLiteral("没有选中照片文件！"));
        return std::nullopt;
    }
    return row;
}

void PhotoPages::zoom(ZoomStep step) {
    const std::optional<int> row = zoomed_row();
    if (!row)
        return;
    const Zoom zoomed =
        zoom_large_photo(step, QSize(services_.state.Width_01, services_.state.Height_01), kPreview);
    services_.state.Width_01 = zoomed.size.width();
    services_.state.Height_01 = zoomed.size.height();
    // The message is shown, but the photo is still redrawn at the size zoom_large_photo returned.
    if (!zoomed.message.isEmpty())
        services_.ui.show_message(zoomed.message);
    show_large(*row, zoomed.size);
}

void PhotoPages::zoom_default() {
    const std::optional<int> row = zoomed_row();
    if (!row)
        return;
    const QSize size = default_large_size(kPreview);
    services_.state.Width_01 = size.width();
    services_.state.Height_01 = size.height();
    show_large(*row, size);
}

void PhotoPages::press_large_photo(QPoint grabbed) {
    services_.state.tuodong_kaiguan = DragButton::Pressed;
    services_.state.tuodong_down_x = grabbed.x();
    services_.state.tuodong_down_y = grabbed.y();
}

void PhotoPages::drag_large_photo(QPoint pointer) {
    const AppState& state = services_.state;
    // Moves made without a press, or with no photo shown large, are ignored.
    if (state.tuodong_kaiguan != DragButton::Pressed || !state.hangshu)
        return;
    services_.view.move_large_photo(dragged_photo_corner(pointer, QPoint(state.tuodong_down_x, state.tuodong_down_y)));
}

void PhotoPages::release_large_photo() {
    services_.state.tuodong_kaiguan = DragButton::Released;
}

void PhotoPages::window_mode_changed() {
    cancel_loading();
    services_.state.tuodong_kaiguan = DragButton::Released;
    services_.view.show_idle_photo();
    // Pictures dropped above are asked for again: the page shows once the strip is back.
    if (pictures_missing() > 0)
        prefetcher_.want(jobs_around(services_.state.fangye_hao));
}

void PhotoPages::photos_added() {
    services_.view.show_idle_photo();
    // With no photos at all, only the idle picture shows and the page number is left as it was.
    if (photo_count() == 0)
        return;
    services_.state.fangye_hao = 0;
    load_page(Wait::InWorkerWindow);
    services_.state.hangshu.reset();
}

void PhotoPages::photo_deleted(int row) {
    // photo_count is already the remaining count here, as selection_after_deletion expects.
    cancel_loading();
    AppState& state = services_.state;
    const PhotoSelection now = selection_after_deletion({state.hangshu, state.fangye_hao}, row, photo_count());
    state.fangye_hao = now.page;
    if (state.hangshu && !now.hangshu)
        services_.view.show_idle_photo(); // the photo shown large is gone
    state.hangshu = now.hangshu;
    load_page(Wait::No);
}

void PhotoPages::all_deleted() {
    cancel_loading();
    services_.state.fangye_hao = 0;
    services_.state.hangshu.reset();
    clear_places();
    services_.view.show_idle_photo();
}

} // namespace velmora
