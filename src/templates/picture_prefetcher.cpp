#include "templates/picture_prefetcher.h"

#include <algorithm>
#include <exception>

namespace velmora {

PicturePrefetcher::PicturePrefetcher(Render render, int workers, QObject* parent)
    : QObject(parent), render_(std::move(render)) {
    for (int i = 0; i < std::max(1, workers); ++i)
        workers_.emplace_back([this] { work(); });
}

PicturePrefetcher::~PicturePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void PicturePrefetcher::want(std::vector<PictureJob> jobs) {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        for (PictureJob& job : jobs)
            if (!making_.count({job.key, generation_}))
                queue_.push_back({std::move(job), generation_});
    }
    changed_.notify_all();
}

void PicturePrefetcher::cancel() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++generation_;
}

std::vector<QString> PicturePrefetcher::queued() const {
    std::lock_guard lock(mutex_);
    std::vector<QString> keys;
    for (const Queued& q : queue_)
        keys.push_back(q.job.key);
    return keys;
}

QImage PicturePrefetcher::make(const PictureJob& job) const {
    try {
        return render_(job);
    } catch (const std::exception&) {
        return {}; // out of memory for one picture: it stays empty, the others come
    }
}

void PicturePrefetcher::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        const Queued next = std::move(queue_.front());
        queue_.pop_front();
        making_.insert({next.job.key, next.generation});
        lock.unlock();
        QImage picture = make(next.job);
        // A bounded hand-off: wait for room, but never past the end of this object.
        bool room = false;
        while (!room) {
            room = in_flight_.tryAcquire(1, 50);
            std::lock_guard stop_check(mutex_);
            if (!room && stopping_)
                return;
        }
        // Queued onto the owning thread; discarded by Qt if this object is gone by then. The
        // picture counts as being made until it is handed over, so it is not asked for twice.
        QMetaObject::invokeMethod(
            this,
            [this, generation = next.generation, key = next.job.key, picture = std::move(picture)] {
                hand_over(generation, key, picture);
            },
            Qt::QueuedConnection);
        lock.lock();
    }
}

void PicturePrefetcher::hand_over(quint64 generation, const QString& key, const QImage& picture) {
    in_flight_.release();
    bool current = false;
    {
        std::lock_guard lock(mutex_);
        making_.erase(making_.find({key, generation}));
        current = generation == generation_;
    }
    if (current)
        emit picture_ready(key, picture);
}

} // namespace velmora
