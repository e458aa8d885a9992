// The snapshot writer's thread and queue.
#include "snapshot/snapshot_writer.h"

#include <utility>

#include "snapshot/png_snapshot.h"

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
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return !waiting.empty() || finishing; });
        if (waiting.empty()) {
            return;
        }
        SnapshotFrame frame = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        writeSnapshotFiles(frame);
    }
}
