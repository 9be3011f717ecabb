// A context on a null device whose clock the test drives, and helpers to make
// buffers and read mixed blocks: no sound card is ever opened.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Mixer.h"

class CSoundConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// Swaps the output console for a recording one for its lifetime.
class CConsoleCapture {
public:
    CConsoleCapture() : m_saved(Console_Output()) { Console_SetOutput(&console); }
    ~CConsoleCapture() { Console_SetOutput(m_saved); }
    const std::string& Text() const { return console.text; }
    CSoundConsole console;

private:
    tagIConsole* m_saved;
};

class ALTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new ALCdevice_null;
        ALCdevice_SetupSpeakers(device);
        context = alcCreateContext(device);
        alcMakeContextCurrent(context);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    void TearDown() override
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        delete device;
    }

    void UseFormat(ALenum format)
    {
        device->format = format;
        ALCdevice_SetupSpeakers(device);
    }

    // A buffer of 16-bit samples kept alive by the test.
    ALuint Buffer16(const std::vector<int16_t>& samples, int channels, int rate)
    {
        m_samples.push_back(samples);
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_samples.back().data(),
                     static_cast<int32_t>(samples.size() * 2), rate);
        return id;
    }
    ALuint Constant(int16_t value, int frames, int rate = 48000)
    {
        return Buffer16(std::vector<int16_t>(static_cast<size_t>(frames), value), 1, rate);
    }
    ALuint Ramp(int frames, int rate)
    {
        std::vector<int16_t> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i % 32768);
        return Buffer16(s, 1, rate);
    }
    ALuint Source(ALuint buffer, bool relative = true)
    {
        ALuint id = 0;
        alGenSources(1, &id);
        alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(id, AL_SOURCE_RELATIVE, relative ? 1 : 0);
        return id;
    }
    ALSourceRec* Rec(ALuint id) { return AL_FindSource(context, id); }

    // Mixes one block and moves the sources on, as the device thread does.
    std::vector<int16_t> Mix(int frames = 1600)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * AL_FormatInfo(device->format).channels, 0);
        Mixer_MixBlock(device, out.data(), frames);
        Mixer_StepSources(device, frames);
        return out;
    }

    ALCdevice_null* device = nullptr;
    ALContextRec* context = nullptr;

private:
    std::vector<std::vector<int16_t>> m_samples;
};
