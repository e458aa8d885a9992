// PNG snapshots of the picture on screen, in the current directory, never over an existing file.
// P asks for one; the frame drawn next is handed over once for every request since the last frame
// taken, and the writer's thread encodes and publishes the files while the frames go on.
#pragma once

#include <cstdint>
#include <memory>

struct SnapshotFrame;

// One more snapshot of the next frame.
void requestSnapshot();

// Whether the frame just drawn is wanted: snapshots are asked for and the writer's queue has room.
// While it is full the requests wait for a later frame, so that held P keeps only a few frames in
// memory.
bool snapshotFrameWanted();
// Whether any snapshot is asked for and not yet taken; before a window goes, its last frame is
// taken for them, full queue or not.
bool snapshotsRequested();

// Queues a frame of `width` by `height` RGB pixels (bottom row first, rows packed; null when
// there was no memory for them) for every snapshot asked for since the last frame taken.
void takeSnapshots(std::int32_t width, std::int32_t height, std::unique_ptr<unsigned char[]> pixels);

// Returns once every queued snapshot is written or has failed.
void finishSnapshots();

// The writer thread's part: the frame encoded once, then each copy in its own file under the next
// free number; the pixels are freed once encoded. A snapshot that cannot be written leaves no file
// and prints one line naming it and the reason.
void writeSnapshotFiles(SnapshotFrame& frame);
