// The scene's construction, projection, resizing, toggles and the per-scene glow texture, in a
// real GL context.
#include "scene/kaleidoscope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "common/gl.h"
#include "common/random.h"
#include "discs/disc_field.h"
#include "discs/disc_state.h"
#include "scene/glow.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

namespace {

using KaleidoscopeTest = SceneTest;

// Wrapped in a struct so that a whole matrix can be returned and copied by value. The elements
// keep OpenGL's column-major order, so a translation sits in m[12] to m[14].
struct Matrix {
    GLdouble m[16];
};

// Takes the name of a matrix query, such as GL_MODELVIEW_MATRIX, and not a matrix mode such as
// GL_MODELVIEW. It reads the top of that stack whatever mode is selected.
Matrix currentMatrix(GLenum which) {
    Matrix result{};
    glGetDoublev(which, result.m);
    return result;
}

// The matrix gluPerspective makes for this aspect, computed in the same context.
Matrix perspective(double aspect) {
    GLint mode = 0;
    // The mode is saved here and put back at the end because the resize test calls this helper
    // before it checks which mode the scene left selected.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    // The scene's own projection waits on the stack while the reference is built, so the reference
    // has to be read before the pop.
    glPushMatrix();
    glLoadIdentity();
    // With a 90 degree field of view m[5] is 1 and m[0] is 1 / aspect, so 800 by 600 gives 0.75.
    gluPerspective(90.0, aspect, 1.0, 20.0);
    const Matrix result = currentMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
    return result;
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected) {
    for (int i = 0; i < 16; ++i) {
        // Checked apart from the difference, so that an aspect divided by a zero height is
        // reported as an infinite or undefined element.
        EXPECT_TRUE(std::isfinite(actual.m[i])) << i;
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-6) << i;
    }
}

// Holds x, y, width and height in that order, as a vector so that one EXPECT_EQ compares and
// prints all four.
std::vector<GLint> viewport() {
    std::vector<GLint> v(4);
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

}  // namespace

// What the scene's other tests do not see: the configurations it offers, and the depth state
// it leaves for its frames (the toggles, the clock, the field and the projection of a new scene
// each have their own tests).
TEST_F(KaleidoscopeTest, ANewSceneOffersEightConfigurationsThatCloseTheCircleAndSetsTheDepthState) {
    Kaleidoscope scene(1920, 1080);

    for (int k = 0; k < kWedgeConfigurations; ++k) {
        const MirrorWedge& wedge = scene.wedges[k];
        // The counts run from 10 at k = 0 to 24 at k = 7, and the angles shrink from 36 to 15
        // degrees to match. The product is compared with a tolerance because 360 / 14, for one,
        // has no exact float.
        EXPECT_EQ(wedge.wedgeCount, 10 + 2 * k) << k;
        EXPECT_NEAR(wedge.angle * static_cast<float>(wedge.wedgeCount), 360.0f, 1e-3f) << k;
    }
    // The pointer and the index are stored separately, so they have to be checked against each
    // other.
    EXPECT_EQ(scene.currentWedge, &scene.wedges[scene.currentWedgeIndex]);
    EXPECT_FALSE(wedgeTransition.inProgress) << "the first configuration shows at once";

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // GL starts out with GL_LESS, so this value shows that the scene set it. GL_LEQUAL lets a
    // later fragment at the same depth draw over an earlier one.
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLdouble clearDepth = 0.0;
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0);
    GLint hint = 0;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
    // GL keeps an error flag until it is read, so this covers the construction as well as the
    // queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KaleidoscopeTest, SeedComesFromTheCalendarTimeAndOneDrawIsDiscardedBeforeTheWedge) {
    // Retry if the second ticks over during construction, so the seed is known.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Kaleidoscope scene(256, 256);
        // Equal readings on both sides mean the constructor saw this same second. Otherwise the
        // scene is dropped and the next attempt builds a new one.
        if (std::time(nullptr) != before) {
            continue;
        }
        // Restarts the shared generator from the seed the constructor should have used, to replay
        // its draws. A time of 1000, for example, gives the seed 232.
        seedRandom(static_cast<unsigned int>(before % 256));
        // Stands for the draw the scene throws away. Without it the next line would compare
        // against the wrong number of the sequence.
        nextRandom();
        // The cast drops the fraction, so a draw of 0.4 becomes 3.2 and picks configuration 3.
        EXPECT_EQ(scene.currentWedgeIndex, static_cast<int>(unitRandom() * 8));
        return;
    }
    FAIL() << "the clock kept ticking over during construction";
}

TEST_F(KaleidoscopeTest, DestroyingTheSceneReleasesItsDiscFieldAndDeletesItsTextures) {
    std::vector<GLuint> textures;
    {
        Kaleidoscope scene(256, 256);
        EXPECT_EQ(currentField, scene.discField.get());
        // The names are copied out while the scene lives, because its field is gone after the
        // block and glowTexture is back to 0.
        textures = {scene.discField->masks->discMask.textureName,
                    scene.discField->masks->logoMask.textureName, glowTexture};
        for (GLuint texture : textures) {
            // GL reports a name as a texture only once it has been bound, so a name that was
            // merely reserved would fail here.
            ASSERT_TRUE(glIsTexture(texture)) << texture;
        }
    }
    EXPECT_EQ(currentField, nullptr);
    EXPECT_EQ(glowTexture, 0u);
    // The context lives on, so only the scene can have deleted them.
    for (GLuint texture : textures) {
        EXPECT_FALSE(glIsTexture(texture)) << texture;
    }
}

