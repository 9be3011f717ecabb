// What sprite drawing asks of the layers above it.
#pragma once

class CInstance;

// The test that lets culled drawing through while a newer-format game looks
// through a perspective camera; none by default.
void Sprite_SetPerspectiveCameraTest(bool (*test)());

// The instance being drawn by its default drawing (read by skeleton
// drawing); null outside it.
CInstance* Sprite_GetDrawingInstance();
void Sprite_SetDrawingInstance(CInstance* instance);
