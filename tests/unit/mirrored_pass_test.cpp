// The mirrored pass, seen through GL feedback: which copies of the disc layer reach the screen,
// at which rotation, mirrored or not, and cut to which wedge.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene_test_support.h"

namespace {

// One polygon as it reached the window: its centre's direction about the window centre in
// degrees, and whether it winds counter-clockwise on screen.
struct ScreenPolygon {
    double direction;
    bool counterClockwise;
    std::vector<std::pair<double, double>> vertices;
};

constexpr double kCentre = SceneTest::kWindowSize / 2.0;

double directionOf(double x, double y) {
    const double degrees = std::atan2(y - kCentre, x - kCentre) * 180.0 / M_PI;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// Runs `draw` in feedback mode and returns the polygons that survived culling and clipping.
template <typename Draw>
std::vector<ScreenPolygon> feedback(Draw draw) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflowed";
    std::vector<ScreenPolygon> polygons;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        EXPECT_EQ(token, GL_POLYGON_TOKEN);
        if (token != GL_POLYGON_TOKEN) {
            break;
        }
        const auto count = static_cast<int>(buffer[i++]);
        ScreenPolygon polygon{};
        double cx = 0.0, cy = 0.0, area = 0.0;
        for (int v = 0; v < count; ++v, i += 2) {
            polygon.vertices.emplace_back(buffer[i], buffer[i + 1]);
            cx += buffer[i];
            cy += buffer[i + 1];
        }
        for (int v = 0; v < count; ++v) {
            const auto& [x0, y0] = polygon.vertices[v];
            const auto& [x1, y1] = polygon.vertices[(v + 1) % count];
            area += x0 * y1 - x1 * y0;
        }
        polygon.direction = directionOf(cx / count, cy / count);
        polygon.counterClockwise = area > 0.0;
        polygons.push_back(polygon);
    }
    return polygons;
}

void placeCamera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

double normalised(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

double angularDistance(double a, double b) {
    const double d = std::fabs(normalised(a) - normalised(b));
    return std::min(d, 360.0 - d);
}

class MirroredPass : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = std::make_unique<Kaleidoscope>(kWindowSize, kWindowSize);
        ASSERT_NE(scene->discField->discs, nullptr);
        // Feedback sees the copies' discs only where they are drawn.
        scene->drawsEveryCopy = true;
        placeCamera();
    }
    void TearDown() override {
        scene.reset();
        SceneTest::TearDown();
    }

    // Every disc the same small flat square, centred `radius` out in the direction `degrees`.
    void placeAllDiscs(double degrees, double radius) {
        const double r = degrees * M_PI / 180.0;
        for (int i = 0; i < kDiscCount; ++i) {
            Disc& disc = scene->discField->discs[i];
            disc.position = {static_cast<float>(radius * std::cos(r)),
                             static_cast<float>(radius * std::sin(r)), 0.0f};
            disc.size = 0.1f;
            disc.angle = 0.0f;
            disc.boxFlag = 0;
        }
    }

    // Polygons of one whole uncut copy of the disc layer.
    std::size_t polygonsPerCopy() {
        scene->mirrored = false;
        const std::size_t count =
            feedback([&] {
                scene->drawFigure(scene->wedges[0], fullFigurePass(scene->activeViewport, false));
            }).size();
        scene->mirrored = true;
        return count;
    }

    std::unique_ptr<Kaleidoscope> scene;
};

// Counts polygons by (direction, winding), each direction matched to the nearest expected one.
std::map<std::pair<int, bool>, std::size_t> copiesByPlace(const std::vector<ScreenPolygon>& polygons,
                                                          const std::vector<double>& expectedDirections) {
    std::map<std::pair<int, bool>, std::size_t> counts;
    for (const ScreenPolygon& polygon : polygons) {
        int nearest = -1;
        for (std::size_t k = 0; k < expectedDirections.size(); ++k) {
            if (angularDistance(polygon.direction, expectedDirections[k]) < 4.0) {
                nearest = static_cast<int>(k);
            }
        }
        ++counts[{nearest, polygon.counterClockwise}];
    }
    return counts;
}

}  // namespace

