// The snapshot writer's thread and queue.
#include "snapshot/snapshot_writer.h"

#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__
constexpr int kWriterNice = 10;
#endif

}  // namespace

SnapshotWriter::~SnapshotWriter() {
    finish();
}

bool SnapshotWriter::hasRoom() {
    const std::lock_guard<std::mutex> lock(mutex);
    return waiting.size() < kWaitingSnapshotFrames;
}

void SnapshotWriter::add(SnapshotFrame frame) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!thread.joinable()) {
            thread = std::thread(&SnapshotWriter::run, this);
        }
        waiting.push_back(std::move(frame));
    }
    changed.notify_all();
}

void SnapshotWriter::finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        finishing = true;
    }
    changed.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    finishing = false;
}

void SnapshotWriter::run() {
#ifdef __linux__
    // The rasteriser of a software GL driver needs every core for the frames; the encoder takes
    // what they leave, so that a snapshot never slows the picture down. Linux gives each thread
    // its own nice value.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
#endif
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return !waiting.empty() || finishing; });
        if (waiting.empty()) {
            return;
        }
        SnapshotFrame frame = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        write(frame);
    }
}
