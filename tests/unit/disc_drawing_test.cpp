// Drawing the disc layer in a real Mesa context: what each disc emits (read back through GL's
// feedback mode), which faces back-face culling keeps, how a pass blends discs on real pixels, the
// logo strip and the turn, and one masked, tinted disc on real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "disc_scene_fixture.h"

namespace {

// One vertex as feedback mode reports it with GL_3D_COLOR_TEXTURE in RGBA mode.
struct FeedbackVertex {
    float x, y, z;
    float color[4];
    float tex[4];
};

struct FeedbackPrimitive {
    GLenum token;
    std::vector<FeedbackVertex> vertices;
};

constexpr int kVertexFloats = 11;

// Runs `draw` in feedback mode and returns the primitives that reached the rasteriser.
template <typename Draw>
std::vector<FeedbackPrimitive> feedback(Draw draw) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    std::vector<FeedbackPrimitive> primitives;
    const auto vertexAt = [&buffer](int at) {
        FeedbackVertex v{};
        std::copy(&buffer[at], &buffer[at] + 3, &v.x);
        std::copy(&buffer[at + 3], &buffer[at + 7], v.color);
        std::copy(&buffer[at + 7], &buffer[at + 11], v.tex);
        return v;
    };
    for (int at = 0; at < used;) {
        FeedbackPrimitive primitive{static_cast<GLenum>(buffer[at++]), {}};
        int count = 0;
        switch (primitive.token) {
        case GL_POLYGON_TOKEN:
            count = static_cast<int>(buffer[at++]);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++at;
            break;
        default:
            count = 1;
            break;
        }
        for (int i = 0; i < count; ++i, at += kVertexFloats) {
            primitive.vertices.push_back(vertexAt(at));
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

// A disc with settled looks, facing the camera square on.
Disc plainDisc(float x, bool box) {
    Disc disc;
    disc.position = {x, -0.5f, 0.0f};
    disc.life = 0.3f;
    disc.size = 0.5f;
    disc.boxFlag = box ? 1 : 0;
    disc.cellU = 0.25f;
    disc.cellWidth = 0.125f;
    disc.cellHeight = 1.0f;
    disc.baseColor[0] = disc.baseColor[1] = disc.baseColor[2] = disc.baseColor[3] = 1.0f;
    return disc;
}

// The box corners in disc coordinates and the four faces drawn from them.
const std::array<std::array<float, 3>, 8> kCorners = {{
    {-1, -1, 1},
    {1, -1, 1},
    {1, 1, 1},
    {-1, 1, 1},
    {-1, -1, -1},
    {1, -1, -1},
    {1, 1, -1},
    {-1, 1, -1},
}};
const char* const kFaceNames[4] = {"z+", "z-", "x+", "x-"};
const std::array<std::set<int>, 4> kFaceCorners = {{{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 5, 6}, {0, 3, 4, 7}}};

}  // namespace

class DiscDrawing : public DiscSceneTest {
protected:
    void SetUp() override {
        DiscSceneTest::SetUp();
        placeCamera();
        glDisable(GL_DEPTH_TEST);
    }

    // The window position of a box corner of `disc` when drawn under the current modelview.
    std::array<double, 3> project(const Disc& disc, int corner) const {
        GLdouble modelview[16];
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const auto& c = kCorners[corner];
        std::array<double, 3> window{};
        gluProject(disc.position.x + c[0] * disc.size, disc.position.y + c[1] * disc.size,
                   disc.position.z + c[2], modelview, projection, viewport, &window[0], &window[1],
                   &window[2]);
        return window;
    }

    // The faces of `disc` that survive culling, named as in kFaceNames. Filled polygons reach
    // feedback as triangles; three corners of a triangle belong to exactly one face.
    std::set<std::string> survivingFaces(const Disc& disc) const {
        std::array<std::array<double, 3>, 8> corners;
        for (int i = 0; i < 8; ++i) {
            corners[i] = project(disc, i);
        }
        std::set<std::string> faces;
        for (const FeedbackPrimitive& primitive : feedback([&disc] { disc.draw(); })) {
            std::set<int> seen;
            for (const FeedbackVertex& v : primitive.vertices) {
                for (int i = 0; i < 8; ++i) {
                    if (std::hypot(v.x - corners[i][0], v.y - corners[i][1]) < 0.01 &&
                        std::fabs(v.z - corners[i][2]) < 1e-4) {
                        seen.insert(i);
                    }
                }
            }
            for (int face = 0; face < 4; ++face) {
                if (seen.size() == 3 && std::includes(kFaceCorners[face].begin(), kFaceCorners[face].end(),
                                                      seen.begin(), seen.end())) {
                    faces.insert(kFaceNames[face]);
                }
            }
        }
        return faces;
    }

    GLuint makeTexture() {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
};

TEST_F(DiscDrawing, AFlatDiscEmitsFourVerticesAndABoxSixteen) {
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);  // one feedback point per vertex
    for (bool box : {false, true}) {
        const Disc disc = plainDisc(0.5f, box);
        const auto primitives = feedback([&disc] { disc.draw(); });
        EXPECT_EQ(primitives.size(), box ? 16u : 4u);
        for (const FeedbackPrimitive& primitive : primitives) {
            EXPECT_EQ(primitive.token, static_cast<GLenum>(GL_POINT_TOKEN));
        }
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(DiscDrawing, OnlyBitZeroOfTheBoxFlagMakesABox) {
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    Disc disc = plainDisc(0.5f, false);
    disc.boxFlag = 2;
    EXPECT_EQ(feedback([&disc] { disc.draw(); }).size(), 4u);
    disc.boxFlag = 3;
    EXPECT_EQ(feedback([&disc] { disc.draw(); }).size(), 16u);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

struct CullCase {
    const char* name;
    float x;
    bool mirrored;
    std::set<std::string> faces;
};

void PrintTo(const CullCase& c, std::ostream* out) {
    *out << c.name;
}

class DiscCulling : public DiscDrawing, public testing::WithParamInterface<CullCase> {};

TEST_P(DiscCulling, BackFaceCullingKeepsTheFacesThatWindTowardsTheCamera) {
    const CullCase& c = GetParam();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (c.mirrored) {
        // The mirrored copy of the figure: flipped in x, with the front face flipped to match.
        glScalef(-1, 1, 1);
        glFrontFace(GL_CW);
    }
    EXPECT_EQ(survivingFaces(plainDisc(c.x, true)), c.faces);
    EXPECT_EQ(survivingFaces(plainDisc(c.x, false)), std::set<std::string>{"z+"});
    glFrontFace(GL_CCW);
}

// Both z faces face the camera. The x faces wind towards -x, so they show on a disc whose copy
// lies right of the camera and turn away on one to its left; a mirrored copy shows the mirror
// image of what the plain copy shows.
INSTANTIATE_TEST_SUITE_P(
    Transforms, DiscCulling,
    testing::Values(CullCase{"PlainRightOfCamera", 2.0f, false, {"z+", "z-", "x+", "x-"}},
                    CullCase{"PlainLeftOfCamera", -2.0f, false, {"z+", "z-"}},
                    CullCase{"MirroredFromTheRight", 2.0f, true, {"z+", "z-", "x+", "x-"}},
                    CullCase{"MirroredFromTheLeft", -2.0f, true, {"z+", "z-"}}),
    [](const testing::TestParamInfo<CullCase>& info) { return std::string(info.param.name); });

TEST_F(DiscDrawing, TextureCoordinatesPutTheCellUprightOnEveryFace) {
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    Disc disc = plainDisc(2.0f, true);
    disc.cellU = 0.375f;
    disc.cellV = 0.0f;
    disc.cellWidth = 0.125f;
    disc.cellHeight = 1.0f;
    const auto points = feedback([&disc] { disc.draw(); });
    ASSERT_EQ(points.size(), 16u);
    const float centreY = static_cast<float>(project(disc, 0)[1] + project(disc, 3)[1]) / 2;
    for (const FeedbackPrimitive& point : points) {
        const FeedbackVertex& v = point.vertices[0];
        // The top edge (y = +1) takes the cell's first row, at cellV.
        EXPECT_FLOAT_EQ(v.tex[1], v.y > centreY ? 0.0f : 1.0f);
        EXPECT_TRUE(v.tex[0] == 0.375f || v.tex[0] == 0.5f) << v.tex[0];
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(DiscDrawing, TheAlphaPulsesFromTheSecondAlphaAtBirthToTheBaseAlpha) {
    glDisable(GL_CULL_FACE);
    Disc disc = plainDisc(0.0f, false);
    disc.baseColor[0] = 0.2f;
    disc.baseColor[1] = 0.4f;
    disc.baseColor[2] = 0.6f;
    disc.baseColor[3] = 0.7f;
    disc.colorDelta[3] = 0.25f - 0.7f;
    const struct {
        float life;
        float alpha;
    } cases[] = {{0.0f, 0.25f}, {0.125f, 0.7f}, {0.25f, 0.25f}, {0.0625f, 0.475f}};
    for (const auto& c : cases) {
        disc.life = c.life;
        const auto primitives = feedback([&disc] { disc.draw(); });
        ASSERT_FALSE(primitives.empty());
        for (const FeedbackPrimitive& primitive : primitives) {
            for (const FeedbackVertex& v : primitive.vertices) {
                EXPECT_NEAR(v.color[0], 0.2f, 1e-3f);
                EXPECT_NEAR(v.color[1], 0.4f, 1e-3f);
                EXPECT_NEAR(v.color[2], 0.6f, 1e-3f);
                EXPECT_NEAR(v.color[3], c.alpha, 2e-3f) << "life " << c.life;
            }
        }
    }
}

TEST_F(DiscDrawing, APassBlendsEachDiscOverWhatIsAlreadyThereWhateverDepthStateItFinds) {
    // An opaque mask, so that a disc's own alpha alone decides how much of it shows.
    const std::vector<unsigned char> opaque(std::size_t{512} * 64, 255);
    const GLuint texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 512, 64, 0, GL_ALPHA, GL_UNSIGNED_BYTE, opaque.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    field->masks->discMask.textureName = texture;

    // Half-transparent red, then half-transparent blue behind it, both over the centre.
    Disc nearer = plainDisc(0.0f, false);
    nearer.position = {0.0f, 0.0f, 2.0f};
    nearer.baseColor[1] = nearer.baseColor[2] = 0.0f;
    nearer.baseColor[3] = 0.5f;
    Disc farther = nearer;
    farther.position.z = 0.0f;
    farther.baseColor[0] = 0.0f;
    farther.baseColor[2] = 1.0f;

    // A frame with glow leaves the depth test on; the pass must draw the farther disc over the
    // nearer one all the same, as each disc is blended over what the pass has drawn before it.
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->sceneTime = 0;
    field->beginDraw(false);
    nearer.draw();
    farther.draw();
    field->endDraw();

    const std::vector<std::uint8_t> rgb = gl.readRgb();
    const std::uint8_t* centre = &rgb[(static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 3];
    // Grey 0.5, then red at half: (0.75, 0.25, 0.25), then blue at half: (0.375, 0.125, 0.625).
    const bool ok =
        std::abs(centre[0] - 96) <= 3 && std::abs(centre[1] - 32) <= 3 && std::abs(centre[2] - 159) <= 3;
    if (!ok) {
        writeRgbPng("disc_pass_blending_failure.png", rgb, kSize, kSize);
    }
    EXPECT_TRUE(ok) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    // The glow's quads after the pass count on culling still being on.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DiscDrawing, TheFigureTurnsClockwiseByOneDegreePerSecond) {
    glLoadIdentity();
    scene->sceneTime = 90.0;
    field->beginDraw(false);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    field->endDraw();
    // A turn of -90 degrees about z sends +x to -y and +y to +x.
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
    }
}

TEST_F(DiscDrawing, TheLogoStripCyclesFromYellowToBlueAndStandsStillWhileTheFigureTurns) {
    glDisable(GL_CULL_FACE);
    const struct {
        float time;
        float r, g, b;
    } cases[] = {{0.0f, 1, 1, 0}, {10.0f * 3.14159265f, 0, 0, 1}, {90.0f, -1, -1, -1}};
    std::vector<FeedbackPrimitive> atZero;
    for (const auto& c : cases) {
        scene->sceneTime = c.time;
        const auto primitives = feedback([this] {
            field->beginDraw(true);
            field->endDraw();
        });
        ASSERT_FALSE(primitives.empty()) << "time " << c.time;
        for (const FeedbackPrimitive& primitive : primitives) {
            for (const FeedbackVertex& v : primitive.vertices) {
                const float cycle = (std::cos(c.time * 0.1f) + 1) * 0.5f;
                EXPECT_NEAR(v.color[0], c.r >= 0 ? c.r : cycle, 1e-3f);
                EXPECT_NEAR(v.color[1], c.g >= 0 ? c.g : cycle, 1e-3f);
                EXPECT_NEAR(v.color[2], c.b >= 0 ? c.b : 1 - cycle, 1e-3f);
                EXPECT_NEAR(v.color[3], 0.1f, 1e-3f);
                // Below and right of the centre.
                EXPECT_GT(v.x, kSize / 2);
                EXPECT_LT(v.y, kSize / 2);
            }
        }
        if (c.time == 0.0f) {
            atZero = primitives;
        } else {
            ASSERT_EQ(primitives.size(), atZero.size());
            for (std::size_t i = 0; i < primitives.size(); ++i) {
                for (std::size_t k = 0; k < primitives[i].vertices.size(); ++k) {
                    EXPECT_NEAR(primitives[i].vertices[k].x, atZero[i].vertices[k].x, 1e-3f);
                    EXPECT_NEAR(primitives[i].vertices[k].y, atZero[i].vertices[k].y, 1e-3f);
                }
            }
        }
    }
}

TEST_F(DiscDrawing, WithoutTheLogoBeginDrawEmitsNothing) {
    EXPECT_TRUE(feedback([this] {
                    field->beginDraw(false);
                    field->endDraw();
                }).empty());
}

TEST_F(DiscDrawing, ADiscIsTintedAndCutByItsOwnCellOfTheMask) {
    // A 512 x 64 alpha mask whose cell 2 is opaque in its upper half only; every other cell is
    // transparent, so a disc that picked the wrong cell would draw nothing.
    std::vector<unsigned char> alpha(std::size_t{512} * 64, 0);
    for (int row = 0; row < 32; ++row) {
        for (int column = 128; column < 192; ++column) {
            alpha[row * 512 + column] = 255;
        }
    }
    const GLuint texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 512, 64, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    field->masks->discMask.textureName = texture;
    field->masks->discMask.width = 512;
    field->masks->discMask.height = 64;

    field->drift.uniform = true;
    field->drift.fieldImage = 2;
    field->drift.sizeSpread = 0.25f;  // size 0.5
    Disc& disc = field->discs[0];
    disc.respawn();
    disc.position = {0, 0, 0};
    disc.angle = 0;
    disc.boxFlag = 0;
    disc.life = 0.125f;  // pulse 0: the base colour
    disc.baseColor[0] = 1;
    disc.baseColor[1] = 0.5f;
    disc.baseColor[2] = 0;
    disc.baseColor[3] = 1;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->sceneTime = 0;
    field->beginDraw(false);
    disc.draw();
    field->endDraw();
    const std::vector<std::uint8_t> rgb = gl.readRgb();
    const auto pixel = [&rgb](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * kSize + x) * 3]; };

    // The face at z = +1 is 4.5 units from the camera: about 14 pixels each way from the centre.
    const int centre = kSize / 2;
    const std::uint8_t* upper = pixel(centre, centre + 7);
    const std::uint8_t* lower = pixel(centre, centre - 7);
    const std::uint8_t* outside = pixel(centre + 40, centre + 7);
    const bool ok = upper[0] > 240 && std::abs(upper[1] - 128) < 6 && upper[2] < 10 &&
                    lower[0] + lower[1] + lower[2] < 10 && outside[0] + outside[1] + outside[2] < 10;
    if (!ok) {
        writeRgbPng("disc_masked_tinted_failure.png", rgb, kSize, kSize);
    }
    EXPECT_TRUE(ok) << "upper " << int(upper[0]) << "," << int(upper[1]) << "," << int(upper[2]) << " lower "
                    << int(lower[0]) << "," << int(lower[1]) << "," << int(lower[2]) << " outside "
                    << int(outside[0]) << "," << int(outside[1]) << "," << int(outside[2]);
}
