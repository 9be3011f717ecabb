// The cameras' section of a saved game: a slot count, then per slot a
// presence flag and the camera's id, six matrices, rectangle, speeds,
// borders, angle, target, three scripts and two flags.
#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Room/Camera.h"

void CViewCamera::Serialise(CSaveWriter& out) const
{
    out.S32(id);
    for (const float* m : {proj, view, viewProj, invProj, invView, invViewProj})
        for (int i = 0; i < 16; ++i) out.F32(m[i]);
    for (float f : {viewX, viewY, viewW, viewH, hspeed, vspeed, hborder, vborder, angle}) out.F32(f);
    for (int32_t v : {target, beginScript, endScript, updateScript}) out.S32(v);
    out.Bool(is2D);
    out.Bool(dirty);
}

void CViewCamera::Deserialise(CSaveReader& in)
{
    id = in.S32();
    for (float* m : {proj, view, viewProj, invProj, invView, invViewProj})
        for (int i = 0; i < 16; ++i) m[i] = in.F32();
    for (float* f : {&viewX, &viewY, &viewW, &viewH, &hspeed, &vspeed, &hborder, &vborder, &angle}) *f = in.F32();
    for (int32_t* v : {&target, &beginScript, &endScript, &updateScript}) *v = in.S32();
    is2D = in.Bool();
    dirty = in.Bool();
}

void CCameraManager::Serialise(CSaveWriter& out)
{
    const int32_t count = Count();
    out.S32(count);
    for (int32_t i = 0; i < count; ++i) {
        out.S32(1);
        GetByIndex(i)->Serialise(out);
    }
}

void CCameraManager::Deserialise(CSaveReader& in, std::vector<CViewCamera>& cameras)
{
    // Every slot takes at least its flag; the count is refused when the
    // bytes left could not hold that many.
    const int32_t slots = in.Count("camera", 4);
    for (int32_t i = 0; i < slots && in.Ok(); ++i) {
        if (!in.S32()) continue;
        CViewCamera camera;
        camera.Deserialise(in);
        if (in.Ok()) cameras.push_back(camera);
    }
}
