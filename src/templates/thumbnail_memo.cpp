/*
 * Keeps a small JPEG of each decoded photo, keyed by path, together with the file's size and
 * modification time, and answers later small-picture requests from it. remember() scales and
 * encodes outside the lock, then swaps the entry in under an exclusive lock. It, forget() and
 * clear() all keep `bytes_` equal to the sum of the stored JPEG sizes. picture() copies the entry
 * under a shared lock, then checks the requested size and the file's stamp, and decodes with no
 * lock held. small_thumbnail asks the memo first and falls back to the thumbnail service.
 */
#include "templates/thumbnail_memo.h"

#include <mutex>
#include <QFileInfo>

#include "core/jpeg_writer.h"
#include "templates/jpeg_decoder.h"

namespace velmora {
namespace {

// The memo is shrunk once more on every use, so a little compression loss never shows.
constexpr int kMemoQuality = 85;

struct FileStamp {
    qint64 bytes = -1;
    QDateTime modified;
};

// A missing path or a directory gives nothing: remember() then forgets the path, and picture()
// refuses.
std::optional<FileStamp> stamp_of(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileStamp{info.size(), info.lastModified()};
}

} // namespace

QSize ThumbnailMemo::memo_size(QSize photo) {
    if (photo.isEmpty())
        return {};
    if (photo.width() <= kBox.width() && photo.height() <= kBox.height())
        return photo;
    // 4000 x 3000 gives 106 x 80. 10000 x 10 would give 120 x 0, which expandedTo raises to 120 x
    // 1.
    return photo.scaled(kBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

void ThumbnailMemo::remember(const QString& path, const QImage& decoded) {
    const std::optional<FileStamp> stamp = stamp_of(path);
    const QSize size = memo_size(decoded.size());
    // A null image also has an empty memo_size, so both faults end in forget().
    if (decoded.isNull() || !stamp || size.isEmpty()) {
        forget(path);
        return;
    }
    const QImage small =
        decoded.size() == size ? decoded : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg = encode_jpeg(small, kMemoQuality);
    if (jpeg.isEmpty()) {
        forget(path);
        return;
    }
    std::unique_lock lock(mutex_);
    // The replaced entry's bytes come off first, so `bytes_` never counts two JPEGs for one path.
    if (const auto old = memos_.constFind(path); old != memos_.cend())
        bytes_ -= old->jpeg.size();
    bytes_ += jpeg.size();
    memos_.insert(path, Memo{std::move(jpeg), size, stamp->bytes, stamp->modified});
}

void ThumbnailMemo::forget(const QString& path) {
    std::unique_lock lock(mutex_);
    if (const auto old = memos_.constFind(path); old != memos_.cend()) {
        bytes_ -= old->jpeg.size();
        memos_.erase(old);
    }
}

void ThumbnailMemo::clear() {
    std::unique_lock lock(mutex_);
    memos_.clear();
    bytes_ = 0;
}

std::optional<QImage> ThumbnailMemo::picture(const QString& path, QSize size) const {
    Memo memo;
    {
        std::shared_lock lock(mutex_);
        const auto found = memos_.constFind(path);
        if (found == memos_.cend())
            return std::nullopt;
        // The copy lets the lock go before the file check and the decode, which are slow.
        memo = *found;
    }
    // A memo is never enlarged: a request larger than it in either direction goes back to a full
    // decode.
    if (size.isEmpty() || size.width() > memo.size.width() || size.height() > memo.size.height())
        return std::nullopt;
    const std::optional<FileStamp> now = stamp_of(path);
    // A different size or modification time means the file changed, so the memo no longer answers.
    if (!now || now->bytes != memo.file_bytes || now->modified != memo.modified)
        return std::nullopt;
    // The scaled decode need not land exactly on `size`, so the result is scaled once more below.
    const QImage small = decode_jpeg_scaled(memo.jpeg, size).image;
    if (small.isNull())
        return std::nullopt;
    const QImage exact = small.size() == size ? small : small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // RGB32 is the format ThumbnailService returns.
    return exact.convertToFormat(QImage::Format_RGB32);
}

int ThumbnailMemo::count() const {
    std::shared_lock lock(mutex_);
    return int(memos_.size());
}

QImage small_thumbnail(const ThumbnailMemo* memo, const ThumbnailService& thumbnails, const QString& path, QSize size) {
    if (memo) {
        if (std::optional<QImage> remembered = memo->picture(path, size))
            return *std::move(remembered);
    }
    return thumbnails.thumbnail(path, size);
}

qsizetype ThumbnailMemo::bytes() const {
    std::shared_lock lock(mutex_);
    return bytes_;
}

} // namespace velmora
