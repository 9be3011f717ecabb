// obj_character_generator: the starting crew from the global team, and the
// two late survivors when the story asks for them.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar posY{var::posY}, characterNumber{var::characterNumber}, spawnCharacter{var::spawnCharacter},
    character{var::character}, i{var::i};
const GlobalVar survival{var::survival}, achievment{var::achievment}, achievementToUpload{var::achievementToUpload},
    achievmentName{var::achievmentName}, team{var::team};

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
void Work(int32_t member, int row, double skill, double efficency, double collected)
{
    Val table = ObjGet(member, var::work);
    if (!IsArray(table)) table = Val();
    SetElement(table, Index2(row, 0), skill);
    SetElement(table, Index2(row, 1), efficency);
    SetElement(table, Index2(row, 2), collected);
    ObjSet(member, var::work, table);
}

void CreateMember(int k)
{
    const Slot& s = kSlots[k];
    const int32_t member = int32_t(Num(instance_create(s.x, posY, obj_parent_character)));
    // The name is the story table's cell [k, 0]; a table not loaded gives none.
    const Val story = ObjGet(obj_texts, var::story);
    ObjSet(member, var::description, IsArray(story) ? ElementOf(story, Index2(k, 0)) : Val());
    ObjSet(member, var::life, s.life);
    ObjSet(member, var::hunger, s.hunger);
    ObjSetB(member, bvar::sprite_index, s.sprite);
    ObjSetB(member, bvar::direction, s.direction);
    ObjSet(member, var::characterId, k);
    for (int r = 0; r < 4; ++r) Work(member, r, s.work[r][0], s.work[r][1], s.work[r][2]);
    if ((k == 1 || k == 2) && survival == 1) Work(member, 3, 0.8, 0.8, 0);
}

// The achievement steps shared with the game control: set once, written to
// the file, queued for upload.
void Earn(int n)
{
    if (!(ElementOf(achievment, n) == 0)) return;
    SetElement(Global(var::achievment), n, 1);
    ini_open("achievments.ini");
    ini_write_real("achievments", std::to_string(n), 1);
    ini_close();
    ds_list_add(achievementToUpload, ElementOf(achievmentName, n));
}

int32_t Arrive(const Val& left, const char* name, int sprite, int slot, int workId)
{
    const int32_t member = int32_t(Num(instance_create(left, posY, obj_parent_character)));
    ObjSet(member, var::description, name);
    ObjSetB(member, bvar::sprite_index, sprite);
    ObjSet(member, var::characterId, slot);
    ObjSet(member, var::workId, workId);
    ObjSet(member, var::life, 0.9);
    ObjSet(member, var::hunger, 1);
    ObjSet(obj_story, var::characterList, ObjGet(obj_story, var::storyIndex), slot);
    return member;
}

} // namespace

GAME_EVENT(obj_character_generator_Create_0)
{
    characterNumber = 3;
    spawnCharacter = 0;
    randomize();
    posY = 2770;
    // A team that holds no array (no intro has run) gives no members.
    Val chosen;
    if (RValue_Kind(&c.G(var::team)) == VALUE_ARRAY)
        for (int k = 0; k < 3; ++k) SetElement(chosen, k, ElementOf(team, k));
    character = chosen;
    i = 0;
    while (i < Num(characterNumber)) {
        const int n = int(Num(i));
        for (int k = 1; k <= 8; ++k)
            if (RValue_Kind(&c.V(var::character)) == VALUE_ARRAY && ElementOf(character, n) == k) CreateMember(k);
        i += 1;
    }
}

GAME_EVENT(obj_character_generator_Step_0)
{
    if (spawnCharacter == 0) return;
    int32_t member = -1;
    if (spawnCharacter == 1) {
        member = Arrive(0, "Corb", spr_corb, 7, 3);
        Earn(11);
        Work(member, 0, 1, 0.8, 0);
    }
    if (spawnCharacter == 2) {
        member = Arrive(room_width, "Ravmund", spr_ravmund, 8, 2);
        Earn(12);
        Work(member, 2, 1, 0.8, 0);
    }
    if (member >= 0) {
        Work(member, 1, 0, 0, 0);
        Work(member, 3, 1, 1, 0);
    }
    spawnCharacter = 0;
}
