#pragma once

#include <optional>
#include <shared_mutex>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include "templates/thumbnail_service.h"

namespace velmora {

// A small picture of every photo of the album, kept from the decode that checked the photo when
// it was added, so that the main window's page places and thumbnail list never decode a photo
// file again just to show it small. Without it a photo with no camera thumbnail costs a scaled
// decode of the whole file (some 50 ms for 12 megapixels) each time its place or cell is drawn.
//
// Each memo is the photo fitted into kBox, in display orientation, kept as a JPEG (a few
// kilobytes; 30000 photos stay well within the program's memory). It answers only for sizes it
// covers and only while the file keeps the size and modification time it had when the memo was
// made, so a photo replaced on disk is decoded afresh; the large photo, asked for far larger,
// always is.
//
// Keyed by the photo's full path (PhotoEntry::location). remember/forget/clear on the interface
// thread; picture() from any thread, also while the interface thread changes the memo.
class ThumbnailMemo {
public:
    // The largest small pictures asked for: the page places (112 x 74) and the list cells
    // (117 x 72) fit inside it for any photo's proportions.
    static constexpr QSize kBox{120, 80};

    // The size a photo of display size `photo` is remembered at: fitted into kBox, never larger
    // than the photo itself.
    static QSize memo_size(QSize photo);

    // Remembers `decoded` (the photo at any size at least memo_size, display orientation) for
    // `path`, replacing what was there. A null picture, or a file that cannot be looked at,
    // forgets the path instead.
    void remember(const QString& path, const QImage& decoded);
    void forget(const QString& path);
    void clear();

    // The photo at exactly `size` from its memo; nothing when there is none, when it is smaller
    // than `size` in either direction, or when the file changed since it was made.
    std::optional<QImage> picture(const QString& path, QSize size) const;

    int count() const;
    qsizetype bytes() const; // of the kept JPEGs

private:
    struct Memo {
        QByteArray jpeg;
        QSize size;
        qint64 file_bytes = 0;
        QDateTime modified;
    };
    mutable std::shared_mutex mutex_;
    QHash<QString, Memo> memos_;
    qsizetype bytes_ = 0;
};

// A photo shown small at exactly `size`: from `memo` when it answers (see picture()), otherwise
// from the thumbnail service. `memo` may be null. Any thread.
QImage small_thumbnail(const ThumbnailMemo* memo, const ThumbnailService& thumbnails, const QString& path, QSize size);

} // namespace velmora
