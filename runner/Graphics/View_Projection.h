// The render size, the 2D view projection, its view bounds and the sprite
// cull rectangle worked out from them.
#pragma once

// Clamped to the primary screen; an unchanged size rebuilds nothing.
void Screen_SetRenderSize(int width, int height);
void Screen_GetRenderSize(int& width, int& height);
// A look-at over the region's centre turned by the angle (degrees), with an
// orthographic projection (perspective in 3D mode with perspective on).
void View_SetProjection(float x, float y, float width, float height, float angle);
// The room rectangle the region covers once turned by the angle.
void Draw_SetViewBounds(float x, float y, float width, float height, float angle);
// Rebuilds the cull rectangle from the bounds through the inverse world
// matrix, only when the transforms changed since the last build.
void Draw_UpdateCullRect();
