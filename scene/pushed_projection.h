// Drawing through a projection of its own for a stretch of the frame. Every push saves both
// matrices and replaces the projection; the one pop puts both back and leaves the modelview
// matrix current, as the frame expects between its steps.
#pragma once

// An orthographic projection of the box, for pictures laid flat; the modelview starts as identity.
void pushFlatProjection(double left, double right, double bottom, double top);
// The scene's perspective at the camera's near and far distances, through a frustum of the given
// half extents at unit distance; the modelview is kept.
void pushFrustumProjection(double halfWidth, double halfHeight);
void popProjection();
