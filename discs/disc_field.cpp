// Placeholder until the disc field lands.
#include "discs/disc_field.h"

DiscField* currentField = nullptr;

DiscField::DiscField(Kaleidoscope* owner) : scene(owner) { currentField = this; }
DiscField::~DiscField() {
    if (currentField == this) {
        currentField = nullptr;
    }
}
void DiscField::init() {}
void DiscField::resetDiscs() {}
void DiscField::update() {}
void DiscField::tick() {}
void DiscField::newTargets(float) {}
void DiscField::beginDraw(bool) {}
void DiscField::drawDiscs() {}
void DiscField::endDraw() {}
