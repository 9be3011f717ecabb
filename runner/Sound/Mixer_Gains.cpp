/*
 * Turns a source's place, motion and gain settings into one gain per speaker and a playback pitch,
 * both written back into the source. Mono sound takes the positional path: its place is put into
 * the listener's frame, distance and cone angle give a gain, and relative speed shifts the pitch.
 * Other sound takes a flat path that uses the position as a bare direction. Both end in Pan, which
 * looks the horizontal direction up in the device's panning table.
 */
#include <algorithm>
#include <cmath>

#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Mixer.h"

namespace {
constexpr float kPi = 3.1415927410125732f;

struct Vec3 {
    float x, y, z;
};

Vec3 Load(const float* v)
{
    return {v[0], v[1], v[2]};
}
float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3 v)
{
    return std::sqrt(Dot(v, v));
}
Vec3 Normalised(Vec3 v)
{
    float length = Length(v);
    if (length != 0.0f) return {v.x / length, v.y / length, v.z / length};
    return v;
}
// The last part is negated so that ahead of the listener is negative z, as in OpenAL's own axes;
// Pan counts on that sign.
Vec3 ToFrame(Vec3 v, Vec3 right, Vec3 up, Vec3 at)
{
    return {Dot(v, right), Dot(v, up), -Dot(v, at)};
}

float Attenuation(ALenum model, float d, float R, float M, float f)
{
    bool clamped = model == AL_INVERSE_DISTANCE_CLAMPED || model == AL_LINEAR_DISTANCE_CLAMPED ||
                   model == AL_EXPONENT_DISTANCE_CLAMPED;
    if (clamped) {
        // A reference distance beyond the maximum leaves no range to clamp to, so distance then
        // changes nothing.
        if (R > M) return 1.0f;
        d = std::max(d, R);
        d = std::min(d, M);
    }
    switch (model) {
    case AL_INVERSE_DISTANCE:
    case AL_INVERSE_DISTANCE_CLAMPED: {
        // With R 1, f 1 and d 4, D is 4 and the gain 0.25; a D of zero or less has no usable
        // quotient and yields 1.
        float D = R + f * (d - R);
        return (R > 0.0f && D > 0.0f) ? R / D : 1.0f;
    }
    case AL_LINEAR_DISTANCE:
    case AL_LINEAR_DISTANCE_CLAMPED:
        d = std::min(d, M);
        if (M == R) return 1.0f;
        return 1.0f - f * (d - R) / (M - R);
    case AL_EXPONENT_DISTANCE:
    case AL_EXPONENT_DISTANCE_CLAMPED:
        return (d > 0.0f && R > 0.0f) ? std::pow(d / R, -f) : 1.0f;
    default: return 1.0f;
    }
}

// Writes the speaker gains for a direction (x, z on the listener's plane) and gain G.
void Pan(ALCdevice_struct* device, ALSourceRec* source, float x, float z, float G)
{
    float a = std::fabs(x);
    float b = std::fabs(z);
    float s = std::sqrt(x * x + z * z);
    int p = 0;
    if (a + b > 0.0f) {
        // Rows run clockwise from straight ahead: ahead is 0, right 128, behind 256 and left 384.
        // For x 1 and z 1, q is 64.5, p becomes 64 and then 256 - 64 = 192.
        float q = 128.0f * a / (a + b) + 0.5f;
        p = (q >= 0.0f && q <= 128.5f) ? static_cast<int>(q) : 0;
        if (z > 0.0f) p = 256 - p;
        if (x < 0.0f) p = 512 - p;
        // A direction a hair to the left of ahead gives 512 - 0, which must wrap to stay in the
        // table.
        p %= kPanningRows;
    } else if (!(s >= 0.0f)) {
        // A position that is no number pans straight ahead, at full share.
        s = 1.0f;
    }
    // What the direction's length lacks to 1 is spread evenly: with s 0.5 and four speakers, each
    // gets 0.25 on top of its panned share.
    float ambient = (1.0f - s) / std::sqrt(static_cast<float>(device->speakerCount));
    for (float& g : source->speakerGains) g = 0.0f;
    for (int i = 0; i < device->speakerCount && i < 9; ++i) {
        source->speakerGains[i] = (device->panning[p][device->speakers[i]] * s + ambient) * G;
    }
}

