// Feeds arbitrary text to every ds_*_read reader. The first byte picks the
// reader and the legacy flag; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsMapJson.h"
#include "Debug/Console.h"

// Turns each input into a single parse: the first byte selects a reader, the remaining bytes
// become its text, and DataStructures_FreeAll runs before the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        static DummyConsole dummy;
        Console_SetOutput(&dummy);
        Console_SetDebug(&dummy);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // The readers get a pointer without a length, so the copy supplies the terminating zero that
    // the raw input lacks.
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The flag is bit 7, yet the modulo below uses the whole byte: 0x80 is 128, and 128 % 7 = 2
    // picks the list with legacy on.
    bool legacy = (data[0] & 0x80) != 0;
    switch (data[0] % 7) {
    case 0: CDS_Stack().ReadText(text.c_str(), legacy); break;
    case 1: CDS_Queue().ReadText(text.c_str(), legacy); break;
    case 2: CDS_List().ReadText(text.c_str(), legacy); break;
    case 3: CDS_KeyMap().ReadText(text.c_str()); break;
    case 4: CDS_Priority().ReadText(text.c_str(), legacy); break;
    case 5: CDS_Table(1, 1).ReadText(text.c_str(), legacy); break;
    case 6: DsMapJson_Read(text.c_str()); break;
    }
    DataStructures_FreeAll();
    return 0;
}