TEST_F(MirroredPass, TwelveWedgesDrawSixPlainAndSixMirroredCopiesAtSixtyDegreeSteps) {
    const MirrorWedge& wedge = scene->wedges[1];
    ASSERT_EQ(wedge.wedgeCount, 12);
    const double discDirection = 270.0 + 15.0;
    placeAllDiscs(discDirection, 2.5);
    const std::size_t perCopy = polygonsPerCopy();
    ASSERT_GT(perCopy, 0u);

    const std::vector<ScreenPolygon> polygons =
        feedback([&] { scene->drawFigure(wedge, fullFigurePass(scene->activeViewport, false)); });
    // Plain copies keep their winding at the disc's place turned by 0, 60, ..., 300 degrees; the
    // mirrored ones are reflected across the copy's first side and wind the other way.
    std::vector<double> places;
    for (int i = 0; i < 12; i += 2) {
        places.push_back(discDirection + i * 30.0);
        places.push_back(180.0 - discDirection + i * 30.0);
    }
    const auto counts = copiesByPlace(polygons, places);
    EXPECT_EQ(polygons.size(), 12 * perCopy);
    for (std::size_t k = 0; k < places.size(); k += 2) {
        EXPECT_EQ((counts.count({static_cast<int>(k), true}) ? counts.at({static_cast<int>(k), true}) : 0),
                  perCopy)
            << "plain copy at rotation " << k / 2 * 60;
        EXPECT_EQ(
            (counts.count({static_cast<int>(k + 1), false}) ? counts.at({static_cast<int>(k + 1), false})
                                                            : 0),
            perCopy)
            << "mirrored copy at rotation " << k / 2 * 60;
    }
}

TEST_F(MirroredPass, EveryCopyIsCutToItsOwnWedge) {
    // The discs as the field made them, many of them across a wedge side.
    const MirrorWedge& wedge = scene->wedges[1];
    const std::vector<ScreenPolygon> polygons =
        feedback([&] { scene->drawFigure(wedge, fullFigurePass(scene->activeViewport, false)); });
    ASSERT_GT(polygons.size(), 100u);
    for (const ScreenPolygon& polygon : polygons) {
        // All of a polygon's vertices lie in one 30-degree slot starting at 270 + 30j degrees.
        const double slotOf = std::floor(normalised(polygon.direction - 270.0) / 30.0);
        const double from = 270.0 + 30.0 * slotOf;
        for (const auto& [x, y] : polygon.vertices) {
            if (std::hypot(x - kCentre, y - kCentre) < 3.0) {
                continue;  // too near the centre for a meaningful direction
            }
            const double into = normalised(directionOf(x, y) - from);
            EXPECT_TRUE(into < 30.5 || into > 359.5) << "vertex " << into << " degrees into its slot";
        }
    }
}

TEST_F(MirroredPass, MirrorsOffDrawOneUncutCopy) {
    // Outside the wedge: the clip planes would remove it, without mirrors it shows whole.
    placeAllDiscs(250.0, 2.0);
    scene->mirrored = true;
    EXPECT_TRUE(feedback([&] {
                    scene->drawFigure(scene->wedges[1], fullFigurePass(scene->activeViewport, false));
                }).empty());

    scene->mirrored = false;
    const std::vector<ScreenPolygon> polygons =
        feedback([&] { scene->drawFigure(scene->wedges[7], fullFigurePass(scene->activeViewport, false)); });
    ASSERT_FALSE(polygons.empty());
    std::size_t quadCorners = 0;
    for (const ScreenPolygon& polygon : polygons) {
        EXPECT_LT(angularDistance(polygon.direction, 250.0), 4.0);
        EXPECT_TRUE(polygon.counterClockwise);
        quadCorners += polygon.vertices.size();
    }
    // A hundred quads, whether they come back as quads or as pairs of triangles.
    EXPECT_TRUE(quadCorners == 400 || quadCorners == 600) << quadCorners;
}

TEST_F(MirroredPass, GlideAtThirtyThreeDegreesDrawsTwelveCopiesInSixIterations) {
    scene->selectWedge(0, false);
    scene->selectWedge(1, true);
    setClockMs(1000);
    scene->updateClock();
    const MirrorWedge& wedge = scene->wedgeForFrame();
    ASSERT_EQ(wedge.angle, 33.0f);
    ASSERT_EQ(wedge.wedgeCount, 11);

    // Near the second side, so that the extra copy and the first one stay apart on screen.
    const double discDirection = 270.0 + 25.0;
    placeAllDiscs(discDirection, 2.5);
    const std::size_t perCopy = polygonsPerCopy();
    // The figure turns one degree per second of scene time.
    const std::vector<ScreenPolygon> polygons =
        feedback([&] { scene->drawFigure(wedge, fullFigurePass(scene->activeViewport, false)); });
    std::vector<double> places;
    for (int i = 0; i < 11; i += 2) {
        places.push_back(discDirection + i * 33.0 - 1.0);
        places.push_back(180.0 - discDirection + i * 33.0 - 1.0);
    }
    const auto counts = copiesByPlace(polygons, places);
    EXPECT_EQ(polygons.size(), 12 * perCopy);
    for (std::size_t k = 0; k < places.size(); ++k) {
        const bool plain = k % 2 == 0;
        const auto found = counts.find({static_cast<int>(k), plain});
        EXPECT_EQ(found == counts.end() ? 0 : found->second, perCopy) << "copy " << k;
    }
}
