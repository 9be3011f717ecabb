// draw_texture_flush: the batched vertices drawn, then every texture page
// unloaded (a debugger is told).
#pragma once

void Texture_FlushAll();
