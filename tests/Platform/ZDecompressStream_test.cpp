/*
 * Checks the inflating of a zlib block held in a memory stream into a new stream that the caller
 * deletes. The block is read at the source's position, with a 32-bit length in front, and the
 * source ends up behind it. Blocks are made with zlib itself and then cut, altered or given a
 * wrong length, and such input must yield null. The debug console is replaced during a test so
 * that the messages can be compared too.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Platform/MemoryStream.h"

namespace ZDecompressStream_test {

namespace {
class RecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        // vsnprintf cuts a message at 255 characters and still terminates it, which is ample for
        // the short lines compared here.
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

class ZDecompressStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The console pointer is global and m_console dies with the fixture, so the old one is
        // kept and put back in TearDown. Otherwise later output would go to a destroyed object.
        m_saved = Console_Debug();
        Console_SetDebug(&m_console);
    }
    void TearDown() override { Console_SetDebug(m_saved); }

    RecordingConsole m_console;

private:
    tagIConsole* m_saved = nullptr;
};

std::vector<uint8_t> Compress(const std::string& plain)
{
    // compressBound gives the worst-case size for this input. compress2 then overwrites size with
    // the bytes really used, and the vector is cut to that.
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, (const Bytef*)plain.data(), plain.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

// Varied enough that the block spans several input and output chunks.
std::string LargeText()
{
    std::string text;
    // The multiplier scatters the numbers so that neighbouring lines differ. About 17,000 lines
    // are needed, which keeps i * 7919 near 135 million, well inside an int.
    for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + ";\n";
    return text;
}

// A stream holding a prefix, then the block's u32 length and its bytes.
void WriteBlock(MemoryStream& s, const std::vector<uint8_t>& block, uint32_t statedLength)
{
    s.Write("HEAD", 4);
    // The length is passed separately from the block so that a test can state one that does not
    // match the bytes.
    s.WriteInt32((int32_t)statedLength);
    s.Write(block.data(), (int64_t)block.size());
}
} // namespace

TEST_F(ZDecompressStreamTest, InflatesALengthPrefixedBlock)
{
    const std::string plain = LargeText();
    std::vector<uint8_t> block = Compress(plain);
    MemoryStream s(0);
    WriteBlock(s, block, (uint32_t)block.size());
    s.Write("TAIL", 4);
    // Skips "HEAD" so that the next four bytes read are the block's length.
    s.SetPosition(4);

    MemoryStream* out = ZDecompressStream(&s);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPosition(), 0);
    // The result's size may include spare room from growing, so it is compared as a lower bound
    // and just the first plain.size() bytes are checked.
    ASSERT_GE(out->GetSize(), (int32_t)plain.size());
    EXPECT_EQ(std::string((char*)out->GetBuffer(), plain.size()), plain);
    EXPECT_FALSE(out->m_notOwned);
    delete out;

    // The source moved past the block.
    EXPECT_EQ(s.GetPosition(), 8 + (int32_t)block.size());
    char tail[4];
    EXPECT_EQ(s.Read(tail, 4), 4);
    EXPECT_EQ(std::string(tail, 4), "TAIL");
    EXPECT_EQ(m_console.text, "ZDecompressStream " + std::to_string(block.size()) + "\nDone ZDecompressStream\n");
}

TEST_F(ZDecompressStreamTest, BadBlocksGiveNull)
{
    const std::string plain = LargeText();
    std::vector<uint8_t> block = Compress(plain);

    std::vector<uint8_t> corrupt = block;
    // Starts at 2 to leave the two-byte zlib header intact, so the failure has to be found in the
    // compressed data.
    for (size_t i = 2; i < corrupt.size(); i += 97) corrupt[i] ^= 0x5A;

    // The stated length matches these bytes, so the refusal has to come from the dictionary that
    // nobody supplies.
    std::vector<uint8_t> dictionary = {0x78, 0xBB}; // header asking for a preset dictionary
    dictionary.insert(dictionary.end(), {0x00, 0x00, 0x00, 0x01, 0x03, 0x00});

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t statedLength;
    };
    const Case cases[] = {
        {"data cut short", std::vector<uint8_t>(block.begin(), block.end() - 40), (uint32_t)block.size()},
        {"length shorter than the block", block, (uint32_t)block.size() / 2},
        {"length far beyond the data", std::vector<uint8_t>(block.begin(), block.begin() + 100), 0x7FFFFFF0u},
        {"corrupt bytes", corrupt, (uint32_t)corrupt.size()},
        {"not zlib at all", std::vector<uint8_t>(64, 0xEE), 64},
        {"preset dictionary", dictionary, (uint32_t)dictionary.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream s(0);
        WriteBlock(s, c.bytes, c.statedLength);
        s.SetPosition(4);
        EXPECT_EQ(ZDecompressStream(&s), nullptr);
        // A failed call may move the source, but not past its data, even when the stated length is
        // 0x7FFFFFF0 and 100 bytes follow.
        EXPECT_LE(s.GetPosition(), s.GetSize());
    }
}

TEST_F(ZDecompressStreamTest, WithoutALengthTheWholeStreamIsTheBlock)
{
    // At the end of the stream no length can be read: the whole content is
    // taken as the block, which here is a bare zlib stream.
    const std::string plain = "short text, no length in front";
    std::vector<uint8_t> block = Compress(plain);
    MemoryStream s(0);
    // The position is left at the end, which is what makes the length unreadable. A single write
    // into a stream of size 0 fits exactly, so no spare bytes follow the block.
    s.Write(block.data(), (int64_t)block.size());
    MemoryStream* out = ZDecompressStream(&s);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string((char*)out->GetBuffer(), plain.size()), plain);
    delete out;
    EXPECT_EQ(s.GetPosition(), (int32_t)block.size());

    // With no content there is no block to fall back on, so the result is null, as it is for a
    // null source.
    MemoryStream empty(0);
    EXPECT_EQ(ZDecompressStream(&empty), nullptr);
    EXPECT_EQ(ZDecompressStream(nullptr), nullptr);
}

}  // namespace ZDecompressStream_test
