// The scene's views of a window over several monitors, drawn where the platform keeps each
// monitor's part of the window.
#pragma once

#include "app/platform/win32_api.h"
#include "scene/kaleidoscope.h"

// Where the views of the window of `deviceContext` are drawn, for as long as its device context
// lasts.
ViewDrawables monitorDrawables(HDC deviceContext);
