/*
 * Lists the album's photos with a framed small picture for each row. A PicturePrefetcher makes the
 * pictures on worker threads, and a byte-bounded cache keeps them, keyed by the photo's location.
 * reload rebuilds the row count and a key-to-rows map from the album. show_rows requests the
 * visible rows plus neighbouring screens, first taking any picture the memo already holds; arrived
 * caches each finished picture and signals every row sharing its key. wait_for_rows runs a local
 * event loop, reporting progress through Ui, until the range is cached or cancel stops it. data
 * serves an empty frame until a row's picture is cached.
 */
#include "templates/thumbnail_list_model.h"

#include <algorithm>
#include <QFileInfo>
#include <QPainter>

#include "templates/photo_fit.h"

namespace velmora {
namespace {

// Byte budget handed to the cell cache.
constexpr qsizetype kCellCacheBytes = 48 * 1024 * 1024; // some 1200 cells
// Frame width in pixels, used both for rendered cells and for the file-icon fallback in arrived.
constexpr int kFrame = 3;

// Rows sharing a location share one cached cell and one job; rows_of_key_ maps a key back to all
// of them.
QString cell_key(const PhotoEntry& photo) {
    return photo.location;
}

// What a cell shows until its picture is made: the frame, empty.
QPixmap empty_cell(QColor background) {
    // The placeholder is the background with a light rectangle inset 4 pixels from each edge of
    // the cell.
    QImage cell(ThumbnailListModel::kCell, QImage::Format_RGB32);
    cell.fill(background);
    QPainter p(&cell);
    p.setPen(QColor(205, 208, 216));
    p.setBrush(QColor(246, 247, 250));
    p.drawRect(QRect(QPoint(0, 0), ThumbnailListModel::kCell - QSize(1, 1)).adjusted(4, 4, -4, -4));
    return QPixmap::fromImage(cell);
}

} // namespace

// Without a render function, the default one captures the memo and background by value and renders
// through a default ThumbnailService.
ThumbnailListModel::ThumbnailListModel(const Album& album, const ThumbnailMemo* memo, QColor background,
                                       PicturePrefetcher::Render cells, int workers, QObject* parent)
    : QAbstractListModel(parent), album_(album), memo_(memo), background_(background), cache_(kCellCacheBytes),
      prefetcher_(cells ? std::move(cells) : PicturePrefetcher::Render([memo, background](const PictureJob& job) {
          return cell_picture(memo, ThumbnailService{}, job, background);
      }),
                  workers),
      empty_cell_(empty_cell(background)) {
    connect(&prefetcher_, &PicturePrefetcher::picture_ready, this, &ThumbnailListModel::arrived);
}

QImage ThumbnailListModel::cell_picture(const QImage& photo, QColor background) {
    // 24-bit colour is enough for a list picture and a quarter smaller.
    return framed_picture(photo, kCell, kFrame, background).convertToFormat(QImage::Format_RGB888);
}

QImage ThumbnailListModel::cell_picture(const ThumbnailMemo* memo, const ThumbnailService& thumbnails,
                                        const PictureJob& job, QColor background) {
    return cell_picture(small_thumbnail(memo, thumbnails, job.path, job.size), background);
}

// The synchronous path: when the memo holds a picture at the job's size, it is framed and cached
// on the calling thread, and no worker is used.
bool ThumbnailListModel::take_from_memo(const PictureJob& job) {
    if (!memo_)
        return false;
    const std::optional<QImage> remembered = memo_->picture(job.path, job.size);
    if (!remembered)
        return false;
    cache_.insert(job.key, QPixmap::fromImage(cell_picture(*remembered, background_)));
    return true;
}

PictureJob ThumbnailListModel::job_for(int row) const {
    const PhotoEntry& photo = album_.photos[std::size_t(row)];
    // The job asks for the photo at the size fit_photo gives for the cell with 8 as its last
    // argument.
    return {cell_key(photo), photo.location, fit_photo(photo.width, photo.height, kCell, 8)};
}

// Pending jobs are cancelled because they were queued for the old rows. The cache is kept, so
// photos still in the album show at once. The map is a multi-map because locations can repeat.
void ThumbnailListModel::reload() {
    beginResetModel();
    prefetcher_.cancel();
    rows_ = int(album_.photos.size());
    rows_of_key_.clear();
    rows_of_key_.reserve(rows_);
    for (int row = 0; row < rows_; ++row)
        rows_of_key_.insert(cell_key(album_.photos[std::size_t(row)]), row);
    endResetModel();
}

// Unlike reload, this also quits a running wait_for_rows loop.
void ThumbnailListModel::clear() {
    beginResetModel();
    cancel();
    rows_ = 0;
    rows_of_key_.clear();
    endResetModel();
}

void ThumbnailListModel::cancel() {
    prefetcher_.cancel();
    if (waiting_)
        waiting_->quit();
}

// The range is clamped to existing rows. With rows 10 to 19 in view, the screen is 10 rows; for k
// = 1 the rows ahead are 20 to 29 and the rows behind are 0 to 9. All rows that are not yet cached
// go to the prefetcher in one batch: visible rows first, then the rows ahead and behind for each
// k.
void ThumbnailListModel::show_rows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, rows_ - 1);
    if (first > last)
        return;
    const int screen = last - first + 1;
    std::vector<PictureJob> jobs;
    const auto want = [&](int from, int to) {
        for (int row = std::max(from, 0); row <= std::min(to, rows_ - 1); ++row) {
            PictureJob job = job_for(row);
            if (!cache_.contains(job.key))
                jobs.push_back(std::move(job));
        }
    };
    // The memo pass runs first, so remembered visible rows show at once and the want() calls below
    // skip them.
    for (int row = first; row <= last; ++row) {
        const PictureJob job = job_for(row);
        if (!cache_.contains(job.key) && take_from_memo(job))
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    }
    want(first, last);
    for (int k = 1; k <= kNeighbourScreens; ++k) {
        want(last + 1 + (k - 1) * screen, last + k * screen);
        want(first - k * screen, first - 1 - (k - 1) * screen);
    }
    prefetcher_.want(std::move(jobs));
}

