// Shaders of the archive (SHDR): one record per shader with its source
// texts, built by the GPU device at load, chosen by scripts, fed the
// built-in br_ uniforms whenever one becomes current.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Graphics_API/GpuDevice.h"

// One uniform or sampler of a built shader. Values go in registers of four
// components: rows x elements of them, starting at the location.
struct ShaderUniform {
    std::string name;
    int location = -1;
    bool sampler = false;
    int unit = -1;          // samplers: the texture unit, which is also the stage
    int columns = 1, rows = 1, elements = 1;
    int registerCount = 1;
};

struct NativeShader {
    GpuShader shader = 0;
    std::vector<ShaderUniform> uniforms;
};

enum ShaderText : int { ShaderText_EsVertex, ShaderText_EsFragment, ShaderText_GlslVertex, ShaderText_GlslFragment,
                        ShaderText_HlslVertex, ShaderText_HlslFragment, ShaderText_FourthVertex,
                        ShaderText_FourthFragment, ShaderText_Count };

struct ShaderRecord {
    int index = 0;
    const char* name = "";
    uint32_t typeCode = 0;
    const char* texts[ShaderText_Count] = {};  // into the archive; null for none
    const uint8_t* blobs[6] = {};
    uint32_t blobSizes[4] = {};
    bool hasError = false;
    std::string errorText;
    int failedStage = 0;  // 0 vertex, 1 fragment
    std::vector<const char*> attributes;
    std::unique_ptr<NativeShader> native;
    // Built-in slots: the base texture's stage and the uniform indices, -1 when absent.
    int baseTextureStage = -1, matrices = -1, lightsDirection = -1, lightsPosRange = -1, lightsColour = -1,
        ambientColour = -1, lightingEnabled = -1;
};

// Reads the SHDR chunk at data (size bytes inside the current archive) and
// builds every record. False, with a console line, when a count, offset or
// text lies outside the archive: a load error.
bool Shader_Load(const uint8_t* data, size_t size);
// Appends a record (index = count) with these fields; returns it.
ShaderRecord* Shader_Create(std::unique_ptr<ShaderRecord> record);
bool Shader_Compile(ShaderRecord* record);
void Shader_BuildUniformTable(ShaderRecord* record);
int Shader_Count();
ShaderRecord* Shader_Get(int64_t index);
bool Shader_Exists(int64_t index);
// Any length of name; the "_"-prefixed form is looked for first.
int Shader_FindUniform(const ShaderRecord* record, const char* name);
// The sampler's texture unit, -1 when absent.
int Shader_FindSampler(const ShaderRecord* record, const char* name);

ShaderRecord* Shader_Pending();
ShaderRecord* Shader_Current();
bool Shader_Changed();
void Shader_SetPending(ShaderRecord* record);
void Shader_Apply();
void Shader_BindDevice(ShaderRecord* record);
// Flushes the batch and applies a pending change (uniform setters do this first).
void Shader_PrepareForUniforms();
// br_Matrices of the current shader again (a matrix was set).
void Shader_SendMatrices();

// Setters on the current shader; false when there is none, it is not built
// or the handle is outside its table.
bool Shader_SetUniformBool(int handle, int n, const int values[4]);
bool Shader_SetUniformInt(int handle, int n, const int values[4]);
bool Shader_SetUniformFloat(int handle, int n, const float values[4]);
bool Shader_SetUniformIntArray(int handle, int n, const int* values);
bool Shader_SetUniformFloatArray(int handle, int n, const float* values);
bool Shader_SetUniformMatrixArray(int handle, int matrices, const float* values);

// Device shaders go with the device (graphics shutdown); records stay.
void Shader_ReleaseAllNative();
// Frees every record; nothing pending or current.
void Shader_FreeAll();
// Empties the table (Shader_FreeAll's last step).
void Shader_ClearTable();
