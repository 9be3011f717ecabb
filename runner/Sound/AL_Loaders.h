// Start-up and shutdown of the AL device and context that both sound systems
// use, and the loaders that make an AL buffer from a WAVE or AU image in
// memory. Loaded samples belong to the buffer and are freed with it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Sound/AL.h"

enum ALLoaderError : int {
    kLoaderNoError = 0,
    kLoaderOutOfMemory,
    kLoaderInvalidOperation,
    kLoaderNoDevice,
    kLoaderNoContext,
    kLoaderUnsupportedFileType,
    kLoaderUnsupportedFileSubtype,
    kLoaderCorruptOrTruncatedData,
};

// Opens the output device (the null device when none serves) and makes a
// context current. False, with the error set, when already started.
bool AL_Init();
// Closes the context and the device again.
void AL_Exit();
bool AL_IsStarted();

// The last loader or start-up error, cleared by reading it.
int AL_GetLoaderError();
const char* AL_GetLoaderErrorString(int error);

// A new buffer holding the decoded image, or 0 with the error set.
ALuint AL_CreateBufferFromFileImage(const void* data, size_t size);

struct ALDecodedSound {
    ALenum format = 0;
    int32_t frequency = 0;
    void* samples = nullptr; // memory-manager block, native byte order
    int32_t size = 0;
};
// Decodes a WAVE or AU image; kLoaderNoError on success (the caller owns samples).
int AL_DecodeFileImage(const void* data, size_t size, ALDecodedSound* out);
