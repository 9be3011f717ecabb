// Varnholt started in a process where another game was loaded first: the
// earlier game leaves nothing that the new one takes over, whichever way
// it ended. The earlier game is a small archive of sounds, loaded as the
// audio tests load theirs; Varnholt's start-up then writes its settings
// from globals it has just set, which it cannot do in a global object
// sized for another game.
#include <cstdlib>
#include <string>
#include <vector>

#include "Code/GlobalScriptObject.h"
#include "Option/GameOptions.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/Run_State.h"
#include "Sound/WaveImage.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"

namespace AfterAnotherGame_test {

namespace {

using namespace archive;

// One sound on the newer audio system, its entry a short silent WAVE.
std::vector<uint8_t> SoundGame()
{
    OptionsDesc options;
    options.flags |= Option_NewAudio;
    CArchiveWriter w = MinimalArchive({}, options);
    SoundDesc sound;
    sound.name = "snd_quiet";
    sound.kind = 101;
    sound.audoIndex = 0;
    WriteSounds(w, {sound});
    WriteAudio(w, {WaveImage(1, 22050, 16, 400, 0)});
    return w.Build();
}

class VarnholtAfterAnotherGame : public vg::CVarnholtGame {
protected:
    // The menu is reached and every setting was written as a number.
    void ExpectSettingsWritten()
    {
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        const auto settings = vg::IniSection(save / "settings.ini", "settings");
        for (const char* key :
             {"language", "volume", "voice", "notifications", "fullscreen", "resolution", "survival", "best"}) {
            const auto it = settings.find(key);
            ASSERT_NE(it, settings.end()) << key << "\n" << Log();
            char* end = nullptr;
            std::strtod(it->second.c_str(), &end);
            EXPECT_TRUE(!it->second.empty() && *end == '\0') << key << " = " << it->second;
        }
        EXPECT_EQ(Log().find("incorrect type"), std::string::npos) << Log();
    }
};

// The test that loaded the other game freed it itself.
TEST_F(VarnholtAfterAnotherGame, StartsAfterAGameItsTestLoadedAndFreed)
{
    {
        CLoadedArchive other(SoundGame());
        ASSERT_TRUE(other.result) << other.debug.text;
        ASSERT_NE(GlobalScriptObject(), nullptr);
    }
    Start();
    ExpectSettingsWritten();
}

// The other game ended as the runner ends every game before the next one
// in the process (a game change): the end of its run comes first.
TEST_F(VarnholtAfterAnotherGame, StartsAfterTheRunnersEndOfAnotherGame)
{
    {
        CLoadedArchive other(SoundGame());
        ASSERT_TRUE(other.result) << other.debug.text;
        Run_FreeState();
        EXPECT_EQ(GlobalScriptObject(), nullptr) << "the global object goes with its game";
    }
    Start();
    ExpectSettingsWritten();
}

} // namespace

} // namespace AfterAnotherGame_test
