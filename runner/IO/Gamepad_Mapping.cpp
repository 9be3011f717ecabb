/*
 * Keeps a list of joystick mappings parsed from text rows and finds the one for a device guid.
 * Rows come from the built-in text, a file or an environment variable, and all of them pass
 * through GamepadMapping_Parse, which appends to the list. Lookups start at the newest row, so a
 * later source overrides an earlier one for the same guid. Callers get bare pointers into the
 * list; they stay valid while rows are added and end with GamepadMapping_Clear.
 */
#include "IO/Gamepad_Mapping.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "IO/Runner_Directories.h"
#include "Platform/MemoryManager.h"
#include "Support/Environment.h"

// The position is the role number that the joystick code relies on: 0 to 15 are buttons, 16 to 19
// the four axes and 20 one more button. Reordering the names would reroute controls.
const char* const GamepadMapping_RoleNames[GamepadMapping_RoleCount] = {
    "a",         "b",          "x",          "y",    "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide",   "start",      "leftstick", "rightstick", "dpup",        "dpdown",
    "dpleft",    "dpright",    "leftx",      "lefty", "rightx",      "righty",        "back",
};

namespace {

constexpr int32_t kThisPlatform = 6; // os_linux

// Newest last; lookups walk from the back.
std::vector<std::unique_ptr<GamepadMapping>> g_mappings;

// Rows for common pads; all written for another platform, so they are
// listed but never matched here.
const char kBuiltInDatabase[] =
    "# Windows - DINPUT\n"
    "8f0e1200000000000000504944564944,Acme,platform:Windows,x:b2,a:b0,b:b1,y:b3,back:b8,start:b9,dpleft:h0.8,"
    "dpdown:h0.4,dpright:h0.2,dpup:h0.1,leftshoulder:b4,lefttrigger:b5,rightshoulder:b6,righttrigger:b7,"
    "leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a3,righty:a2,\n"
    "341a3608000000000000504944564944,Afterglow PS3 Controller,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,"
    "dpright:h0.2,dpup:h0.1,guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,"
    "rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b0,y:b3,platform:Windows,\n"
    "ffff0000000000000000504944564944,GameStop Gamepad,a:b0,b:b1,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "dpup:h0.1,guide:,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,rightshoulder:b5,"
    "rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b2,y:b3,platform:Windows,\n";

// Names are matched without regard to case. Anything else, Windows included, becomes 0, which
// GamepadMapping_FindByGuid does not match.
int32_t PlatformCode(const std::string& value)
{
    if (strcasecmp(value.c_str(), "mac os x") == 0) return 1;
    if (strcasecmp(value.c_str(), "linux") == 0) return 6;
    return 0;
}

// A whole decimal number (optionally signed) from p to the end.
bool WholeNumber(const char* p, int32_t* out)
{
    // Checked by hand because strtol would skip leading spaces and take an empty text as 0.
    if (!std::isdigit(static_cast<unsigned char>(*p)) && !((*p == '-' || *p == '+') && std::isdigit(static_cast<unsigned char>(p[1]))))
        return false;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // Trailing characters refuse the whole value, so "2x" fails rather than reading as 2.
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    *out = int32_t(v);
    return true;
}

} // namespace

// Takes "b3" (button 3), "a1" (axis 1) or "h0.8" (hat 0, mask 8). The role is built in a local and
// stored at the end, so a value that does not parse leaves the mapping's role as it was.
bool GamepadMapping_SetRole(GamepadMapping* mapping, int32_t role, const char* value)
{
    if (!mapping || role < 0 || role >= GamepadMapping_RoleCount || !value) return false;
    GamepadRole r;
    const char kind = value[0];
    bool ok = false;
    if (kind == 'a' || kind == 'b') {
        ok = WholeNumber(value + 1, &r.index);
        r.kind = kind == 'a' ? GamepadRole_Axis : GamepadRole_Button;
    } else if (kind == 'h') {
        // h<hat digit>.<direction mask>
        ok = std::isdigit(static_cast<unsigned char>(value[1])) && value[2] == '.' && WholeNumber(value + 3, &r.hatMask);
        r.kind = GamepadRole_Hat;
        r.index = value[1] - '0';
    }
    if (!ok) {
        DebugConsoleOutput("Unable to parse gamepad mapping value - %s", value);
        return false;
    }
    mapping->roles[role] = r;
    return true;
}

