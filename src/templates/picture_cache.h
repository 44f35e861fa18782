#pragma once

#include <list>
#include <QHash>
#include <QPixmap>
#include <QString>

namespace velmora {

// Pictures by key, within a budget of bytes: when a new picture would pass it, the pictures
// used longest ago go first. Interface thread only (pixmaps live there).
class PictureCache {
public:
    explicit PictureCache(qsizetype max_bytes) : max_bytes_(max_bytes) {}

    // The picture, marked as just used; null when it is not held.
    QPixmap find(const QString& key);
    bool contains(const QString& key) const { return held_.contains(key); }
    void insert(const QString& key, const QPixmap& picture);
    void clear();
    qsizetype bytes() const { return bytes_; }
    int count() const { return int(held_.size()); }

private:
    struct Held {
        QPixmap picture;
        std::list<QString>::iterator use;
    };
    static qsizetype size_of(const QPixmap& picture);

    qsizetype max_bytes_;
    qsizetype bytes_ = 0;
    std::list<QString> uses_; // most recent first
    QHash<QString, Held> held_;
};

} // namespace velmora
