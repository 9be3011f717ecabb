/*
 * Moves a language choice between the languages whose text files are all present. Step walks the
 * indices in a circle and asks Complete about each candidate other than the start; Complete probes
 * one file per table and gives up at the first gap. The same code list serves the file names and
 * Code.
 */
#include "scripts/languages.h"

#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace languages {

namespace {

const char* const kCodes[kCount] = {"en", "pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"};

// The nine tables that obj_texts loads.
const char* const kTables[] = {"Texts\\Story\\story_",
                               "Texts\\Events\\events_",
                               "Texts\\Tutorial\\tutorial_",
                               "Texts\\Description\\description_",
                               "Texts\\GUI\\gui_",
                               "Texts\\Menu\\menu_",
                               "Texts\\Cutscenes\\cutscenes_",
                               "Texts\\Notifications\\notifications_",
                               "Texts\\Help\\help_"};

} // namespace

const char* Code(int index)
{
    return index >= 0 && index < kCount ? kCodes[index] : "en";
}

bool Complete(Ctx&, int index)
{
    if (index < 0 || index >= kCount) return false;
    const std::string folder = Text(working_directory);
    for (const char* table : kTables)
        if (!file_exists(folder + table + kCodes[index] + ".csv")) return false;
    return true;
}

int Step(Ctx& c, int index, int step)
{
    int next = index;
    for (int k = 0; k < kCount; ++k) {
        // The second modulo keeps the index in range going down: from 0 with step -1, -1 + 13
        // gives 12.
        next = ((next + step) % kCount + kCount) % kCount;
        if (next == index || Complete(c, next)) return next;
    }
    return index;
}

} // namespace languages
