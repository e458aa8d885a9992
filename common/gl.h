// OpenGL 1.1 and GLU, with what each platform's headers need before them.
#pragma once

#ifdef _WIN32
#include "app/platform/win32_api.h"
#endif
#include <GL/gl.h>
#include <GL/glu.h>
