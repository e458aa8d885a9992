// The thread that encodes and writes snapshots, fed through a small queue of frames, so that the
// frame loop only reads the pixels and never waits for the encoder.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct SnapshotFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Snapshots asked for between two frames are all of this one, each in its own file.
    std::int32_t copies = 0;
    // RGB rows, bottom row first as GL reads them; null when there was no memory for them.
    std::unique_ptr<unsigned char[]> pixels;
};

// Frames that wait besides the one being encoded: the most pictures a held P keeps in memory, one
// more than this (and one more again for the last frame before the window closes).
constexpr std::size_t kWaitingSnapshotFrames = 2;

class SnapshotWriter {
public:
    // What the thread does with each frame, in the order they were queued.
    using Write = void (*)(SnapshotFrame& frame);

    explicit SnapshotWriter(Write write) : write(write) {}
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Whether fewer than kWaitingSnapshotFrames frames wait.
    bool hasRoom();
    // Queues the frame, room or not; starts the thread on first use.
    void add(SnapshotFrame frame);
    // Returns once every queued frame is written and the thread has ended.
    void finish();

private:
    void run();

    const Write write;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<SnapshotFrame> waiting;
    bool finishing = false;
    std::thread thread;
};
