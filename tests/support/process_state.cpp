// One reset for the whole process, from each subsystem's own.
#include "support/process_state.h"

#include "app/app_state.h"
#include "app/platform/platform.h"
#include "assets/mask_testing.h"
#include "common/random.h"
#include "discs/disc_state.h"
#include "scene/scene_state.h"
#include "snapshot/snapshot_state.h"

void resetProcessState() {
    resetPlatformState();
    resetAppState();
    resetSceneState();
    resetDiscState();
    resetSnapshotState();
    resetAssetState();
    seedRandom(1);
}
