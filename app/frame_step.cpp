// The frame step, from the scene's drawing to the snapshots' pixels.
#include "app/frame_step.h"

#include "scene/kaleidoscope.h"
#include "snapshot/back_buffer.h"
#include "snapshot/png_snapshot.h"

namespace {

void handFrameToSnapshots(const Kaleidoscope& scene) {
    takeSnapshots(scene.width, scene.height, readBackBuffer(scene.width, scene.height));
}

}  // namespace

void drawFrame(Kaleidoscope& scene) {
    scene.renderFrame();
    if (snapshotFrameWanted()) {
        handFrameToSnapshots(scene);
    }
}

void drawLastFrame(Kaleidoscope& scene) {
    if (!snapshotsRequested()) {
        return;
    }
    scene.renderFrame();
    handFrameToSnapshots(scene);
}
