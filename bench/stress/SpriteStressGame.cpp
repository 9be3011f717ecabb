// Writes the sprite stress game: a 1280 × 720 room of N instances of one
// object, each drawing the same 32 × 32 sprite from one texture page and
// bouncing off the room's edges, and a clock object that prints the mean
// frame time over frames 60-360 and ends the game.
//   brantle_stress_game N OUT.win
// The game runs as fast as it can: the game speed is 0 (no frame wait) and
// the header's vertical-sync option bit is clear. bench/sprite_stress.sh
// runs it windowed; bench/love/stress/main.lua is the same scene for the
// peer engine: same start positions (the generator below), same speeds,
// same bounce test, same measurement.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/ArchiveRooms.h"
#include "archive/SpriteChunk.h"

using namespace archive;

namespace {

constexpr int kRoomWidth = 1280, kRoomHeight = 720, kSpriteSize = 32;
constexpr int32_t kFirstId = 100001;

constexpr uint32_t kNoIndex = 0x80000000u;
constexpr uint32_t kScopeInWord = 0x20000000u;
constexpr int16_t kSelf = -1, kGlobal = -5;
enum Compare : uint16_t { LT = 1, EQ = 3, GT = 6 };

using vmasm::I;
using vmasm::S;
using vmasm::V;

// One code entry and the names its instructions refer to.
struct CEntry {
    explicit CEntry(std::string entryName) : name(std::move(entryName)) {}
    std::string name;
    vmasm::Asm a;
    std::vector<std::pair<size_t, std::string>> variables;  // word of the instruction, variable
    std::vector<std::pair<size_t, std::string>> functions;
    std::vector<std::pair<size_t, std::string>> strings;  // word of the operand, text
    int labels = 0;

    size_t Word() const { return a.words.size(); }
    CEntry& Ref(uint32_t top, uint32_t t1, uint32_t t2, int16_t scope, const std::string& var)
    {
        variables.emplace_back(Word(), var);
        a.Word(vmasm::Asm::Make(top, t1, t2, uint16_t(scope))).Word(kNoIndex | kScopeInWord);
        return *this;
    }
    CEntry& Read(int16_t scope, const std::string& var) { return Ref(0xC0, V, 0, scope, var); }
    CEntry& Write(int16_t scope, const std::string& var) { return Ref(0x45, V, V, scope, var); }
    // A real value entry.
    CEntry& Num(int16_t v)
    {
        a.PushI(v).Conv(I, V);
        return *this;
    }
    // An integer entry, the right side of a comparison.
    CEntry& Int(int16_t v)
    {
        a.PushI(v);
        return *this;
    }
    CEntry& Str(const std::string& text)
    {
        a.Word(vmasm::Asm::Make(0xC0, S, 0, 0));
        strings.emplace_back(Word(), text);
        a.Word(0).Conv(S, V);
        return *this;
    }
    // Both sides real values: the lower entry is the left operand.
    CEntry& Op(uint32_t opcode)
    {
        a.Op(opcode, V, V);
        return *this;
    }
    CEntry& Call(const std::string& function, uint16_t argc)
    {
        functions.emplace_back(Word(), function);
        a.Word(vmasm::Asm::Make(0xD9, I, 0, argc)).Word(0);
        return *this;
    }
    CEntry& Drop()
    {
        a.Popz(V);
        return *this;
    }
    // if (scope.var <compare> limit) { body }
    template <typename Body>
    CEntry& If(int16_t scope, const std::string& var, uint16_t compare, int16_t limit, Body body)
    {
        const std::string skip = "skip" + std::to_string(labels++);
        Read(scope, var).Int(limit);
        a.Op(OP_SET, I, V, compare);
        a.BrFalse(skip);
        body(*this);
        a.Label(skip);
        return *this;
    }
    // self.var = -self.var
    CEntry& Reverse(const std::string& var) { return Num(0).Read(kSelf, var).Op(OP_SUB).Write(kSelf, var); }
    std::vector<uint32_t> Words() const
    {
        const std::vector<uint8_t> bytes = a.Build();
        std::vector<uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }
};

// The variables the code names: two globals and the built-in rows.
struct VarDecl {
    const char* name;
    int32_t scope;
    int32_t slot;
};
constexpr VarDecl kVariables[] = {
    {"g_frame", -5, 0}, {"g_start", -5, 1}, {"x", -6, -6},           {"y", -6, -6},
    {"hspeed", -6, -6}, {"vspeed", -6, -6}, {"current_time", -6, -6},
};

// Start positions: the minimal standard generator, exact in doubles, so the
// peer's script draws the same numbers.
class CPositions {
public:
    int32_t Next(int32_t range)
    {
        m_seed = m_seed * 16807 % 2147483647;
        return int32_t(m_seed % range);
    }

private:
    int64_t m_seed = 12345;
};

// Create: hspeed = (1 + x mod 3) * (1 - 2 * (y mod 2)), vspeed likewise
// with x and y swapped: speeds of 1 to 3 pixels in every direction.
void SpeedFromPosition(CEntry& e, const char* speed, const char* along, const char* across)
{
    e.Num(1).Read(kSelf, along).Num(3).Op(OP_MOD).Op(OP_ADD);
    e.Num(1).Num(2).Read(kSelf, across).Num(2).Op(OP_MOD).Op(OP_MUL).Op(OP_SUB);
    e.Op(OP_MUL).Write(kSelf, speed);
}

// 32 × 32 page: a disc in a warm colour with a darker rim, clear corners.
std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(size_t(kSpriteSize) * kSpriteSize, 0);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            const int dx = 2 * x + 1 - kSpriteSize, dy = 2 * y + 1 - kSpriteSize;
            const int d2 = dx * dx + dy * dy;
            if (d2 <= 26 * 26) pixels[size_t(y) * kSpriteSize + size_t(x)] = 0xFFFFB030u;
            else if (d2 <= 31 * 31) pixels[size_t(y) * kSpriteSize + size_t(x)] = 0xFFA04010u;
        }
    return pixels;
}

