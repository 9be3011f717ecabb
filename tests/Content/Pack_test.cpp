// The packer as the build runs it: same content, same bytes; a broken
// manifest or text table is refused with the file and the fault named, and
// no archive is written from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Content/PackedArchive.h"
#include "TestPaths.h"

namespace Pack_test {

namespace fs = std::filesystem;

namespace {

class PackRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / (std::string("brantle_pack_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(BRANTLE_CONTENT, dir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Pack(const std::string& out)
    {
        const std::string cmd = "'" + std::string(BRANTLE_PACK_EXE) + "' -manifest '" + (dir / "content/manifest").string() +
                                "' -texts '" + (dir / "content/texts").string() + "' -texts-out '" +
                                (dir / "Texts").string() + "' -out '" + (dir / out).string() + "' >'" +
                                (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }

    std::string Read(const fs::path& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    // Replaces the first occurrence of a text in a content file.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = Read(dir / "content" / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(dir / "content" / file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path dir;
};

// The build's own packing is the first run: a second one, from a copy of the
// content in another folder, gives the same bytes.
TEST_F(PackRun, PackingTwiceGivesTheBuildsBytes)
{
    ASSERT_EQ(Pack("a.win"), 0) << Read(dir / "stderr.txt");
    const auto a = CPackedArchive::ReadFile((dir / "a.win").string());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    // The thirteen languages' nine tables, as the content holds them.
    size_t tables = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "Texts"))
        if (e.is_regular_file()) ++tables;
    EXPECT_EQ(tables, 117u);
    EXPECT_EQ(Read(dir / "Texts/Menu/menu_en.csv"), Read(dir / "content/texts/Menu/menu_en.csv"));
    EXPECT_EQ(Read(dir / "Texts/Menu/menu_kr.csv"), Read(dir / "content/texts/Menu/menu_kr.csv"));
}

// A language is shipped with all nine of its tables or not at all: one with
// some is refused, naming a table it lacks; a whole one goes beside English,
// and the tables of a language an earlier pack left behind are removed.
TEST_F(PackRun, ALanguageShipsOnlyWithEveryTable)
{
    const fs::path texts = dir / "content" / "texts";
    // German and Polish taken out of the content, then German given one
    // table.
    std::vector<fs::path> taken;
    for (const auto& e : fs::recursive_directory_iterator(texts)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 7 && (name.substr(name.size() - 7) == "_de.csv" || name.substr(name.size() - 7) == "_pl.csv"))
            taken.push_back(e.path());
    }
    for (const fs::path& file : taken) fs::remove(file);
    fs::copy_file(texts / "Help" / "help_en.csv", texts / "Help" / "help_de.csv");
    EXPECT_EQ(Pack("de.win"), 1);
    EXPECT_NE(Read(dir / "stderr.txt").find("the texts of language de lack "), std::string::npos)
        << Read(dir / "stderr.txt");

    for (const auto& e : fs::recursive_directory_iterator(texts)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 7 && name.substr(name.size() - 7) == "_en.csv")
            fs::copy_file(e.path(), e.path().parent_path() / (name.substr(0, name.size() - 7) + "_de.csv"),
                          fs::copy_options::overwrite_existing);
    }
    fs::create_directories(dir / "Texts" / "Menu");
    std::ofstream(dir / "Texts" / "Menu" / "menu_pl.csv") << "Nowa gra\n";
    ASSERT_EQ(Pack("de.win"), 0) << Read(dir / "stderr.txt");
    size_t tables = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "Texts"))
        if (e.is_regular_file()) ++tables;
    EXPECT_EQ(tables, 12u * 9u) << "every language but Polish";
    EXPECT_EQ(Read(dir / "Texts/Help/help_de.csv"), Read(texts / "Help/help_en.csv"));
    EXPECT_FALSE(fs::exists(dir / "Texts/Menu/menu_pl.csv"));
}

TEST_F(PackRun, BrokenContentIsRefusedWithTheFault)
{
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"manifest/objects.json", "\"spr_setup\"", "\"spr_missing\"", "obj_setup names the unknown sprite spr_missing"},
        {"manifest/rooms/rm_setup.json", "\"obj_steam_screenshot\"", "\"obj_nothing\"", "rm_setup: unknown object obj_nothing"},
        {"manifest/sprites.json", "\"index\": 1, ", "\"index\": 0, ", "sprites.json: index 0 given twice"},
        {"manifest/game.json", "\"Example\"]", "\"rm_nowhere\"]", "unknown room rm_nowhere"},
        {"manifest/sounds.json", "\"voice\": \"tick\"", "\"voice\": \"hiss\"", "snd_click_hover: unknown voice hiss"},
        {"manifest/fonts.json", "DejaVuSansMono.ttf", "NoSuchFont.ttf", "font_debug: cannot read"},
        {"manifest/sprites.json", "\"sprites\"", "\"sprite\"", "no \"sprites\" list"},
        {"manifest/sprites.json", "\"labels\": [\"New game\", ", "\"labels\": [", "spr_new_game_{n} needs one label per language"},
        {"manifest/sprites.json", "\"style\": \"cursor\"", "\"style\": \"curser\"", "spr_cursor has the unknown art style \"curser\""},
        // An icon's pictogram is one the painter knows, frame by frame.
        {"manifest/sprites.json", "fire_out,snowflake", "fire_out,snowflak", "spr_notification_icon names the unknown pictogram \"snowflak\""},
        // A rig's keys lie within its animations: the felling's strokes reach frame 971.
        {"rigs/crew.json", "\"length\": 1006", "\"length\": 960", "spr_halun: animation timberman, "},
        {"rigs/spr_capsule_front.json", "\"part\": \"glass\"", "\"part\": \"pane\"", "spr_capsule_front: the attachment glass shows the unknown part pane"},
        // The texts object needs 37 menu lines (a 38th, added later, may be
        // missing); a table one short stops the game.
        {"texts/Menu/menu_en.csv", "Original\nThe saved game was damaged and has been set aside.\n", "",
         "menu_en.csv: line 37"},
        // A spoken line must fit the time its subtitle gives it.
        {"manifest/sounds.json", "\"window\": [0, 2.33]", "\"window\": [0, 1.0]", "snd_outro_4: spoken, it lasts "},
        {"manifest/sounds.json", "\"line\": 7, ", "\"line\": 40, ", "snd_outro_4 needs a cutscene line 0 to 20"},
        // A label in a language with its own font may use only that font's characters.
        {"manifest/sprites.json", "\"ヘルプ\"", "\"도움말\"", "spr_pause_help_10: \"도움말\" has characters"},
        // Story lines hold a cell per crew member.
        {"texts/Story/story_en.csv", "@Ravmund\n", "\n", "story_en.csv: line 1 has fewer than 8 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Edit(c.file, c.from, c.to);
        EXPECT_EQ(Pack("broken.win"), 1);
        EXPECT_NE(Read(dir / "stderr.txt").find(c.message), std::string::npos) << Read(dir / "stderr.txt");
        // The next case starts from the whole content again.
        fs::copy_file(fs::path(BRANTLE_CONTENT) / c.file, dir / "content" / c.file, fs::copy_options::overwrite_existing);
    }
    EXPECT_FALSE(fs::exists(dir / "broken.win"));
}

} // namespace

}  // namespace Pack_test
