// The GUI layer's space: its size or maximise settings, the matrix that
// maps GUI points into the window and its inverse, and the GUI rectangle
// visible in the window.
#pragma once

struct GuiRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct GuiMatrices {
    float matrix[16];
    float inverse[16];
    float sx = 1, sy = 1, ox = 0, oy = 0;
};

// The GUI size (a size of 0 or less counts as not set); maximise mode off.
// Applied at once inside the GUI pass, else at the next one.
void GUI_SetSize(int width, int height);
// Maximise mode: scales 1 and no offsets, then the arguments present in
// order x scale, y scale, x offset, y offset (count 0-4). A scale of 0
// counts as not set.
void GUI_SetMaximise(int count, const float* args);
// -1 while not set.
int GUI_GetWidth();
int GUI_GetHeight();

GuiMatrices GUI_BuildMatrices();
// The view matrix becomes the GUI matrix; the inverse and the visible GUI
// rectangle are kept.
void GUI_ApplyProjection();
// Full-window view port and orthographic projection, then the GUI matrix.
void GUI_ResetProjection();
// Maps window pixels to GUI coordinates (the last applied inverse).
const float* GUI_GetInverse();
GuiRect GUI_GetVisibleRect();

// Set while the GUI events of the room draw pass run.
void GUI_SetInPass(bool on);
bool GUI_InPass();

// Start state (a fresh process, tests).
void GUI_ResetState();
