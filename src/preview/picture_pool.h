#pragma once

#include <QImage>
#include <QSize>
#include <memory>

namespace velmora {

// Pixels for frame pictures, reused once every copy of a picture is gone.
//
// A 1920 x 1080 frame is 8 MB. Allocated afresh for every frame, such blocks are faulted in and
// cleared by the kernel again and again, and freed ones, held by whichever thread's heap made
// them, leave the process far larger than the frames it holds. The pool keeps a few freed
// buffers and hands them out again.
//
// Thread-safe: pictures may be taken on one thread and dropped on another. Pictures taken from
// a pool stay valid after the pool is gone; their buffers are then freed with them.
class PicturePool {
public:
    // Keeps at most `spare_limit` unused buffers.
    explicit PicturePool(int spare_limit = 3);
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // A picture of `size` and `format`, rows packed; its pixels are left as they were, so the
    // caller fills every one. Formats of 32 bits a pixel are pooled, others allocated as
    // usual. Asking for another size lets the spare buffers of the old one go.
    QImage take(QSize size, QImage::Format format);

    int spare_count() const;

private:
    struct Buffers;
    static void give_back(void* lease);
    std::shared_ptr<Buffers> buffers_;
};

} // namespace velmora
