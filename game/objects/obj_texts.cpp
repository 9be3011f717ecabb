// obj_texts: the nine text tables of the current language and the fonts of
// Japanese, Chinese and Korean.
#include <string>

#include "kit/Script.h"
#include "scripts/languages.h"

using namespace kit;
using namespace kit::script;

namespace {

// Loads the texts of the chosen language into this object's arrays and points the four shared font
// globals at fonts that can draw them. Create requests the first load through loadLanguage and
// registers the added fonts. Step idles until that flag is 1, copies each table, then clears the
// flag and picks the fonts, so setting the flag to 1 again makes the next step reload everything.
// Create has to run first, because languages 10 to 12 take font ids it stored.
struct Table {
    int variable;
    const char* prefix;
    int lastLine;
    const char* loaded;  // the debug line after loading, null for none
    // Lines after lastLine up to this one were added later: a file that
    // ends before them still loads, and they are taken from English.
    int laterLast = 0;
};

// The line numbers are inclusive row indices, so 20 copies rows 0 to 20, which is 21 lines. A
// laterLast left at 0 keeps Step's loop for later lines from running; for menu it covers row 37
// alone.
const Table kTables[] = {
    {var::story, "Texts\\Story\\story_", 20, "STORY loaded"},
    {var::events, "Texts\\Events\\events_", 20, "EVENTS loaded"},
    {var::tutorial, "Texts\\Tutorial\\tutorial_", 20, "TUTORIAL loaded"},
    {var::description, "Texts\\Description\\description_", 21, "DESCRIPTION loaded"},
    {var::gui, "Texts\\GUI\\gui_", 21, "GUI loaded"},
    {var::menu, "Texts\\Menu\\menu_", 36, "MENU loaded", 37},
    {var::cutscenes, "Texts\\Cutscenes\\cutscenes_", 20, nullptr},
    {var::notifications, "Texts\\Notifications\\notifications_", 20, "NOTIFICATIONS loaded"},
    {var::help, "Texts\\Help\\help_", 20, "HELP loaded"},
};

// One font_add call: global is the slot that receives the font id, and first and last bound the
// range of character codes taken from the file.
struct FontAdd {
    int global;
    const char* file;
    int size;
    bool bold;
    int first, last;
};

// The order matters. Step finds a font by position: four entries per language, languages 10, 11
// and 12 in turn, each group ordered description, dialog, menu, notification.
const FontAdd kFonts[12] = {
    {var::description_jp, "Fonts\\togoshi-gothic.ttf", 18, true, 12353, 19903},
    {var::dialog_jp, "Fonts\\togoshi-gothic.ttf", 23, false, 12353, 19903},
    {var::menu_jp, "Fonts\\togoshi-gothic.ttf", 36, true, 12353, 19903},
    {var::notification_jp, "Fonts\\togoshi-gothic.ttf", 12, true, 12353, 19903},
    {var::description_cn, "Fonts\\simhei.ttf", 18, true, 12353, 40959},
    {var::dialog_cn, "Fonts\\simhei.ttf", 23, false, 12353, 40959},
    {var::menu_cn, "Fonts\\simhei.ttf", 36, true, 12353, 40959},
    {var::notification_cn, "Fonts\\simhei.ttf", 12, true, 12353, 40959},
    {var::description_kr, "Fonts\\JejuGothic.ttf", 18, true, 44032, 55215},
    {var::dialog_kr, "Fonts\\JejuGothic.ttf", 23, false, 44032, 55215},
    {var::menu_kr, "Fonts\\JejuGothic.ttf", 34, false, 44032, 55215},
    {var::notification_kr, "Fonts\\JejuGothic.ttf", 12, true, 44032, 55215},
};

const SelfVar loadLanguage{var::loadLanguage};
const GlobalVar language{var::language}, fontDescription{var::fontDescription}, fontDialog{var::fontDialog},
    fontMenu{var::fontMenu}, fontNotification{var::fontNotification};

// A table of the language, or the English one when the language's file is
// missing; a missing English file stops the game with the file's name.
Val LoadTable(Ctx& c, const Table& t, const std::string& code)
{
    Val loaded = c.Script(scr::csv_load, {std::string(t.prefix) + code, "@"});
    if (IsArray(loaded)) return loaded;
    // When the code is already "en" the same file is not tried twice; the failed result falls
    // through to the error below.
    if (code != "en") loaded = c.Script(scr::csv_load, {std::string(t.prefix) + "en", "@"});
    if (!IsArray(loaded)) {
        const std::string file = Text(working_directory) + t.prefix + "en.csv";
        show_error("The game's text table " + file + " is missing.", true);
    }
    return loaded;
}

} // namespace