// Reads "guid,name,key:value,...". A row without two commas gives null and adds nothing. An
// unknown key or an empty value is skipped, and a bad value loses just that role, so the row is
// still added.
const GamepadMapping* GamepadMapping_Parse(const char* text)
{
    if (!text) return nullptr;
    const std::string s(text);
    const size_t first = s.find(',');
    if (first == std::string::npos) return nullptr;
    const size_t second = s.find(',', first + 1);
    if (second == std::string::npos) return nullptr;
    auto m = std::make_unique<GamepadMapping>();
    m->guid = s.substr(0, first);
    m->name = s.substr(first + 1, second - first - 1);
    size_t pos = second + 1;
    // A row without a closing comma leaves pos one past the size, which ends the loop before
    // substr could throw. With a closing comma one empty field remains, and the colon test below
    // stops there.
    while (pos <= s.size()) {
        size_t end = s.find(',', pos);
        if (end == std::string::npos) end = s.size();
        const std::string field = s.substr(pos, end - pos);
        const size_t colon = field.find(':');
        if (colon == std::string::npos) break;
        const std::string key = field.substr(0, colon), value = field.substr(colon + 1);
        if (strcasecmp(key.c_str(), "platform") == 0) {
            m->platform = PlatformCode(value);
        } else if (!value.empty()) {
            for (int32_t r = 0; r < GamepadMapping_RoleCount; ++r)
                if (strcasecmp(key.c_str(), GamepadMapping_RoleNames[r]) == 0) {
                    GamepadMapping_SetRole(m.get(), r, value.c_str());
                    break;
                }
        }
        pos = end + 1;
    }
    g_mappings.push_back(std::move(m));
    return g_mappings.back().get();
}

// Returns how many rows were added. The length bounds the reading, so the text needs no
// terminator, and a zero byte before that ends it early.
int32_t GamepadMapping_ParseText(const char* text, size_t length)
{
    if (!text) return 0;
    int32_t added = 0;
    size_t pos = 0;
    while (pos < length) {
        size_t end = pos;
        while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
        const std::string line(text + pos, end - pos);
        while (end < length && (text[end] == '\r' || text[end] == '\n')) ++end;
        // The zero byte ended the line above; jumping to the length stops the outer loop after
        // that line is handled.
        if (end < length && text[end] == '\0') end = length;
        pos = end;
        if (line.empty() || line[0] == '#') continue;
        if (GamepadMapping_Parse(line.c_str()))
            ++added;
        else
            DebugConsoleOutput("Unable to parse mapping string - %s\n", line.c_str());
    }
    return added;
}

int32_t GamepadMapping_LoadFile(const char* name)
{
    if (!name) return 0;
    size_t length = 0;
    void* block = nullptr;
    // Before the save area is known there is nothing to find in it.
    if (!Runner_GetSaveDirectory().empty() && LoadSave_SaveFileExists(name))
        block = LoadSave_ReadSaveFile(name, &length);
    else if (LoadSave_BundleFileExists(name))
        block = LoadSave_ReadBundleFile(name, &length);
    if (!block) return 0;
    const int32_t added = GamepadMapping_ParseText(static_cast<const char*>(block), length);
    // The parsed rows hold their own string copies, so the block can go now.
    MemoryManager_Free(block);
    return added;
}

// The guid is compared without regard to case. With two rows for the same guid on this platform,
// the one added last is returned.
const GamepadMapping* GamepadMapping_FindByGuid(const char* guid)
{
    if (!guid) return nullptr;
    for (auto it = g_mappings.rbegin(); it != g_mappings.rend(); ++it)
        if ((*it)->platform == kThisPlatform && strcasecmp((*it)->guid.c_str(), guid) == 0) return it->get();
    return nullptr;
}

// Writes one row per mapping, newest first, in the form GamepadMapping_Parse reads. Unmapped roles
// are left out, and a platform code other than 1 or 6 is written as Windows.
std::string GamepadMapping_List()
{
    std::string out;
    for (auto it = g_mappings.rbegin(); it != g_mappings.rend(); ++it) {
        const GamepadMapping& m = **it;
        out += m.guid + "," + m.name + ",platform:";
        out += m.platform == 1 ? "Mac OS X" : m.platform == 6 ? "linux" : "Windows";
        out += ",";
        for (int32_t r = 0; r < GamepadMapping_RoleCount; ++r) {
            const GamepadRole& role = m.roles[r];
            if (role.kind == GamepadRole_Unmapped) continue;
            out += GamepadMapping_RoleNames[r];
            out += ":";
            if (role.kind == GamepadRole_Hat)
                out += "h" + std::to_string(role.index) + "." + std::to_string(role.hatMask);
            else
                out += (role.kind == GamepadRole_Axis ? "a" : "b") + std::to_string(role.index);
            out += ",";
        }
        out += "\n";
    }
    return out;
}

// The order sets the priority: the file overrides the built-in rows and the environment variable
// overrides both. Nothing is cleared first, so a second call adds the rows again.
void GamepadMapping_LoadDefaults()
{
    // The size less one leaves out the literal's closing zero byte.
    GamepadMapping_ParseText(kBuiltInDatabase, sizeof kBuiltInDatabase - 1);
    GamepadMapping_LoadFile("gamecontrollerdb.txt");
    if (char* env = Support_GetEnvironmentVariableUTF8("SDL_GAMECONTROLLERCONFIG")) {
        GamepadMapping_Parse(env);
        MemoryManager_Free(env);
    }
}

// Frees the mappings themselves, so joystick records that point at one must not be polled
// afterwards.
void GamepadMapping_Clear()
{
    g_mappings.clear();
}
