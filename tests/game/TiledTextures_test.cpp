// The fog and snow textures are read with repeat by their shaders, so each
// frame must fill a texture page of its own: its texel size is one over
// its own size, not over a shared page's.
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace TiledTextures_test {

namespace {

using vg::CVarnholtGame;

// A builtin's result, as the runner gives it (a texture is a handle).
RValue Call(const char* name, std::vector<RValue> args)
{
    RValue r;
    RValue_SetReal(&r, -1);
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        ADD_FAILURE() << "no builtin " << name;
        return r;
    }
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    Builtin_CallById(nullptr, nullptr, &r, int32_t(args.size()), id, pointers.data());
    return r;
}

RValue Real(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

double Number(const char* name, const RValue& texture)
{
    RValue r = Call(name, {texture});
    const double v = kit::Num(r);
    RValue_Release(&r);
    return v;
}

class VarnholtTiledTextures : public CVarnholtGame {};

TEST_F(VarnholtTiledTextures, FogAndSnowFramesEachFillAPageOfTheirSize)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    const struct {
        const char* name;
        int sprite, frame;
        double width, height;
    } cases[] = {
        {"sp_SnowOverlay_01", varnholt::sp_SnowOverlay_01, 0, 2048, 2048},
        {"sp_SnowOverlay_02", varnholt::sp_SnowOverlay_02, 0, 2048, 2048},
        {"sp_SnowOverlay_03", varnholt::sp_SnowOverlay_03, 0, 2048, 2048},
        {"sp_Fog_01", varnholt::sp_Fog_01, 0, 2048, 512},
        {"sp_Fog_blizzard", varnholt::sp_Fog_blizzard, 0, 2048, 512},
        {"sp_Fog_Mask 0", varnholt::sp_Fog_Mask, 0, 2048, 256},
        {"sp_Fog_Mask 1", varnholt::sp_Fog_Mask, 1, 2048, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RValue texture = Call("sprite_get_texture", {Real(c.sprite), Real(c.frame)});
        EXPECT_DOUBLE_EQ(Number("texture_get_texel_width", texture), 1.0 / c.width);
        EXPECT_DOUBLE_EQ(Number("texture_get_texel_height", texture), 1.0 / c.height);
        RValue_Release(&texture);
    }
}

} // namespace

}  // namespace TiledTextures_test
