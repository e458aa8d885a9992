// Loading a mask: the RCDATA resource of the executable, decoded from memory, becomes a
// mipmapped texture of the current GL context (alpha for greyscale masks).
#include "assets/mask_image.h"

#include "app/platform/win32_api.h"
#include "assets/mask_decoder.h"
#include "common/gl.h"

namespace {

// The executable's own resources: a null module means the module that started the process, the
// same one the program's instance handle names.
bool findResourceBytes(const void* source, ResourceBlock* found) {
    const auto* name = static_cast<const char*>(source);
    HRSRC resource = FindResourceA(nullptr, name, RT_RCDATA);
    if (resource == nullptr) {
        return false;
    }
    const DWORD size = SizeofResource(nullptr, resource);
    if (size == 0) {
        return false;
    }
    HGLOBAL loaded = LoadResource(nullptr, resource);
    if (loaded == nullptr) {
        return false;
    }
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) {
        return false;
    }
    found->size = size;
    found->data = static_cast<const unsigned char*>(bytes);
    return true;
}

}  // namespace

bool loadMaskImage(MaskImage& image, const char* resourceName, std::int32_t cellSize) {
    if (!decodeMask(image, findResourceBytes, resourceName)) {
        return false;
    }
    if (cellSize > 0 && image.bitsPerPixel == 8) {
        image.cellOutlines = outlineCells(image.pixels, image.width, image.height, cellSize);
    }
    return uploadMaskTexture(image);
}

bool uploadMaskTexture(MaskImage& image) {
    GLuint name = 0;
    glGenTextures(1, &name);
    image.textureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));

    const GLenum format = image.bitsPerPixel == 24 ? GL_RGB : GL_ALPHA;
    // The rows are tightly packed. Both masks' rows are a multiple of four bytes long, but a
    // colour or narrow image's need not be, and the default alignment would read past each row.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.pixels);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR_MIPMAP_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), image.width, image.height, format,
                      GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);

    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    releaseMaskPixels(image);
    return true;
}

void deleteMaskTexture(MaskImage& image) {
    if (image.textureName != 0) {
        const GLuint name = image.textureName;
        glDeleteTextures(1, &name);
        image.textureName = 0;
    }
}
