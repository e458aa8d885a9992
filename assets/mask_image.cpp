// Placeholder until the JPEG decoder lands: no mask loads.
#include "assets/mask_image.h"

bool loadMaskImage(MaskImage&, const char*) { return false; }
bool uploadMaskTexture(MaskImage&) { return false; }
