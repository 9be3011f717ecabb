// The drawing module put back to the state a runner starts in.
#pragma once

// Render state, matrices and their stacks, the display and window records,
// the overlay, views, projections, the texture switches, surfaces, shaders,
// vertex buffers and formats. Sprites, fonts and backgrounds let go of their
// textures first (their modules' resets).
void Graphics_Reset();
