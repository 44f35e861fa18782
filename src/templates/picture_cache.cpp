/*
 * A least-recently-used cache: held_ maps each key to its picture and to its node in uses_. This
 * lets find and eviction move or drop a key without searching the list.
 */
#include "templates/picture_cache.h"

#include <algorithm>

namespace velmora {

qsizetype PictureCache::size_of(const QPixmap& picture) {
    // A 125 x 80 pixmap at 32 bits counts 40,000 bytes; depths under 8 bits count one byte per
    // pixel.
    return qsizetype(picture.width()) * picture.height() * std::max(1, picture.depth() / 8);
}

QPixmap PictureCache::find(const QString& key) {
    const auto found = held_.find(key);
    if (found == held_.end())
        return {};
    uses_.splice(uses_.begin(), uses_, found->use);
    return found->picture;
}

void PictureCache::insert(const QString& key, const QPixmap& picture) {
    if (const auto found = held_.find(key); found != held_.end()) {
        bytes_ -= size_of(found->picture);
        uses_.erase(found->use);
        held_.erase(found);
    }
    const qsizetype bytes = size_of(picture);
    // A picture larger than the whole budget empties the cache and is still held.
    while (!uses_.empty() && bytes_ + bytes > max_bytes_) {
        const auto oldest = held_.find(uses_.back());
        bytes_ -= size_of(oldest->picture);
        held_.erase(oldest);
        uses_.pop_back();
    }
    uses_.push_front(key);
    held_.insert(key, Held{picture, uses_.begin()});
    bytes_ += bytes;
}

void PictureCache::clear() {
    held_.clear();
    uses_.clear();
    bytes_ = 0;
}

} // namespace velmora
