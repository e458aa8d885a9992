// Cutting each copy of the disc layer to its wedge: the GL steps of the mirrored pass, shared
// with the benchmark's reference loop.
#pragma once

#include "common/gl.h"

// Clips what is drawn next to the wedge between the two planes. Given after the copy's turn, the
// planes turn with the copy; `frontFace` is the winding of the copy's front faces.
void clipWedgeCopy(GLenum frontFace, const double* plane0, const double* plane1);
// No clipping, counter-clockwise front faces.
void endWedgeClipping();
