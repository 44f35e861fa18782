/*
 * Runs one conversion's encoding thread. run() pops frames, writes each to the output file and
 * publishes the frame and sample counts, then finishes the file only if the queue was closed
 * rather than cancelled. Whatever the outcome, it cancels the queue, sets ended_ under the mutex
 * and wakes wait().
 */
#include "production/encode_worker.h"

#include "production/encode_error.h"

#include <chrono>

namespace velmora::mcl {

EncodeWorker::EncodeWorker(OutputFile& output, StageTimes* times)
    : output_(output), scaler_(output.size(), times, output.frame_strides()) {}

// Cancelling first lets a thread blocked in pop() return, so join() cannot hang.
EncodeWorker::~EncodeWorker() {
    cancel();
    join();
}

void EncodeWorker::start() {
    thread_ = std::thread([this] { run(); });
}

void EncodeWorker::run() {
    try {
        while (av::FramePtr frame = queue_.pop()) {
            output_.write_frame(std::move(frame));
            frames_ = output_.frames();
            samples_ = output_.samples();
        }
        if (!queue_.cancelled()) {
            output_.finish();
            samples_ = output_.samples();
            finished_ = true;
        }
    } catch (const EncodeError& error) {
        const std::lock_guard lock(mutex_);
        error_ = error.message();
    }
    // After an error, a pusher blocked on a full queue then gets false instead of waiting forever.
    queue_.cancel();
    const std::lock_guard lock(mutex_);
    ended_ = true;
    ended_signal_.notify_all();
}

bool EncodeWorker::wait(int timeout_ms) {
    std::unique_lock lock(mutex_);
    return ended_signal_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return ended_.load(); });
}

void EncodeWorker::join() {
    if (thread_.joinable())
        thread_.join();
}

QString EncodeWorker::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

} // namespace velmora::mcl
