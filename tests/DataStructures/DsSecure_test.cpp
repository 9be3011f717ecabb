/*
 * Saves maps to files and buffers as a machine tag followed by base64 text, then loads them back
 * and checks the contents or the failure code. The fixture provides a save folder named after the
 * running test and a fixed machine id, which some tests switch to play a second machine. Builtins
 * are called by name through the base fixture, whose emptied tables make literal ids such as 0
 * valid.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsSecure.h"
#include "DataStructures/DsTestUtil.h"
#include "IO/Runner_Directories.h"

namespace DsSecure_test {

using namespace dst;

class DsSecure : public DsFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it empties the tables and registers the builtins that the tests
        // call by name.
        DsFixture::SetUp();
        m_saved = Runner_GetSaveDirectory();
        // The folder carries the test's name, so a file saved by one test is not found by another.
        m_dir = ::testing::TempDir() + "ds_secure_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
        Runner_SetSaveDirectory(m_dir);
        DsSecure_SetMachineIdForTest("machine-one");
    }
    void TearDown() override
    {
        DsSecure_SetMachineIdForTest("");
        // Buffers live in a table of their own that the base fixture does not clear.
        Buffer_DeleteAll();
        Runner_SetSaveDirectory(m_saved);
        DsFixture::TearDown();
    }
    std::string ReadFile(const std::string& name)
    {
        std::ifstream f(m_dir + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream f(m_dir + name, std::ios::binary);
        f << bytes;
    }
    std::string m_saved, m_dir;
};

TEST_F(DsSecure, SaveAndLoadOnTheSameMachine)
{
    Call("ds_map_create");
    Call("ds_map_add", {0, "a", 1});
    Call("ds_map_add", {0, "s", "text \"quoted\""});
    Call("ds_list_create");
    Call("ds_list_add", {0, 2, "x"});
    Call("ds_map_add_list", {0, "l", 0});
    // Nothing here creates the sub folder, so the save has to.
    EXPECT_EQ(Num("ds_map_secure_save", {0, "sub/save.dat"}), 0);

    double loaded = Num("ds_map_secure_load", {"sub/save.dat"});
    // Map 0 is still alive, so the loaded map must get another id.
    ASSERT_GE(loaded, 1);
    EXPECT_EQ(Num("ds_map_find_value", {loaded, "a"}), 1);
    EXPECT_EQ(Str("ds_map_find_value", {loaded, "s"}), "text \"quoted\"");
    double list = Num("ds_map_find_value", {loaded, "l"});
    EXPECT_EQ(Str("ds_list_find_value", {list, 1}), "x");
    EXPECT_EQ(Num("ds_map_size", {0}), 3);
    // Destroying the loaded map takes its nested list along.
    Call("ds_map_destroy", {loaded});
    EXPECT_EQ(Num("ds_exists", {list, 2}), 0);
}

TEST_F(DsSecure, FileIsTagAndBase64OfTheJsonWithItsZero)
{
    Call("ds_map_secure_save", {7, "empty.dat"}); // no map: an empty object
    std::string file = ReadFile("empty.dat");
    size_t n = std::string("{ }").size();
    // The tag takes 80 characters. "{ }" and its zero make 4 bytes, which need (4 + 2) / 3 = 2
    // base64 groups of 4 characters, so the file has 88.
    EXPECT_EQ(file.size(), 80 + 4 * ((n + 1 + 2) / 3));
    EXPECT_EQ(file.substr(0, 80), DsSecure_MakeMachineTag("machine-one"));
    double loaded = Num("ds_map_secure_load", {"empty.dat"});
    EXPECT_GE(loaded, 0);
    EXPECT_EQ(Num("ds_map_size", {loaded}), 0);
}

TEST_F(DsSecure, WrongMachineDamagedOrShortFilesLoadAsMinusOne)
{
    Call("ds_map_create");
    Call("ds_map_add", {0, "a", 1});
    Call("ds_map_secure_save", {0, "m.dat"});
    std::string good = ReadFile("m.dat");

    DsSecure_SetMachineIdForTest("machine-two");
    EXPECT_EQ(Num("ds_map_secure_load", {"m.dat"}), -1);
    DsSecure_SetMachineIdForTest("machine-one");

    std::string bad = good;
    // Changes one digit of the tag and leaves the payload whole, so the refusal comes from the tag
    // alone.
    bad[0] = bad[0] == '0' ? '1' : '0';
    WriteFile("bad.dat", bad);
    EXPECT_EQ(Num("ds_map_secure_load", {"bad.dat"}), -1);
    // 86 characters keep the whole tag and 6 of base64, so the tag matches and the payload is what
    // fails.
    WriteFile("cut.dat", good.substr(0, 86));
    EXPECT_EQ(Num("ds_map_secure_load", {"cut.dat"}), -1);
    WriteFile("short.dat", good.substr(0, 20));
    EXPECT_EQ(Num("ds_map_secure_load", {"short.dat"}), -1);
    EXPECT_EQ(Num("ds_map_secure_load", {"missing.dat"}), -1);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(DsSecure, NamesStayInsideTheSaveArea)
{
    EXPECT_EQ(DsSecure_SavePath("a/b.dat"), m_dir + "a/b.dat");
    // A refused name gives an empty path. The next case enters one folder and climbs two, which
    // ends above the save area.
    EXPECT_EQ(DsSecure_SavePath("../x.dat"), "");
    EXPECT_EQ(DsSecure_SavePath("a/../../x.dat"), "");
    EXPECT_EQ(DsSecure_SavePath("/etc/passwd"), "");
    // Three dots are an ordinary file name, not a step upwards.
    EXPECT_EQ(DsSecure_SavePath("..."), m_dir + "...");
}

TEST_F(DsSecure, TagIsTenGroupsOfTwoDigests)
{
    std::string a = DsSecure_MakeMachineTag("one");
    EXPECT_EQ(a.size(), 80u);
    EXPECT_EQ(a, DsSecure_MakeMachineTag("one"));
    EXPECT_NE(a, DsSecure_MakeMachineTag("two"));
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(DsSecure, BufferRoundTripFromItsPosition)
{
    Call("ds_map_create");
    Call("ds_map_add", {0, "a", 1});
    Call("ds_map_add", {0, "s", "two"});
    std::string expected = DsSecure_Encode(0);

    // A grow buffer takes the text after what is already there, with no zero.
    int grow = Buffer_Create(1, BUFFER_GROW, 1);
    Buffer_Get(grow)->WriteBytes("#", 1, 1);
    EXPECT_EQ(Num("ds_map_secure_save_buffer", {0, grow}), 0);
    IBuffer* buffer = Buffer_Get(grow);
    // Starting at 1 after the '#', the write must end exactly one text length further on.
    EXPECT_EQ(Buffer_Get(grow)->Position(), 1 + (int)expected.size());
    EXPECT_EQ(std::string((const char*)buffer->GetData() + 1, expected.size()), expected);

    // Loading starts at the current position, so the seek steps over the '#'.
    buffer->Seek(BUFFER_SEEK_START, 1);
    double loaded = Num("ds_map_secure_load_buffer", {grow});
    ASSERT_GE(loaded, 1);
    EXPECT_EQ(Num("ds_map_find_value", {loaded, "a"}), 1);
    EXPECT_EQ(Str("ds_map_find_value", {loaded, "s"}), "two");

    // A fixed buffer of exactly the text's length reads back whole from 0.
    int fixed = Buffer_Create((int)expected.size(), BUFFER_FIXED, 1);
    EXPECT_EQ(Num("ds_map_secure_save_buffer", {0, fixed}), 0);
    Buffer_Get(fixed)->Seek(BUFFER_SEEK_START, 0);
    loaded = Num("ds_map_secure_load_buffer", {fixed});
    ASSERT_GE(loaded, 1);
    EXPECT_EQ(Num("ds_map_size", {loaded}), 2);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(DsSecure, BufferFailures)
{
    Call("ds_map_create");
    Call("ds_map_add", {0, "a", 1});
    // No such buffer: reported on save, silent on load.
    EXPECT_EQ(Num("ds_map_secure_save_buffer", {0, 5}), -1);
    EXPECT_EQ(LastError(), "Illegal Buffer Index");
    // Cleared so that the count below belongs to the load alone.
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {5}), -1);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    // A fixed buffer shorter than the text has no room.
    int small = Buffer_Create(40, BUFFER_FIXED, 1);
    EXPECT_EQ(Num("ds_map_secure_save_buffer", {0, small}), -2);
    // Shorter than a tag, another machine's tag, a cut text: all -1.
    Buffer_Get(small)->Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {small}), -1);
    std::string text = DsSecure_Encode(0);
    int other = Buffer_Create((int)text.size(), BUFFER_FIXED, 1);
    Num("ds_map_secure_save_buffer", {0, other});
    Buffer_Get(other)->Seek(BUFFER_SEEK_START, 0);
    // The stored text is intact and the machine id alone differs, so the comparison of tags must
    // refuse it.
    DsSecure_SetMachineIdForTest("machine-two");
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {other}), -1);
    EXPECT_EQ(Buffer_Get(other)->Position(), 80); // stopped after the tag
    DsSecure_SetMachineIdForTest("machine-one");
    int cut = Buffer_Create(84, BUFFER_FIXED, 1);
    // 80 characters of tag and one base64 group of 4 give 3 bytes of JSON, too few to close a map
    // with an entry.
    Buffer_Get(cut)->WriteBytes(text.data(), 1, 84);
    Buffer_Get(cut)->Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {cut}), -1);
    // Type 1 is a map. Map 0 is the source, so a map made by a failed load would have taken id 1.
    EXPECT_EQ(Num("ds_exists", {1, 1}), 0); // no map was made
}

}  // namespace DsSecure_test
