// libFuzzer harness over the archive loader: both load passes and the texture
// page patching run on the input. The size word is set from the input's
// length so that inputs reach the chunk readers.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/CCode.h"
#include "Code/CompiledGameLink.h"
#include "Debug/Console.h"
#include "Main/Runner.h"
#include "Option/Switches.h"
#include "Run/GameArchive_Load.h"
#include "Script/Script_Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    static bool once = [] {
        Runner_InstallHooks();
        Switches_Get().headless = true;
        // Unresolved names end the game instead of the process.
        Runner_SetGameChangeWithExit(true);
        Console_SetDebug(&quiet);
        Console_SetQuiet(&quiet);
        Console_SetOutput(&quiet);
        return true;
    }();
    (void)once;

    std::vector<uint8_t> image(data, data + size);
    if (image.size() >= 8) {
        const uint32_t word = static_cast<uint32_t>(image.size() - 8);
        std::memcpy(image.data() + 4, &word, 4);
    }
    GameHeader_Get() = GameHeader{};
    Archive_SetNewerFormat(false);
    GameArchive_Get().image = image.data();
    GameArchive_Get().length = image.size();
    GameArchive_Get().link = new CompiledGameLink();
    CompiledGameLink_Fill(GameArchive_Get().link);
    Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);
    LoadGameData();
    Script_Prepare();
    for (int32_t i = 0; i < Script_GetCount(); ++i) Script_Get(i);
    Code_FreeCreationCodes();
    Script_FreeTable();
    GameArchive_Get().image = nullptr;
    GameData_Free();
    return 0;
}
