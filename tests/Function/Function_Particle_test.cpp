// The particle builtins: how arguments are read, the values they return,
// the console messages for bad ids and the layer builtins that only
// newer-format games have.
#include "BuiltinFixture.h"
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

namespace Function_Particle_test {

namespace {

// The tests run in the older format unless they switch it. The setting outlives a test, so the
// teardown turns it off even when an assertion ended the test early.
class ParticleBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        // The particle family is added after the base setup; a test that changes the format has to
        // register again.
        Function_Particle_Register();
    }
    void TearDown() override
    {
        Archive_SetNewerFormat(false);
        CBuiltinTest::TearDown();
    }
    // Looks the name up without calling it, so a missing builtin is an answer and not an error.
    static bool Registered(const char* name)
    {
        int32_t id = -1;
        return Builtin_FindByName(name, &id);
    }
};

TEST_F(ParticleBuiltins, TypeArgumentsAreReadAsTheirKinds)
{
    const double t = Num("part_type_create", {});
    // Lifetimes are cut to whole numbers, not rounded: 1.9 becomes 1 and 5.5 becomes 5.
    Call("part_type_life", {R(t), R(1.9), R(5.5)});
    EXPECT_EQ(ParticleType_Get(int32_t(t))->lifeMin, 1);
    EXPECT_EQ(ParticleType_Get(int32_t(t))->lifeMax, 5);
    Call("part_type_alpha2", {R(t), R(0.25), R(0.75)});
    // The two-value form fills the middle alpha with the mean of both ends: (0.25 + 0.75) / 2.
    EXPECT_FLOAT_EQ(ParticleType_Get(int32_t(t))->alpha2, 0.5f);
    // The four-argument colour and alpha names are the three-value forms.
    Call("part_type_color", {R(t), R(1), R(2), R(3)});
    Call("part_type_alpha", {R(t), R(0.1), R(0.2), R(0.3)});
    const CParticleType& p = *ParticleType_Get(int32_t(t));
    // Three colours select mode 2, and the third one lands in the last slot checked here.
    EXPECT_EQ(p.colourMode, 2);
    EXPECT_EQ(p.colour[2], 3);
    EXPECT_FLOAT_EQ(p.alpha2, 0.2f);
    // On/off arguments are true above 0.5.
    Call("part_type_blend", {R(t), R(0.6)});
    Call("part_type_clear", {R(t)});
    EXPECT_TRUE(ParticleType_Get(int32_t(t))->additive) << "clearing keeps the blend";
    // Exactly 0.5 still counts as off.
    Call("part_type_blend", {R(t), R(0.5)});
    EXPECT_FALSE(ParticleType_Get(int32_t(t))->additive);
    EXPECT_EQ(Num("part_type_exists", {R(t)}), 1);
    EXPECT_EQ(Num("part_type_exists", {R(t + 1)}), 0);
}

TEST_F(ParticleBuiltins, SystemsParticlesAndEmitters)
{
    const double s = Num("part_system_create", {}), t = Num("part_type_create", {});
    Call("part_particles_create", {R(s), R(1), R(2), R(t), R(3)});
    Call("part_particles_create_colour", {R(s), R(1), R(2), R(t), R(0xABCDEF), R(2)});
    EXPECT_EQ(Num("part_particles_count", {R(s)}), 5);
    // The first call made particles 0 to 2 and the second added 3 and 4, so the last one carries
    // the colour given in the second call.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->particles[4].colour, 0xABCDEFu);
    // An unknown system counts as empty.
    EXPECT_EQ(Num("part_particles_count", {R(s + 7)}), 0);

    // An emitter is addressed by its system and its own id together, which is why the emitter
    // calls below pass both.
    const double e = Num("part_emitter_create", {R(s)});
    EXPECT_EQ(Num("part_emitter_exists", {R(s), R(e)}), 1);
    // Shape and distribution are cut to whole numbers like the lifetimes: 1.7 gives 1 and 2.2
    // gives 2.
    Call("part_emitter_region", {R(s), R(e), R(0), R(10), R(0), R(10), R(1.7), R(2.2)});
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->emitters[0].shape, 1);
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->emitters[0].distribution, 2);
    Call("part_emitter_burst", {R(s), R(e), R(t), R(4)});
    // The burst adds its 4 particles to the 5 already there.
    EXPECT_EQ(Num("part_particles_count", {R(s)}), 9);
    Call("part_emitter_destroy", {R(s), R(e)});
    EXPECT_EQ(Num("part_emitter_exists", {R(s), R(e)}), 0);
    // Creating an emitter in a system that does not exist answers -1.
    EXPECT_EQ(Num("part_emitter_create", {R(-1)}), -1);

    Call("part_system_update", {R(s)});
    // One update ages a particle by one step.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->particles[0].age, 1);
    Call("part_particles_clear", {R(s)});
    EXPECT_EQ(Num("part_particles_count", {R(s)}), 0);
    // Clearing removes the particles but keeps the system; it takes the destroy call to end its
    // id.
    EXPECT_EQ(Num("part_system_exists", {R(s)}), 1);
    Call("part_system_destroy", {R(s)});
    EXPECT_EQ(Num("part_system_exists", {R(s)}), 0);
}

TEST_F(ParticleBuiltins, LayerBuiltinsOnlyInNewerFormatGames)
{
    EXPECT_FALSE(Registered("part_system_create_layer"));
    EXPECT_FALSE(Registered("part_system_get_layer"));
    EXPECT_FALSE(Registered("part_system_layer"));
    EXPECT_TRUE(Registered("part_system_drawit"));

    // The format is looked at while registering, so the flag must be set before the family is
    // registered again, into an emptied table.
    Code_Function_Free();
    Archive_SetNewerFormat(true);
    Function_Particle_Register();
    EXPECT_TRUE(Registered("part_system_create_layer"));
    const double s = Num("part_system_create", {});
    // A system made without a layer answers -1 for it.
    EXPECT_EQ(Num("part_system_get_layer", {R(s)}), -1);
    EXPECT_EQ(Num("part_system_layer", {R(s), R(3)}), -1);
    // The layer may be given by name or by number. Either way a missing layer has to fail before a
    // system is made, which the table length confirms: it counts just the one created above.
    EXPECT_EQ(Num("part_system_create_layer", {S("NoSuchLayer"), R(1)}), -1);
    EXPECT_EQ(Num("part_system_create_layer", {R(99)}), -1) << "no room holds layer 99";
    EXPECT_EQ(ParticleSystem_TableLength(), 1) << "nothing was made for a missing layer";
}

TEST_F(ParticleBuiltins, EffectsGoToTheirSystems)
{
    Call("effect_create_above", {R(6), R(10), R(20), R(1), R(255)});
    Call("effect_create_below", {R(1), R(10), R(20), R(2), R(255)});
    // The two effect calls lead to two systems, one for effects above and one for those below.
    EXPECT_EQ(ParticleSystem_TableLength(), 2);
    EXPECT_EQ(ParticleType_TableLength(), 35);
    // Adding both counts leaves open which of the two systems got which index.
    EXPECT_EQ(ParticleSystem_ParticleCount(0) + ParticleSystem_ParticleCount(1), 2);
    Call("effect_clear", {});
    EXPECT_EQ(ParticleSystem_ParticleCount(0) + ParticleSystem_ParticleCount(1), 0);
}

} // namespace

}  // namespace Function_Particle_test