void Positional(ALContextRec* context, ALCdevice_struct* device, ALSourceRec* source)
{
    Vec3 position = Load(source->position);
    Vec3 direction = Load(source->direction);
    Vec3 velocity = Load(source->velocity);
    Vec3 listenerVelocity{0, 0, 0};
    if (!source->relative) {
        Vec3 at = Normalised(Load(context->listenerAt));
        Vec3 up = Normalised(Load(context->listenerUp));
        Vec3 right = Normalised(Cross(at, up));
        Vec3 lp = Load(context->listenerPosition);
        position = ToFrame({position.x - lp.x, position.y - lp.y, position.z - lp.z}, right, up, at);
        direction = ToFrame(direction, right, up, at);
        velocity = ToFrame(velocity, right, up, at);
        listenerVelocity = ToFrame(Load(context->listenerVelocity), right, up, at);
    }
    Vec3 toListener = Normalised({-position.x, -position.y, -position.z});
    direction = Normalised(direction);
    float distance = Length(position);

    float attenuation = Attenuation(context->distanceModel, distance, source->referenceDistance,
                                    source->maxDistance, source->rolloffFactor);

    float angle = std::acos(Dot(direction, toListener)) * 180.0f / kPi;
    float cone = 1.0f;
    float inner = source->coneInnerAngle;
    float outer = source->coneOuterAngle;
    if (inner <= angle && angle <= outer) {
        // Between the angles the gain slides: inner 60, outer 120, outer gain 0.2 and angle 90
        // give 0.6.
        cone = outer > inner ? 1.0f + (angle - inner) / (outer - inner) * (source->coneOuterGain - 1.0f) : 1.0f;
    } else if (angle > outer) {
        cone = source->coneOuterGain;
    }

    float G = std::min(source->gain * attenuation * cone, source->maxGain);
    // The source's own limits apply before the listener's gain, so a quiet listener can still push
    // the result below minGain.
    G = std::max(G, source->minGain) * context->listenerGain;

    float W = source->dopplerFactor * context->dopplerFactor;
    if (W == 0.0f) {
        source->dopplerPitch = source->pitch;
    } else {
        float c = context->speedOfSound * context->dopplerVelocity;
        // Speeds are held just short of c / W, which keeps c - W * v above zero. A source closing
        // in at 34.3 with c 343 and W 1 raises the pitch by 343 / 308.7, about 1.11.
        float limit = c / W;
        auto clampSpeed = [limit](float v) {
            if (v >= limit) return limit - 1.0f;
            if (v <= -limit) return 1.0f - limit;
            return v;
        };
        float vs = clampSpeed(Dot(velocity, toListener));
        float vl = clampSpeed(Dot(listenerVelocity, toListener));
        float shifted = source->pitch * (c - W * vl) / (c - W * vs);
        source->dopplerPitch = std::isfinite(shifted) && shifted > 0.0f ? shifted : source->pitch;
    }

    float x = position.x;
    float z = position.z;
    // A source nearer than its reference distance gets a direction shorter than 1, so Pan spreads
    // it over the speakers more and more as it comes close.
    float scale = std::max(distance, source->referenceDistance);
    if (scale > 0.0f) {
        x /= scale;
        z /= scale;
    }
    Pan(device, source, x, z, G);
}

void Flat(ALContextRec* context, ALCdevice_struct* device, ALSourceRec* source)
{
    // No distance, cone or Doppler applies here. A source at the origin has a zero direction, so
    // Pan gives each speaker an equal share.
    source->dopplerPitch = source->pitch;
    float G = std::min(source->gain, source->maxGain);
    G = std::max(G, source->minGain) * context->listenerGain;
    Vec3 position = Load(source->position);
    float length = Length(position);
    float x = position.x;
    float z = position.z;
    if (length > 0.0f) {
        x /= length;
        z /= length;
    }
    Pan(device, source, x, z, G);
}
} // namespace

void Mixer_ComputeGains(ALContextRec* context, ALCdevice_struct* device, ALSourceRec* source)
{
    if (source->current && AL_FormatInfo(source->current->format).channels == 1) {
        Positional(context, device, source);
    } else {
        Flat(context, device, source);
    }
}
