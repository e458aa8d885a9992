// Kaleidoscope::saveSnapshot: reads the picture on screen and writes it as a PNG file named after
// the scene's size and a running number. Failures are silent and leave no partial file.
#include "snapshot/png_snapshot.h"

#include <cstdio>
#include <cstdlib>

#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "snapshot/new_file.h"
#include "snapshot/png_writer.h"
#include "snapshot/snapshot_state.h"

namespace {

constexpr std::size_t kNameSize = 64;

void formatName(char (&name)[kNameSize], std::int32_t width, std::int32_t height) {
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, snapshotCounter);
}

// Creates the file under the first free number from the current one on; null when it cannot.
std::FILE* openSnapshotFile(char (&name)[kNameSize], std::int32_t width, std::int32_t height) {
    for (int attempt = 0; attempt < kSnapshotNameAttempts; ++attempt) {
        std::FILE* file = nullptr;
        switch (createNewFile(name, &file)) {
        case NewFileResult::Created:
            return file;
        case NewFileResult::Failed:
            return nullptr;
        case NewFileResult::NameTaken:
            ++snapshotCounter;
            formatName(name, width, height);
            break;
        }
    }
    return nullptr;
}

}  // namespace

void Kaleidoscope::saveSnapshot() {
    ++snapshotCounter;
    char name[kNameSize] = {};
    formatName(name, width, height);
    if (width <= 0 || height <= 0) {
        return;
    }

    auto* pixels = static_cast<unsigned char*>(
        std::malloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3));
    if (pixels == nullptr) {
        return;
    }
    // What the back buffer holds after a swap is undefined, and the front buffer cannot be read
    // back everywhere (composited desktops, some drivers give black), so the picture on screen is
    // drawn once more, a moment later, and read before anything shows it.
    renderFrame();
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);

    if (std::FILE* file = openSnapshotFile(name, width, height)) {
        bool written = writeSnapshotPng(file, name, width, height, pixels);
        // Buffered bytes reach the disk here; a full disk can still fail now.
        written = std::fclose(file) == 0 && written;
        if (!written) {
            std::remove(name);
        }
    }
    std::free(pixels);
}
