// Host keys as the runner's codes, and synthetic key events reaching the
// sink like real ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Host_Events.h"
#include "Host/Host_Keyboard.h"

namespace Host_Keyboard_test {

namespace {

// The host's fixed key numbers (symbols are the characters for letters and
// digits; positions are USB usage numbers).
constexpr int32_t kSymA = 'a', kSymZ = 'z', kSym7 = '7', kNoSymbol = 0;
constexpr int32_t kPosQ = 20, kPosZ = 29, kPos7 = 36, kPosReturn = 40, kPosSemicolon = 51, kPosF12 = 69,
                  kPosLeft = 80, kPosKeypad4 = 92, kPosKeypadPeriod = 99, kPosLeftShift = 225, kPosRightCtrl = 228,
                  kPosRightAlt = 230;

// A symbol wins over the position: 'a' on the key at position 20 gives 'A', not 'Q'. Without a
// symbol the position decides. Keypad 4 gives 100 with num lock and 37 without, the same code as
// the left arrow. A key with neither symbol nor position gives 0.
TEST(HostKeyboard, KeysMapByKeySymbolOrPositionAndKeypadByNumLock)
{
    struct Case {
        int32_t symbol, position;
        bool numLock;
        int code;
    } cases[] = {
        {kSymA, kPosQ, false, 'A'},  // letters follow the layout's symbol
        {kSymZ, kPosZ, false, 'Z'},
        {kSym7, kPos7, false, '7'},
        {kNoSymbol, kPosLeft, false, 37},
        {kNoSymbol, kPosReturn, false, 13},
        {kNoSymbol, kPosLeftShift, false, 16},
        {kNoSymbol, kPosRightCtrl, false, 17},
        {kNoSymbol, kPosRightAlt, false, 18},
        {kNoSymbol, kPosF12, false, 123},
        {kNoSymbol, kPosKeypad4, true, 100},
        {kNoSymbol, kPosKeypad4, false, 37},
        {kNoSymbol, kPosKeypadPeriod, true, 110},
        {kNoSymbol, kPosSemicolon, false, 186},
        {kNoSymbol, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Host_KeyCode(c.symbol, c.position, c.numLock), c.code) << c.symbol << " " << c.position;
}

// Writes each event as one line of text, so a single comparison checks codes, order and the repeat
// flag together.
struct KeySink : IHostEventSink {
    std::string log;
    void OnKeyDown(int32_t code, bool repeat) override
    {
        log += "down " + std::to_string(code) + (repeat ? " repeat" : "") + "\n";
    }
    void OnKeyUp(int32_t code) override { log += "up " + std::to_string(code) + "\n"; }
};

// A modifier arrives as two events, its general code and then the code for its side: 18 is
// followed by 164 and 17 by 162, on release as on press. A plain key such as 65 arrives once, so
// the four posts make seven lines.
TEST(HostKeyboard, PostedKeysArriveAtTheNextPumpWithTheirSide)
{
    KeySink sink;
    Host_PostKey(65, true);
    Host_PostKey(18, true);
    Host_PostKey(18, false);
    Host_PostKey(17, true);
    // Posting only queues the key; the sink is called from the pump.
    EXPECT_EQ(sink.log, "");
    Host_PumpEvents(&sink);
    EXPECT_EQ(sink.log, "down 65\ndown 18\ndown 164\nup 18\nup 164\ndown 17\ndown 162\n");
    sink.log.clear();
    // The first pump emptied the queue, and 17, which was never released, does not repeat by
    // itself.
    Host_PumpEvents(&sink);
    EXPECT_EQ(sink.log, "");
}

} // namespace

}  // namespace Host_Keyboard_test