CArchiveWriter StressGame(int32_t count, int firstFrame, int lastFrame)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = kRoomWidth;
    h.windowHeight = kRoomHeight;
    h.infoFlags = 0;    // bit 1 (vertical sync) clear
    h.gameSpeed = 0.0f; // no frame wait
    h.roomOrder = {0};
    h.lastInstanceId = uint32_t(kFirstId + count + 1);
    h.projectName = h.displayName = "Sprite stress";
    CArchiveWriter w = MinimalArchive(h);

    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 0, .y = 0, .w = kSpriteSize, .h = kSpriteSize, .cw = kSpriteSize, .ch = kSpriteSize,
                         .uw = kSpriteSize, .uh = kSpriteSize, .page = 0}});
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(kSpriteSize, kSpriteSize, SpritePixels())}}, true);
    SpriteDesc sprite;
    sprite.name = "spr_ball";
    sprite.width = sprite.height = kSpriteSize;
    sprite.bboxRight = sprite.bboxBottom = kSpriteSize - 1;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, true);

    CEntry ballCreate("brl_Object_obj_ball_Create_0");
    SpeedFromPosition(ballCreate, "hspeed", "x", "y");
    SpeedFromPosition(ballCreate, "vspeed", "y", "x");
    ballCreate.a.Exit();

    // The step event turns a ball that left the room; the motion that
    // follows it in the step moves the ball.
    CEntry ballStep("brl_Object_obj_ball_Step_0");
    ballStep.If(kSelf, "x", LT, 0, [](CEntry& e) { e.Reverse("hspeed"); });
    ballStep.If(kSelf, "x", GT, kRoomWidth - kSpriteSize, [](CEntry& e) { e.Reverse("hspeed"); });
    ballStep.If(kSelf, "y", LT, 0, [](CEntry& e) { e.Reverse("vspeed"); });
    ballStep.If(kSelf, "y", GT, kRoomHeight - kSpriteSize, [](CEntry& e) { e.Reverse("vspeed"); });
    ballStep.a.Exit();

    CEntry clockCreate("brl_Object_obj_clock_Create_0");
    clockCreate.Num(0).Write(kGlobal, "g_frame").Num(0).Write(kGlobal, "g_start");
    clockCreate.a.Exit();

    // Frames are counted in the clock's step; the clock read at frame 60
    // and at frame 360 spans frames 61-360, 300 frames (unless other frames
    // are given).
    CEntry clockStep("brl_Object_obj_clock_Step_0");
    clockStep.Read(kGlobal, "g_frame").Num(1).Op(OP_ADD).Write(kGlobal, "g_frame");
    clockStep.If(kGlobal, "g_frame", EQ, firstFrame,
                 [](CEntry& e) { e.Read(kSelf, "current_time").Write(kGlobal, "g_start"); });
    clockStep.If(kGlobal, "g_frame", EQ, lastFrame, [&](CEntry& e) {
        e.Str("mean frame ms: ");
        e.Num(3).Num(1);
        e.Read(kSelf, "current_time").Read(kGlobal, "g_start").Op(OP_SUB);
        e.Num(lastFrame - firstFrame).Op(OP_DIV);
        e.Call("string_format", 3).Op(OP_ADD);
        e.Call("show_debug_message", 1).Drop();
        e.Call("game_end", 0).Drop();
    });
    clockStep.a.Exit();

    const std::vector<const CEntry*> entries{&ballCreate, &ballStep, &clockCreate, &clockStep};
    std::vector<CodeDesc> code;
    for (const CEntry* e : entries) code.push_back(CodeDesc{e->name, e->Words()});
    const std::vector<Label> starts = WriteCode(w, code, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (size_t k = 0; k < entries.size(); ++k) {
        for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
        for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
    }
    std::vector<VariableDesc> vars;
    for (const VarDecl& d : kVariables) vars.push_back(VariableDesc{d.name, d.scope, d.slot, varRefs[d.name]});
    WriteVariables(w, vars, true, {2, 0, 0});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true);

    ObjectDesc ball{.name = "obj_ball", .sprite = 0};
    ball.events = {{0, 0, 0}, {3, 0, 1}};
    ObjectDesc clock{.name = "obj_clock"};
    clock.events = {{0, 0, 2}, {3, 0, 3}};
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ball, clock});

    RoomDesc room{.name = "stress", .width = kRoomWidth, .height = kRoomHeight, .colour = 0, .format = 2};
    std::vector<RoomInstanceDesc> instances{{.object = 1, .id = kFirstId}};
    RoomLayerDesc layer{.name = "Instances", .id = 1, .type = 2, .depth = 0};
    layer.instances.push_back(kFirstId);
    CPositions positions;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t x = positions.Next(kRoomWidth - kSpriteSize);
        const int32_t y = positions.Next(kRoomHeight - kSpriteSize);
        instances.push_back({.x = x, .y = y, .object = 0, .id = kFirstId + 1 + k});
        layer.instances.push_back(kFirstId + 1 + k);
    }
    room.instances = std::move(instances);
    room.layers = {layer};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});

    for (const CEntry* e : entries)
        for (auto& [word, text] : e->strings) w.AddString(text);
    w.Build();
    for (size_t k = 0; k < entries.size(); ++k)
        for (auto& [word, text] : entries[k]->strings) {
            const Label at = starts[k] + 4 * word;
            const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
        }
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    auto number = [](const char* text, long low, long high) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        return end && end != text && *end == '\0' && n >= low && n <= high ? n : -1;
    };
    const long count = argc == 3 || argc == 5 ? number(argv[1], 0, 1000000) : -1;
    const long first = argc == 5 ? number(argv[3], 1, 100000) : 60;
    const long last = argc == 5 ? number(argv[4], 1, 100000) : 360;
    if (count < 0 || first < 0 || last <= first) {
        std::fprintf(stderr,
                     "usage: %s N OUT.win [FIRST LAST]   (N instances, 0 to 1000000; the mean over frames "
                     "FIRST+1 to LAST, 60 to 360 unless given)\n",
                     argv[0]);
        return 2;
    }
    if (!StressGame(int32_t(count), int(first), int(last)).WriteFile(argv[2])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
