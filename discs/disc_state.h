// The disc subsystem's process-wide state: the field that discs reach theirs through.
#pragma once

class DiscField;

// The most recently constructed field; discs reach their field and scene through it.
extern DiscField* currentField;

// Back to the state of a fresh process: no field.
void resetDiscState();
