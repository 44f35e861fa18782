#include "preview/picture_pool.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kAlignment = 64;

void* allocate(std::size_t bytes) {
    void* data = std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment);
    if (!data)
        throw std::bad_alloc();
    return data;
}

} // namespace

struct PicturePool::Buffers {
    std::mutex mutex;
    std::vector<void*> spare;
    std::size_t bytes = 0;   // the size of every spare buffer
    int spare_limit = 0;
    bool open = true;   // false once the pool is gone: its spares are freed, returns too

    // What a picture's pixels go back to when its last copy is gone.
    struct Lease {
        std::shared_ptr<Buffers> buffers;
        void* data;
        std::size_t bytes;
    };

    void drop_spares() {
        for (void* data : spare)
            std::free(data);
        spare.clear();
    }
};

PicturePool::PicturePool(int spare_limit) : buffers_(std::make_shared<Buffers>()) {
    buffers_->spare_limit = spare_limit;
}

PicturePool::~PicturePool() {
    const std::lock_guard lock(buffers_->mutex);
    buffers_->open = false;
    buffers_->drop_spares();
}

// Once the last copy of a picture is gone: its pixels become a spare, or are freed.
void PicturePool::give_back(void* lease_pointer) {
    const std::unique_ptr<Buffers::Lease> lease(static_cast<Buffers::Lease*>(lease_pointer));
    Buffers& buffers = *lease->buffers;
    const std::lock_guard lock(buffers.mutex);
    if (buffers.open && buffers.bytes == lease->bytes && int(buffers.spare.size()) < buffers.spare_limit)
        buffers.spare.push_back(lease->data);
    else
        std::free(lease->data);
}

QImage PicturePool::take(QSize size, QImage::Format format) {
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return QImage(size, format);
    const qsizetype bytes_per_line = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(bytes_per_line) * std::size_t(size.height());
    void* data = nullptr;
    {
        const std::lock_guard lock(buffers_->mutex);
        if (buffers_->bytes != bytes) {
            buffers_->drop_spares();
            buffers_->bytes = bytes;
        }
        if (!buffers_->spare.empty()) {
            data = buffers_->spare.back();
            buffers_->spare.pop_back();
        }
    }
    if (!data)
        data = allocate(bytes);
    auto* lease = new Buffers::Lease{buffers_, data, bytes};
    QImage picture(static_cast<uchar*>(data), size.width(), size.height(), bytes_per_line, format, give_back, lease);
    if (picture.isNull())   // Qt refused the picture and will not give the pixels back itself
        give_back(lease);
    return picture;
}

int PicturePool::spare_count() const {
    const std::lock_guard lock(buffers_->mutex);
    return int(buffers_->spare.size());
}

} // namespace velmora
