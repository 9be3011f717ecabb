// Shows the application surface in the back buffer, stretched over a
// rectangle or fitted into it at the surface's own aspect.
#pragma once

struct AppSurfaceRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Where a surface of sw × sh lands in (x, y, w, h): the whole rectangle,
// or with keepAspect the largest part of it at the surface's aspect,
// centred (bars above and below, or left and right).
AppSurfaceRect AppSurface_FitRect(int sw, int sh, float x, float y, float w, float h, bool keepAspect);
// Draws the surface there; nothing when it has no texture. With
// resetStates the z test, alpha test, culling, blending, fog, lighting and
// stencil are off for the draw; they get their values back after it and
// every state is sent again.
void AppSurface_Present(int id, float x, float y, float w, float h, bool keepAspect, bool resetStates);
// True when AppSurface_Present of the whole surface over (0, 0, w, h) with
// resetStates is a straight copy: the surface is w × h, so is the view
// port, and no shader, write mask, world transform or missing half-pixel
// offset changes a pixel on the way.
bool AppSurface_PresentIsCopy(int id, float w, float h);
// True when AppSurface_Present with resetStates would write every pixel of
// (x, y, w, h): the surface has a texture, fills the rectangle (no bars),
// and no game shader or colour write mask could leave a pixel unwritten.
bool AppSurface_Covers(int id, float x, float y, float w, float h, bool keepAspect);
