// A disc field of its own on a real scene in a real GL context, seeded so that every run draws
// the same values. The scene builds its own field first; the test's field, made afterwards,
// becomes the current one.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/gl.h"
#include "common/random.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "support/headless_gl.h"

class DiscSceneTest : public testing::Test {
protected:
    static constexpr int kSize = 256;

    void SetUp() override {
        ASSERT_TRUE(gl.ready());
        scene = std::make_unique<Kaleidoscope>(kSize, kSize);
        ASSERT_NE(scene->currentWedge, nullptr);
        makeField(1234);
    }

    void TearDown() override {
        field.reset();
        scene.reset();
    }

    // A fresh field, constructed and initialised from a known point of the random sequence.
    void makeField(unsigned int seed) {
        field.reset();
        seedRandom(seed);
        field = std::make_unique<DiscField>(scene.get());
        field->init();
    }

    // The camera and projection of a frame, so that drawn discs land where the program puts them.
    void placeCamera() {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 1.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 5.5, 0, 0, 0, 0, 1, 0);
    }

    float edgeLength() const { return scene->currentWedge->edgeLength; }

    HeadlessGl gl{kSize, kSize};
    std::unique_ptr<Kaleidoscope> scene;
    std::unique_ptr<DiscField> field;
};