TEST_F(KaleidoscopeTest, AFieldDeletesItsOwnMaskTexturesAndNoOneElses) {
    Kaleidoscope scene(256, 256);
    const MaskSet sceneMasks = *scene.discField->masks;
    MaskSet ownMasks;
    {
        // A second field on the same scene, in a block of its own so that it is destroyed while
        // the scene and its field live on.
        DiscField field(&scene);
        field.init();
        // Copies the names out, since field.masks cannot be reached once the field is destroyed.
        ownMasks = *field.masks;
        ASSERT_TRUE(glIsTexture(ownMasks.discMask.textureName));
        ASSERT_TRUE(glIsTexture(ownMasks.logoMask.textureName));
    }
    EXPECT_FALSE(glIsTexture(ownMasks.discMask.textureName));
    EXPECT_FALSE(glIsTexture(ownMasks.logoMask.textureName));
    EXPECT_TRUE(glIsTexture(sceneMasks.discMask.textureName));
    EXPECT_TRUE(glIsTexture(sceneMasks.logoMask.textureName));
    EXPECT_TRUE(glIsTexture(glowTexture));
}

TEST_F(KaleidoscopeTest, ResizeResetsViewportAndProjectionButNotTheModelview) {
    Kaleidoscope scene(1920, 1080);
    // Relies on the constructor leaving the modelview mode selected. The translation is a mark
    // that a reset to identity during the resize would wipe out.
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    const Matrix modelview = currentMatrix(GL_MODELVIEW_MATRIX);

    scene.resize(800, 600);
    EXPECT_EQ(scene.width, 800);
    EXPECT_EQ(scene.height, 600);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 800, 600}));
    expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX), perspective(800.0 / 600.0));
    expectMatrixNear(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(KaleidoscopeTest, ZeroHeightKeepsTheProjectionFinite) {
    Kaleidoscope scene(800, 0);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 800, 0}));
    // The expected aspect is 800 / 1: a zero height counts as one for the projection, while the
    // viewport keeps the real 0.
    expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX), perspective(800.0));
    // An ordinary size in between gives the projection another value, so the last check can pass
    // only if the resize to zero height computes it anew.
    scene.resize(640, 480);
    scene.resize(1000, 0);
    EXPECT_EQ(scene.height, 0);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 1000, 0}));
    expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX), perspective(1000.0));
}

TEST_F(KaleidoscopeTest, TogglesFlipAndSurviveResizesButNotANewScene) {
    {
        Kaleidoscope scene(256, 256);
        scene.toggleMirrors();
        scene.toggleGlow();
        EXPECT_TRUE(scene.mirrorsOff);
        EXPECT_TRUE(scene.glowOff);
        scene.resize(300, 200);
        EXPECT_TRUE(scene.mirrorsOff);
        EXPECT_TRUE(scene.glowOff);
        scene.toggleMirrors();
        scene.toggleGlow();
        EXPECT_FALSE(scene.mirrorsOff);
        EXPECT_FALSE(scene.glowOff);
        // Leaves the mirrors off as the scene is destroyed, so a flag carried over to the next
        // scene would show.
        scene.toggleMirrors();
    }
    Kaleidoscope next(256, 256);
    EXPECT_FALSE(next.mirrorsOff);
    EXPECT_FALSE(next.glowOff);
}

TEST_F(KaleidoscopeTest, EverySceneTestsForGlowAndMakesAZeroedTextureInItsOwnContext) {
    // Lets go of the fixture's context, so that each pass below runs in one it made itself.
    gl.reset();
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        // Declared before the scene and so destroyed after it: the scene needs a current context
        // to delete its textures.
        HeadlessGl windowGl;
        ASSERT_TRUE(windowGl.ready());
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        Kaleidoscope scene(256, 256);
        ASSERT_EQ(glowSupported, glowExtensionsPresent(extensions));
        // Mesa's compatibility contexts offer both extensions; without them the glow is never tested.
        ASSERT_TRUE(glowSupported);
        ASSERT_TRUE(glIsTexture(glowTexture));
        // The size, format, filter and pixel queries below all act on the bound texture, so they
        // describe the glow texture only if it is the one bound.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), glowTexture);
        GLint w = 0, h = 0, format = 0, minFilter = 0, magFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(w, kGlowTextureSize);
        EXPECT_EQ(h, kGlowTextureSize);
        // The old component count 4 and GL_RGBA both ask for four channels, and either may be
        // reported back.
        EXPECT_TRUE(format == 4 || format == GL_RGBA) << format;
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        // Prefilled with a value other than zero, so that a read that writes nothing cannot pass
        // for a zeroed texture.
        std::vector<GLubyte> pixels(kGlowTextureSize * kGlowTextureSize * 4, 0xAB);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
    }
}

// The check works on the string alone, so this test needs no context or scene. The null case
// matters because glGetString returns null when it fails.
TEST(GlowExtensions, BothNamesMustAppearAnywhereInTheString) {
    const struct {
        const char* extensions;
        bool glow;
    } cases[] = {
        {"GL_EXT_compiled_vertex_array GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_bgra GL_EXT_compiled_vertex_array", true},
        {"GL_EXT_compiled_vertex_array", false},
        {"GL_ARB_multitexture GL_EXT_bgra", false},
        {"", false},
        {nullptr, false},
        // A longer name that starts with one of them counts, as a plain substring search finds it.
        {"GL_EXT_compiled_vertex_arrays GL_ARB_multitexture_plus", true},
        {"GL_EXT_compiled_vertex GL_ARB_multi", false},
        {"gl_ext_compiled_vertex_array gl_arb_multitexture", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glowExtensionsPresent(c.extensions), c.glow) << (c.extensions ? c.extensions : "(null)");
    }
}
