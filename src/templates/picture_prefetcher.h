#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>
#include <QImage>
#include <QObject>
#include <QSemaphore>
#include <QSize>
#include <QString>

namespace velmora {

// One picture to make: `path` drawn at `size`, known to the asker by `key`.
struct PictureJob {
    QString key;
    QString path;
    QSize size;
};

// Makes pictures of photo files on worker threads, in the order they are wanted, and hands
// each one back on the thread that owns this object (the interface thread) through a queued
// call: picture_ready. At most `kInFlight` finished pictures wait to be taken, so the workers
// can never flood the interface thread's event queue; a worker holding one more waits.
//
// Every wish and every picture carries the generation it was asked in. cancel() starts a new
// generation: the queue is emptied and pictures of older generations never reach
// picture_ready, also those a worker was making meanwhile.
//
// `render` runs on the workers, several at once, and must need nothing but its job. It sees no
// album state. All members are called on the owning thread.
class PicturePrefetcher : public QObject {
    Q_OBJECT
public:
    using Render = std::function<QImage(const PictureJob&)>;
    static constexpr int kInFlight = 8;

    PicturePrefetcher(Render render, int workers, QObject* parent = nullptr);
    ~PicturePrefetcher() override;
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Replaces the queue with `jobs`, in order of need. Jobs a worker is making already in this
    // generation are not queued again; their pictures come as they are done. A picture `render`
    // cannot make (it throws) is handed back null.
    void want(std::vector<PictureJob> jobs);
    // Forgets the queue and everything asked so far (see above).
    void cancel();
    // Keys still queued, in order (not those being made).
    std::vector<QString> queued() const;

signals:
    void picture_ready(const QString& key, const QImage& picture);

private:
    struct Queued {
        PictureJob job;
        quint64 generation = 0;
    };
    void work();
    QImage make(const PictureJob& job) const;
    void hand_over(quint64 generation, const QString& key, const QImage& picture);

    Render render_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    std::multiset<std::pair<QString, quint64>> making_; // key and generation, until handed over
    quint64 generation_ = 0;
    bool stopping_ = false;
    QSemaphore in_flight_{kInFlight};
    std::vector<std::thread> workers_;
};

} // namespace velmora
