// obj_character_generator: the starting crew from the global team, and the
// two late survivors when the story asks for them.
#include "kit/Kit.h"

using namespace kit;

namespace {

struct Slot {
    int sprite;
    double x, direction, life, hunger;
    double work[4][3];  // timberman, botanic, scout, engineer: skill, efficency, collected
};

const Slot kSlots[9] = {
    {},
    {spr_halun, 6300, 0, 1.0, 0.8, {{1, 0.5, 0}, {0, 0, 0}, {1, 0.25, 0}, {0, 0, 0}}},
    {spr_mireva, 6300, 0, 0.9, 0.9, {{1, 0.5, 0}, {0, 0, 0}, {1, 0.25, 0}, {0, 0, 0}}},
    {spr_brek, 7000, 180, 1.0, 0.9, {{1, 0.5, 0}, {1, 0.25, 0}, {0, 0, 0}, {0, 0, 0}}},
    {spr_nyra, 6700, 180, 0.8, 0.8, {{0, 0.25, 0}, {1, 0.5, 0}, {1, 0, 0}, {0, 0, 0}}},
    {spr_olva, 6700, 180, 0.8, 0.8, {{0, 0, 0}, {1, 0.25, 0}, {1, 0.5, 0}, {0, 0, 0}}},
    {spr_dorvick, 7000, 180, 1.0, 1.0, {{0, 0, 0}, {1, 0.5, 0}, {1, 0.25, 0}, {0, 0, 0}}},
    {spr_corb, 9600, 180, 0.8, 1.0, {{1, 0.5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {spr_ravmund, 9600, 180, 0.8, 1.0, {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}}},
};

// Writes one row of the member's work table (a copy of the table with the
// row's cells written replaces it, so a member without one gets one).
void Work(int32_t id, int row, double skill, double efficency, double collected)
{
    Val table = ObjGet(id, var::work);
    if (RValue_Kind(&table.v) != VALUE_ARRAY) table = Val();
    SetElement(table.v, Index2(row, 0), Val(skill).v);
    SetElement(table.v, Index2(row, 1), Val(efficency).v);
    SetElement(table.v, Index2(row, 2), Val(collected).v);
    ObjSet(id, var::work, table.v);
}

void CreateMember(Ctx& c, int k)
{
    const Slot& s = kSlots[k];
    const int32_t id = int32_t(Num(c.Call(fn::instance_create, {s.x, Val(c.V(var::posY)), obj_parent_character})));
    // The name is the story table's cell [k, 0]; a table not loaded gives none.
    const Val story = ObjGet(obj_texts, var::story);
    ObjSet(id, var::description, RValue_Kind(&story.v) == VALUE_ARRAY ? ElementOf(story.v, Index2(k, 0)).v : Val().v);
    ObjSet(id, var::life, Val(s.life).v);
    ObjSet(id, var::hunger, Val(s.hunger).v);
    ObjSetB(id, bvar::sprite_index, Val(s.sprite).v);
    ObjSetB(id, bvar::direction, Val(s.direction).v);
    ObjSet(id, var::characterId, Val(k).v);
    for (int r = 0; r < 4; ++r) Work(id, r, s.work[r][0], s.work[r][1], s.work[r][2]);
    if ((k == 1 || k == 2) && Eq(c.G(var::survival), 1)) Work(id, 3, 0.8, 0.8, 0);
}

// The achievement steps shared with the game control: set once, written to
// the file, queued for upload.
void Earn(Ctx& c, int n)
{
    if (!Eq(ElementOf(c.G(var::achievment), n).v, 0)) return;
    SetElement(c.G(var::achievment), n, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", std::to_string(n), 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), n)});
}

int32_t Arrive(Ctx& c, const Val& x, const char* name, int sprite, int slot, int workId)
{
    const int32_t id = int32_t(Num(c.Call(fn::instance_create, {x, Val(c.V(var::posY)), obj_parent_character})));
    ObjSet(id, var::description, Val(name).v);
    ObjSetB(id, bvar::sprite_index, Val(sprite).v);
    ObjSet(id, var::characterId, Val(slot).v);
    ObjSet(id, var::workId, Val(workId).v);
    ObjSet(id, var::life, Val(0.9).v);
    ObjSet(id, var::hunger, Val(1).v);
    ObjSet(obj_story, var::characterList, ObjGet(obj_story, var::storyIndex).v, slot);
    return id;
}

} // namespace

GAME_EVENT(obj_character_generator_Create_0)
{
    c.Set(var::characterNumber, Val(3).v);
    c.Set(var::spawnCharacter, Val(0).v);
    c.Call(fn::randomize);
    c.Set(var::posY, Val(2770).v);
    // A team that holds no array (no intro has run) gives no members.
    Val character;
    if (RValue_Kind(&c.G(var::team)) == VALUE_ARRAY)
        for (int k = 0; k < 3; ++k) SetElement(character.v, k, ElementOf(c.G(var::team), k).v);
    c.Set(var::character, character.v);
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), Num(c.V(var::characterNumber)))) {
        const int i = int(Num(c.V(var::i)));
        for (int k = 1; k <= 8; ++k)
            if (RValue_Kind(&c.V(var::character)) == VALUE_ARRAY && Eq(ElementOf(c.V(var::character), i).v, k))
                CreateMember(c, k);
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
}

GAME_EVENT(obj_character_generator_Step_0)
{
    if (Eq(c.V(var::spawnCharacter), 0)) return;
    int32_t id = -1;
    if (Eq(c.V(var::spawnCharacter), 1)) {
        id = Arrive(c, 0, "Corb", spr_corb, 7, 3);
        Earn(c, 11);
        Work(id, 0, 1, 0.8, 0);
    }
    if (Eq(c.V(var::spawnCharacter), 2)) {
        id = Arrive(c, c.B(bvar::room_width), "Ravmund", spr_ravmund, 8, 2);
        Earn(c, 12);
        Work(id, 2, 1, 0.8, 0);
    }
    if (id >= 0) {
        Work(id, 1, 0, 0, 0);
        Work(id, 3, 1, 1, 0);
    }
    c.Set(var::spawnCharacter, Val(0).v);
}