int ThumbnailListModel::ready_count(int first, int last) const {
    int ready = 0;
    for (int row = std::max(first, 0); row <= std::min(last, rows_ - 1); ++row)
        ready += cache_.contains(job_for(row).key) ? 1 : 0;
    return ready;
}

// The expected count is clamped like the loop, so an empty or out-of-range span gives 0 and counts
// as ready.
bool ThumbnailListModel::rows_ready(int first, int last) const {
    return ready_count(first, last) == std::max(0, std::min(last, rows_ - 1) - std::max(first, 0) + 1);
}

// Progress is shown before any waiting; when the range is already ready, the method returns at
// once. Otherwise the nested loop runs until arrived sees the range complete or cancel quits it.
void ThumbnailListModel::wait_for_rows(int first, int last, Ui& ui) {
    const int total = std::max(0, std::min(last, rows_ - 1) - std::max(first, 0) + 1);
    ui.show_progress(ready_count(first, last), total);
    if (rows_ready(first, last))
        return;
    QEventLoop loop;
    waiting_ = &loop;
    waited_rows_ = {first, last};
    waiting_ui_ = &ui;
    loop.exec();
    waiting_ui_ = nullptr;
    ui.show_progress(ready_count(first, last), total);
}

// A null picture stands for a failed render and is replaced by the framed file icon, so the row
// does not stay empty.
void ThumbnailListModel::arrived(const QString& key, const QImage& picture) {
    const QImage shown = picture.isNull()
                             ? framed_picture(ThumbnailService::file_icon(kCell - QSize(8, 8)), kCell, kFrame, background_)
                             : picture;
    cache_.insert(key, QPixmap::fromImage(shown));
    for (const int row : rows_of_key_.values(key)) {
        const QModelIndex at = index(row);
        emit dataChanged(at, at, {Qt::DecorationRole});
    }
    // Progress is updated only while wait_for_rows is running; the loop is quit once the waited
    // range is complete.
    if (!waiting_ || !waiting_ui_)
        return;
    const auto [first, last] = waited_rows_;
    waiting_ui_->show_progress(ready_count(first, last), std::max(0, std::min(last, rows_ - 1) - std::max(first, 0) + 1));
    if (rows_ready(first, last))
        waiting_->quit();
}

// A flat list: any valid parent has no children.
int ThumbnailListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Also checks the album's size, so a row beyond a shrunken album returns nothing until reload
    // runs.
    if (!index.isValid() || row >= rows_ || row >= int(album_.photos.size()))
        return {};
    const PhotoEntry& photo = album_.photos[std::size_t(row)];
    switch (role) {
    case Qt::DisplayRole: return QFileInfo(photo.location).fileName();
    case Qt::ToolTipRole:
    case PathRole: return photo.location;
    case Qt::DecorationRole: {
        // A cache miss shows the empty frame; data itself never requests a picture, since only
        // show_rows does.
        const QPixmap cell = cache_.find(cell_key(photo));
        return QVariant::fromValue(cell.isNull() ? empty_cell_ : cell);
    }
    default: return {};
    }
}

} // namespace velmora
