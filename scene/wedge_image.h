// One wedge of the mirrored figure as a texture: drawn once, it is laid around the centre as a
// textured triangle per copy, each turned or mirrored into its slot, in place of drawing every
// disc again in every copy (scene/wedge_image.cpp).
#pragma once

#include <vector>

#include "common/gl.h"
#include "scene/scene_viewport.h"

struct WedgeImage {
    // The wedge's colours as its discs blend over black, and above them its coverage: one minus
    // the share of what lies under it that still shows through, grey.
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    // The last tile read back from the framebuffer on its way into the texture.
    std::vector<unsigned char> pixels;
};

// A box of pixels from its lower-left corner, its right and top edges excluded.
struct PixelBox {
    int left;
    int bottom;
    int right;
    int top;
};

// A texture of at least `width` x `height` texels, made or made larger as needed; false when GL's
// largest texture is smaller.
bool fitWedgeImage(WedgeImage* image, int width, int height);
void deleteWedgeImage(WedgeImage* image);
// Whether the logo strip, drawn before the figure, reaches the glow's copy in the view's corner.
bool logoMeetsGlowCopy(const SceneViewport& view);
// Whether a context of this version and extension string samples textures with a LOD bias
// (EXT_texture_lod_bias, core since OpenGL 1.4); null strings (no current context) do not.
bool textureLodBiasPresent(const char* version, const char* extensions);
