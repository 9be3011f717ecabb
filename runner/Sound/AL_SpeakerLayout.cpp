/*
 * Works out which speakers an output format has, the angle of each, and how loud each one plays
 * for a sound from a given direction. ALCdevice_SetupSpeakers runs the steps in order: the
 * standard list for the format, then the angles from the stored layout text, then the panning
 * table. The text is read only at that moment, so it has to be set before the device is set up.
 * The mapping from speakers to sample positions within a frame is separate and uses none of this
 * state.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "Sound/AL_Device.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kTwoPi = 6.2831854820251465f;

std::string s_layoutText;

struct SpeakerAt {
    int channel;
    int degrees;
};

// Stores the speakers in the order given and turns degrees into radians, so 90 becomes about
// 1.571.
void SetList(ALCdevice_struct* device, std::initializer_list<SpeakerAt> list)
{
    int i = 0;
    for (const SpeakerAt& s : list) {
        device->speakers[i] = s.channel;
        device->speakerAngles[i] = static_cast<float>(s.degrees) * kPi / 180.0f;
        ++i;
    }
    device->speakerCount = i;
}

// Each list must run in ascending angle: BuildPanning searches between neighbours, and the sort in
// ApplyLayoutText is not reached when there is no layout text.
void ListForFormat(ALCdevice_struct* device)
{
    switch (device->format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32:
        SetList(device, {{kSpeakerFrontCenter, 0}});
        break;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32:
        SetList(device, {{kSpeakerFrontLeft, -90}, {kSpeakerFrontRight, 90}});
        break;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32:
        SetList(device, {{kSpeakerBackLeft, -135}, {kSpeakerFrontLeft, -45}, {kSpeakerFrontRight, 45},
                         {kSpeakerBackRight, 135}});
        break;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32:
        SetList(device, {{kSpeakerBackLeft, -110}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCenter, 0},
                         {kSpeakerFrontRight, 30}, {kSpeakerBackRight, 110}});
        break;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32:
        SetList(device, {{kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCenter, 0},
                         {kSpeakerFrontRight, 30}, {kSpeakerSideRight, 90}, {kSpeakerBackCenter, 180}});
        break;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32:
        SetList(device, {{kSpeakerBackLeft, -150}, {kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30},
                         {kSpeakerFrontCenter, 0}, {kSpeakerFrontRight, 30}, {kSpeakerSideRight, 90},
                         {kSpeakerBackRight, 150}});
        break;
    default: break; // other formats keep the list they had
    }
}

// Matches the short or the long name exactly, in lower case; -1 means no such speaker.
int ChannelByName(const std::string& name)
{
    static const struct {
        const char* shortName;
        const char* longName;
        int channel;
    } names[] = {
        {"fl", "front-left", kSpeakerFrontLeft},   {"fr", "front-right", kSpeakerFrontRight},
        {"fc", "front-center", kSpeakerFrontCenter}, {"bl", "back-left", kSpeakerBackLeft},
        {"br", "back-right", kSpeakerBackRight},   {"bc", "back-center", kSpeakerBackCenter},
        {"sl", "side-left", kSpeakerSideLeft},     {"sr", "side-right", kSpeakerSideRight},
    };
    for (const auto& n : names) {
        if (name == n.shortName || name == n.longName) return n.channel;
    }
    return -1;
}

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Reads pairs such as "fl=-40, fr=40" and overrides the standard angles. A pair with an unknown
// name or an angle beyond 180 degrees either way is reported and skipped, and the others still
// apply.
void ApplyLayoutText(ALCdevice_struct* device, const char* key, const std::string& full)
{
    std::string text = full.substr(0, 255);
    if (text.empty()) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string pair = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // The position moves on before the pair is examined, so the skips below cannot loop on the
        // same pair.
        pos = comma == std::string::npos ? text.size() : comma + 1;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;

        size_t equals = pair.find('=');
        if (equals == std::string::npos) continue;
        std::string name = Trim(pair.substr(0, equals));
        if (name.empty()) continue;
        int channel = ChannelByName(name);
        if (channel < 0) {
            OutputConsoleOutput("Unknown speaker for %s: \"%s\"\n", key, name.c_str());
            continue;
        }
        std::string value = Trim(pair.substr(equals + 1));
        long degrees = std::strtol(value.c_str(), nullptr, 10);
        if (degrees < -180 || degrees > 180) {
            OutputConsoleOutput("Invalid angle for speaker \"%s\": %ld\n", name.c_str(), degrees);
            continue;
        }
        // A speaker that this format lacks matches nothing here, and its pair has no effect.
        for (int i = 0; i < device->speakerCount; ++i) {
            if (device->speakers[i] == channel) {
                device->speakerAngles[i] = static_cast<float>(degrees) * kPi / 180.0f;
            }
        }
    }
    // Ascending angle; the first smallest wins ties so equal angles keep their order.
    for (int i = 0; i < device->speakerCount; ++i) {
        int smallest = i;
        for (int j = i + 1; j < device->speakerCount; ++j) {
            if (device->speakerAngles[j] < device->speakerAngles[smallest]) smallest = j;
        }
        // Angle and speaker swap together, as the two arrays are matched by index.
        std::swap(device->speakerAngles[i], device->speakerAngles[smallest]);
        std::swap(device->speakers[i], device->speakers[smallest]);
    }
}

// Turns a table row into an angle, with 128 rows to each quarter turn: from 0 up to 180 degrees,
// then from -180 back up to 0. Row 64 gives atan(64 / 64), or 45 degrees, and row 320 gives 45 -
// 180 = -135. The steps are not even: row 32 is about 18.4 degrees, not 22.5.
float RowAngle(int p)
{
    float f = static_cast<float>(p);
    if (p < 128) return std::atan(f / (128.0f - f));
    if (p < 256) return std::atan((f - 128.0f) / (256.0f - f)) + kHalfPi;
    if (p < 384) return std::atan((f - 256.0f) / (384.0f - f)) - kPi;
    return std::atan((f - 384.0f) / (512.0f - f)) - kHalfPi;
}

// Fills one row of speaker gains per direction. A direction between two speakers is shared by them
// as cosine and sine, so the squares of the gains add up to 1 and the power stays constant.
// Straight ahead in stereo, 0 lies halfway between -90 and 90, alpha is 45 degrees and both sides
// get about 0.707.
void BuildPanning(ALCdevice_struct* device)
{
    const int n = device->speakerCount;
    for (int p = 0; p < kPanningRows; ++p) {
        float* row = device->panning[p];
        for (int c = 0; c < 9; ++c) row[c] = 0.0f;
        if (n <= 0) continue;
        if (n == 1) {
            row[device->speakers[0]] = 1.0f;
            continue;
        }
        float theta = RowAngle(p);
        bool found = false;
        for (int s = 0; s + 1 < n; ++s) {
            float a0 = device->speakerAngles[s];
            float a1 = device->speakerAngles[s + 1];
            // The upper end is left out, so a direction exactly on a speaker belongs to one pair
            // only. Two speakers at the same angle never match, which also avoids dividing by
            // zero.
            if (a0 <= theta && theta < a1) {
                float alpha = kHalfPi * (theta - a0) / (a1 - a0);
                row[device->speakers[s]] = std::cos(alpha);
                row[device->speakers[s + 1]] = std::sin(alpha);
                found = true;
                break;
            }
        }
        if (found) continue;
        float first = device->speakerAngles[0];
        float last = device->speakerAngles[n - 1];
        // What remains lies in the gap from the last speaker round the back to the first. Angles
        // below the first gain a full turn to lie beyond the last: in quad, -180 becomes 180,
        // which is 45 of the 90 degrees between 135 and 225, so both back speakers get about
        // 0.707.
        if (theta < first) theta += kTwoPi;
        float alpha = kHalfPi * (theta - last) / (kTwoPi + first - last);
        row[device->speakers[n - 1]] = std::cos(alpha);
        row[device->speakers[0]] = std::sin(alpha);
    }
}
} // namespace

void AL_SetSpeakerLayoutText(const char* text)
{
    s_layoutText = text ? text : "";
}

void ALCdevice_SetupSpeakers(ALCdevice_struct* device)
{
    ListForFormat(device);
    // A single speaker gets full gain from every direction, so its angle does not matter.
    if (device->speakerCount > 1) ApplyLayoutText(device, "layout", s_layoutText);
    BuildPanning(device);
}

// Gives, for each speaker, the index of its sample within one interleaved frame, or -1 when the
// format has no such channel. Channel counts not listed leave every slot at -1.
void AL_ChannelSlots(ALenum format, int slots[9])
{
    for (int i = 0; i < 9; ++i) slots[i] = -1;
    switch (AL_FormatInfo(format).channels) {
    case 1: slots[kSpeakerFrontCenter] = 0; break;
    case 2:
        slots[kSpeakerFrontLeft] = 0;
        slots[kSpeakerFrontRight] = 1;
        break;
    case 4:
        slots[kSpeakerFrontLeft] = 0;
        slots[kSpeakerFrontRight] = 1;
        slots[kSpeakerBackLeft] = 2;
        slots[kSpeakerBackRight] = 3;
        break;
    case 6:
        // Front left, front right, centre, low frequency, back left, back right.
        for (int c = 0; c < 6; ++c) slots[c] = c;
        break;
    case 8:
        for (int c = 0; c < 6; ++c) slots[c] = c;
        slots[kSpeakerSideLeft] = 6;
        slots[kSpeakerSideRight] = 7;
        break;
    default: break;
    }
}
