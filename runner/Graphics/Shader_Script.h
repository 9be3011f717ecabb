// Shaders as scripts choose and query them, by their index in the game's
// shader table. A missing index is reported as an illegal handle.
#pragma once
#include <cstdint>

// The shader drawing uses from the next draw on; -1 for the default. A
// missing index is reported and changes nothing.
void Shader_SetByIndex(int64_t index);
// Back to the default shader, after drawing what is batched.
void Shader_ResetForScript();
// The index of the shader chosen, -1 for the default.
int32_t Shader_PendingIndex();
// The uniform's handle and the sampler's texture unit in an existing shader
// (-1 when it has none by that name).
int32_t Shader_FindUniformAt(int64_t index, const char* name);
int32_t Shader_FindSamplerAt(int64_t index, const char* name);
bool Shader_IsCompiledAt(int64_t index);
// Whether the device runs vertex and pixel shaders of version 2 or later.
bool Shader_AreSupported();
// The current world matrix into a matrix uniform of the current shader.
void Shader_SetUniformWorldMatrix(int32_t handle);
// A script number as an int uniform's value: clamped to 32 bits, NaN as 0.
int Shader_UniformInt(double value);