GAME_EVENT(obj_texts_Create_0)
{
    loadLanguage = 1;
    // All twelve fonts are registered whatever the language, so a later change of language just
    // has to select among ids that exist.
    for (const FontAdd& f : kFonts) GlobalVar{f.global} = font_add(f.file, f.size, f.bold, false, f.first, f.last);
}

GAME_EVENT(obj_texts_Step_0)
{
    if (!(loadLanguage == 1)) return;
    const Val lang = language;
    const int index = int(Num(lang));
    // A language outside the list reads English (the settings never hold one).
    const std::string code = IsNumber(lang) ? languages::Code(index) : "en";
    for (const Table& t : kTables) {
        const Val loaded = LoadTable(c, t, code);
        // Leaving here keeps loadLanguage at 1, so the load is not taken as done.
        if (!IsArray(loaded)) return;
        if (t.variable == var::story) {
            for (int col = 0; col <= 7; ++col) {
                // Story is stored transposed, one array row per file column, with the file's top
                // row also gathered in row 0. The file's row 5, column 2 lands in story[3, 5], and
                // the heading of column 2 in story[0, 2].
                SetElement(c.V(var::story), Index2(0, col), ElementOf(loaded, Index2(0, col)));
                for (int r = 0; r <= 20; ++r)
                    SetElement(c.V(var::story), Index2(col + 1, r), ElementOf(loaded, Index2(r, col)));
            }
        } else {
            // The other tables keep just column 0 as a flat list, so an index used elsewhere, such
            // as gui 15, is the row number in the file.
            for (int k = 0; k <= t.lastLine; ++k) SetElement(c.V(t.variable), k, ElementOf(loaded, Index2(k, 0)));
            Val from = loaded;
            bool english = code == "en";
            // A menu file with rows 0 to 36 has height 37, which is not above 37, so row 37
            // switches to the English table. The switch happens once and holds for the remaining
            // lines; if English is too short as well, the line becomes an empty string.
            for (int k = t.lastLine + 1; k <= t.laterLast; ++k) {
                if (!(array_height_2d(from) > k) && !english) {
                    from = LoadTable(c, t, "en");
                    english = true;
                }
                SetElement(c.V(t.variable), k, array_height_2d(from) > k ? ElementOf(from, Index2(k, 0)) : Val(""));
            }
        }
        if (t.loaded) show_debug_message(t.loaded);
    }
    loadLanguage = 0;
    const double l = Num(language);
    if (language < 10) {
        fontDescription = font_description;
        fontDialog = font_dialog;
        fontMenu = font_menu;
        fontNotification = font_resources_bold;
    } else if (language == 10 || language == 11 || language == 12) {
        // Language 11 gives base 4, so entries 4 to 7 are used. Adding 0.5 before the cast rounds
        // to the nearest whole number instead of cutting down.
        const int base = (int(l + 0.5) - 10) * 4;
        fontDescription = GlobalVar{kFonts[base].global};
        fontDialog = GlobalVar{kFonts[base + 1].global};
        fontMenu = GlobalVar{kFonts[base + 2].global};
        fontNotification = GlobalVar{kFonts[base + 3].global};
    }
}
