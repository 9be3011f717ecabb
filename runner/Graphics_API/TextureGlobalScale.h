// The texture global scale: images decoded for textures (and textures made
// on demand) are reduced by it. 1 at start.
#pragma once

int TextureGlobalScale_Get();
// Any positive power of two; other values are refused (false, unchanged).
bool TextureGlobalScale_Set(int scale);
bool TextureGlobalScale_IsValid(int scale);
void TextureGlobalScale_Reset();
