// The scene's views over the platform's drawables of a window (app/platform/platform.h).
#include "app/monitor_drawables.h"

#include "app/platform/platform.h"

namespace {

GlArea areaOf(const SceneViewport& view) {
    return GlArea{view.x, view.y, view.width, view.height};
}

SceneViewport drawInto(void* context, const SceneViewport& view) {
    // The place returned can differ from the view asked for when the monitor has its own surface,
    // so drawing has to use the returned one.
    const GlArea place = drawIntoWindowArea(static_cast<HDC>(context), areaOf(view));
    return SceneViewport{place.x, place.y, place.width, place.height};
}

bool copyBetween(void* context, const SceneViewport& from, const SceneViewport& to) {
    return copyBetweenWindowDrawables(static_cast<HDC>(context), areaOf(from), areaOf(to)) != FALSE;
}

}  // namespace

ViewDrawables monitorDrawables(HDC deviceContext) {
    // The device context travels as the untyped context pointer, which both functions cast back to
    // HDC.
    return ViewDrawables{drawInto, copyBetween, deviceContext};
}
