#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QEventLoop>
#include <QMultiHash>
#include <QPointer>

#include "core/ui.h"
#include "templates/album.h"
#include "templates/picture_cache.h"
#include "templates/picture_prefetcher.h"
#include "templates/thumbnail_memo.h"
#include "templates/thumbnail_service.h"

namespace velmora {

// The thumbnail list of the main window's large modes: one item per photo, captioned with its
// file name (with extension), its full path under PathRole, its picture the photo fitted into
// 117 x 72 and drawn with a 3-pixel white frame, centred in a 125 x 80 cell.
//
// Pictures are made lazily: the view tells which rows it shows (show_rows); those the photos'
// thumbnail memos answer are made at once (a small JPEG each), the others are asked of worker
// threads first, then the screens after and before them. Until its picture is there a cell
// shows an empty frame, so the list opens at once and scrolling never waits. Only some screens of pictures are kept, so 30000 photos cost little memory.
// reload(), clear() and cancel() drop pictures still being made (a generation, see
// PicturePrefetcher): nothing asked before them ever shows.
//
// Interface thread only; the album is borrowed and read at reload() and as rows are shown.
class ThumbnailListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr QSize kCell{125, 80};
    static constexpr QSize kSpacing{145, 120};
    static constexpr int kNeighbourScreens = 3; // made ahead on each side of the rows shown
    enum Role { PathRole = Qt::UserRole + 1 };

    // `cells` makes one cell's picture (see cell_picture); unset: from the memo or the
    // thumbnail service. `memo` may be null (every picture is then decoded) and is borrowed.
    ThumbnailListModel(const Album& album, const ThumbnailMemo* memo, QColor background,
                       PicturePrefetcher::Render cells = {}, int workers = 2, QObject* parent = nullptr);

    // One cell: `photo` (at its size), framed and centred in a kCell of `background`.
    static QImage cell_picture(const QImage& photo, QColor background);
    // One cell of `job`: the photo from small_thumbnail at `job.size`.
    static QImage cell_picture(const ThumbnailMemo* memo, const ThumbnailService& thumbnails, const PictureJob& job,
                               QColor background);

    // Lists every photo of the album anew.
    void reload();
    // Lists nothing.
    void clear();
    // Drops the pictures being made; rows shown later are asked for again.
    void cancel();
    // Rows `first` to `last` are in view now.
    void show_rows(int first, int last);
    // Whether the pictures of rows `first` to `last` are all there.
    bool rows_ready(int first, int last) const;
    // Waits, letting events run and reporting progress through `ui`, until rows_ready(first,
    // last) or a cancel.
    void wait_for_rows(int first, int last, Ui& ui);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const PicturePrefetcher& prefetcher() const { return prefetcher_; }
    int pictures_held() const { return cache_.count(); }

private:
    PictureJob job_for(int row) const;
    // Puts the cell of `job` made from the photo's memo in the cache; false without a memo.
    bool take_from_memo(const PictureJob& job);
    void arrived(const QString& key, const QImage& picture);
    int ready_count(int first, int last) const;

    const Album& album_;
    const ThumbnailMemo* memo_;
    QColor background_;
    mutable PictureCache cache_;
    PicturePrefetcher prefetcher_;
    int rows_ = 0;
    QMultiHash<QString, int> rows_of_key_;
    QPixmap empty_cell_;
    QPointer<QEventLoop> waiting_;
    std::pair<int, int> waited_rows_{0, -1};
    Ui* waiting_ui_ = nullptr;
};

} // namespace velmora
