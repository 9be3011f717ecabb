// The dialogue box's opening steps shared by the crew's story, the tutorial
// and the scripted events.
#include "scripts/story.h"

#include "kit/Script.h"

using namespace kit::script;

namespace story {

namespace {
const SelfVar event{var::event}, text{var::text}, textWidth{var::textWidth}, textHeight{var::textHeight},
    textLines{var::textLines}, dialogBoxWidth{var::dialogBoxWidth}, dialogBoxMargins{var::dialogBoxMargins},
    displayTime{var::displayTime}, second{var::second}, textDisplay{var::textDisplay},
    characterId{var::characterId}, showDialog{var::showDialog};
const GlobalVar fontDialog{var::fontDialog};
struct global {
    static constexpr GlobalVar time{var::time};
};
} // namespace

Val Hour(Ctx& c) { return c.Call(fn::round, {global::time}); }

bool EventDone(Ctx&, int k) { return ElementOf(event, k) == 1; }

void Measure(Ctx& c)
{
    // string_width and string_height measure in the current font, so it is set first.
    draw_set_font(fontDialog);
    textWidth = string_width(text);
    textHeight = string_height(text);
    // Margins come off both sides: a box 700 wide with margins of 50 leaves 600, so a text 1300
    // wide gives ceil(2.17) = 3 lines.
    const double line = Num(dialogBoxWidth) - Num(dialogBoxMargins) * 2;
    textLines = c.Call(fn::ceil, {Num(textWidth) / line});
}

void MeasureAndTime(Ctx& c)
{
    Measure(c);
    // Three lines give 18 times second; an empty text has no lines and gets 0.
    displayTime = 6 * Num(second) * Num(textLines);
}

void OpenEvent(Ctx& c, const Val& words, double speaker)
{
    textDisplay = "";
    characterId = speaker;
    text = words;
    showDialog = 1;
    // Comes last because Measure reads the text just stored.
    MeasureAndTime(c);
}

} // namespace story
