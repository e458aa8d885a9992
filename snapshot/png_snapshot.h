// PNG snapshots of the picture on screen, in the current directory, never over an existing file.
// P asks for one; a frame drawn afterwards is read once for every request since the last frame
// taken, and the writer's thread encodes and publishes the files while the frames go on.
#pragma once

#include <cstdint>

class Kaleidoscope;
struct SnapshotFrame;

// Reads the frame just drawn into the back buffer for the snapshots asked for since the last
// frame taken, and queues it for the writer. While the writer's queue is full the requests wait
// for a later frame, so that held P keeps only a few frames in memory. Needs the GL context.
void takeRequestedSnapshots(std::int32_t width, std::int32_t height);

// Before the scene goes: when snapshots are still asked for, draws its frame and queues it for
// them, full queue or not.
void takeLastSnapshots(Kaleidoscope& scene);

// Returns once every queued snapshot is written or has failed.
void finishSnapshots();

// The writer thread's part: the frame encoded once, then each copy in its own file under the next
// free number; the pixels are freed once encoded. A snapshot that cannot be written leaves no file
// and prints one line naming it and the reason.
void writeSnapshotFiles(SnapshotFrame& frame);
