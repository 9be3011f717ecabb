// The compiled game's link: the code table's rows and names, what of it is
// written, the builtins the runner cannot resolve, and the archive's
// scripts and object events carrying the code ids of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "Code/CompiledGameLink.h"
#include "Code/Variable_BuiltIn.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Script/Script_Table.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"

namespace GameLink_test {

namespace {

using namespace varnholt;

TEST(GameLink, CodeTableHasEveryIdWithTheNamePatternOfItsBlock)
{
    const CompiledGameLink& link = kit::Link_Record(nullptr, 0);
    ASSERT_EQ(link.codeEntryCount, 462);
    EXPECT_EQ(link.globalSlotCount, 790);
    EXPECT_EQ(link.instanceSlotCount, 790);
    const std::regex script("brl_Script_\\w+"), event("brl_Object_\\w+_(Create|Destroy|Alarm|Step|Collision|Draw|KeyPress|KeyRelease)_\\d+"),
        creation("brl_RoomCC_rm_\\w+_(\\d+)_Create");
    std::set<std::string> names;
    int written = 0, empty = 0;
    std::string emptyIds;
    for (int id = 0; id < link.codeEntryCount; ++id) {
        const CodeTableRow& row = link.codeTable[id];
        ASSERT_NE(row.traceName, nullptr) << id;
        const std::string name = row.traceName;
        if (row.function || row.script) ++written;
        else {
            ++empty;
            emptyIds += " " + std::to_string(id);
        }
        if (name.empty()) continue;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        std::smatch m;
        if (id < 70) {
            EXPECT_TRUE(std::regex_match(name, script)) << id << " " << name;
        } else if (id < 430) {
            EXPECT_TRUE(std::regex_match(name, event)) << id << " " << name;
        } else {
            ASSERT_TRUE(std::regex_match(name, m, creation)) << id << " " << name;
            EXPECT_EQ(std::stoi(m[1]), id) << "a creation code is named by its own id";
        }
        // A script row is called as a script, every other row as an event.
        if (row.function || row.script) {
            EXPECT_EQ(row.script != nullptr, id < 70) << name;
        }
    }
    std::printf("code table: %d of %d rows written; empty rows:%s\n", written, link.codeEntryCount, emptyIds.c_str());
    EXPECT_EQ(std::string(link.codeTable[scr::jfx_to_point].traceName), "brl_Script_jfx_to_point");
    EXPECT_EQ(std::string(link.codeTable[scr::draw_damage_light].traceName), "brl_Script_draw_damage_light");
    EXPECT_EQ(scr::draw_damage_light, 13);
    EXPECT_EQ(std::string(link.codeTable[cc::rm_mainmenu_433].traceName), "brl_RoomCC_rm_mainmenu_433_Create");
}

TEST(GameLink, VariableTableHoldsTheSlotsThenTheBuiltInNames)
{
    const CompiledGameLink& link = kit::Link_Record(nullptr, 0);
    std::vector<const LinkNameEntry*> entries;
    for (LinkNameEntry** e = link.variableTable; *e; ++e) entries.push_back(*e);
    // The built-in names the code uses follow the 790 slots (the view's
    // borders and speeds of the game camera joined the first 53).
    ASSERT_EQ(entries.size(), size_t(790 + varnholt::bvar::kCount));
    EXPECT_STREQ(entries[0]->name, "enter") << "the globals come first, in declaration order";
    EXPECT_STREQ(entries[var::enterReleased]->name, "enterReleased");
    EXPECT_STREQ(entries[790]->name, "x");
    EXPECT_STREQ(entries.back()->name, "undefined");
    // The record as written: slot i has id i, a built-in name -1. A run
    // links it in place: slots become variable ids (100000 on), built-in
    // names the runner's own ids.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i < 790) {
            EXPECT_TRUE(entries[i]->id == int32_t(i) || entries[i]->id == 100000 + int32_t(i)) << entries[i]->name;
        } else if (entries[i]->id != -1) {
            EXPECT_EQ(entries[i]->id, Variable_FindBuiltin(entries[i]->name)) << entries[i]->name;
        }
    }
}

class GameLinkLoaded : public vg::CVarnholtGame {};

TEST_F(GameLinkLoaded, ArchiveCarriesScriptsAndEventsOfTheCodeTable)
{
    Start();
    // Scripts: the script index is the code id, but for the four empty
    // scripts, which share the last script row.
    EXPECT_EQ(Script_IndexOfName("csv_load"), scr::csv_load);
    EXPECT_EQ(Script_IndexOfName("jfx_linear"), 5);
    const CompiledGameLink* current = CompiledGameLink_Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Script_GetCount(), 73);
    const char* shared[] = {"Razer_PlayOnce", "Razer_GetAnimationLength", "Razer_PlayLoop", "Razer_SetLoop"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(shared[k]);
        ASSERT_EQ(Script_IndexOfName(shared[k]), 69 + k);
        const CScript* script = Script_Get(69 + k);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->m_codeId, 69);
    }
    EXPECT_STREQ(current->codeTable[69].traceName, "brl_Script_Razer_PlayOnce");
    EXPECT_EQ(current->codeEntryCount, 462);
    // The builtins no runner module offers yet are named once each.
    const CompiledGameLink* link = CompiledGameLink_Current();
    ASSERT_NE(link, nullptr);
    std::string unresolved;
    for (LinkNameEntry** e = link->builtinTable; *e; ++e)
        if ((*e)->id < 0) unresolved += std::string(" ") + (*e)->name;
    std::printf("builtins the runner does not offer:%s\n", unresolved.c_str());
    for (LinkNameEntry** e = link->builtinTable; *e; ++e)
        if (std::string((*e)->name) == "draw_sprite_ext") {
            EXPECT_GE((*e)->id, 0);
        }
}

} // namespace

}  // namespace GameLink_test
