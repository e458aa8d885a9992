// The snapshots asked for, and a frame's way from its pixels to a published file: a temporary
// beside it, flushed to disk, then linked under the first free name.
#include "snapshot/png_snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "snapshot/png_writer.h"
#include "snapshot/snapshot_file.h"
#include "snapshot/snapshot_names.h"
#include "snapshot/snapshot_state.h"

namespace {

const TakenNumbers& takenNumbersOf(std::int32_t width, std::int32_t height) {
    for (const TakenNumbers& taken : snapshotState.takenNumbers) {
        if (taken.width == width && taken.height == height) {
            return taken;
        }
    }
    return snapshotState.takenNumbers.emplace_back(width, height);
}

// Moves the counter past the names that files of this size had when the directory was read;
// false when the numbers have run out.
bool nextNumber(const TakenNumbers& taken) {
    std::int32_t& counter = snapshotState.snapshotCounter;
    do {
        if (counter == std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        ++counter;
    } while (taken.has(counter));
    return true;
}

void reportFailure(const char* name, const char* reason) {
    std::fprintf(stderr, "prismhollow: could not write snapshot %s: %s\n", name, reason);
}

// One file of the frame `png` (null when it could not be encoded, for `reason`).
void writeSnapshotFile(const SnapshotFrame& frame, const EncodedPng* png, const std::string& reason) {
    const TakenNumbers& taken = takenNumbersOf(frame.width, frame.height);
    for (;;) {
        if (!nextNumber(taken)) {
            std::fprintf(stderr, "prismhollow: could not write a %dx%d snapshot: every number is taken\n",
                         frame.width, frame.height);
            return;
        }
        char name[kSnapshotNameSize] = {};
        formatSnapshotName(name, frame.width, frame.height, snapshotState.snapshotCounter);
        if (png == nullptr) {
            reportFailure(name, reason.c_str());
            return;
        }
        char temporary[kSnapshotNameSize + 24] = {};
        std::snprintf(temporary, sizeof temporary, ".%s.%d.part", name, processId());
        std::FILE* file = nullptr;
        int error = createNewFile(temporary, &file);
        if (error == EEXIST) {
            // Left by a killed process that had the same id; never touched, the number is skipped.
            continue;
        }
        if (error != 0) {
            reportFailure(name, std::strerror(error));
            return;
        }
        std::string why;
        bool written = writeTitledPng(file, *png, name, &why);
        if (written) {
            error = flushToDisk(file);
            written = error == 0;
        }
        const bool closed = std::fclose(file) == 0;
        if (written && !closed) {
            error = errno;
            written = false;
        }
        if (written) {
            error = publishFile(temporary, name);
            if (error == 0) {
                return;
            }
        }
        removeFile(temporary);
        if (error == EEXIST) {
            // Another program took the name since the directory was read.
            continue;
        }
        reportFailure(name, error != 0 ? std::strerror(error) : why.c_str());
        return;
    }
}

}  // namespace

void requestSnapshot() {
    ++snapshotState.requested;
}

bool snapshotFrameWanted() {
    return snapshotsRequested() && snapshotState.writer.hasRoom();
}

bool snapshotsRequested() {
    return snapshotState.requested > 0;
}

void takeSnapshots(std::int32_t width, std::int32_t height, std::unique_ptr<unsigned char[]> pixels) {
    SnapshotFrame frame;
    frame.width = width;
    frame.height = height;
    frame.copies = std::exchange(snapshotState.requested, 0);
    frame.pixels = std::move(pixels);
    snapshotState.writer.add(std::move(frame));
}

void finishSnapshots() {
    snapshotState.writer.finish();
}

void writeSnapshotFiles(SnapshotFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        // Nothing to save, but each attempt still uses its number.
        const std::int32_t room = std::numeric_limits<std::int32_t>::max() - snapshotState.snapshotCounter;
        snapshotState.snapshotCounter += std::min(frame.copies, room);
        return;
    }
    EncodedPng png;
    std::string reason;
    const bool encoded =
        frame.pixels && encodeSnapshotPng(frame.width, frame.height, frame.pixels.get(), &png, &reason);
    if (!frame.pixels) {
        reason = std::strerror(ENOMEM);
    }
    frame.pixels.reset();
    for (std::int32_t copy = 0; copy < frame.copies; ++copy) {
        writeSnapshotFile(frame, encoded ? &png : nullptr, reason);
    }
}
