// The dialogue box's opening steps shared by the crew's story, the tutorial
// and the scripted events.
#include "scripts/story.h"

namespace story {

Val Hour(Ctx& c)
{
    return Val(c.Call(fn::round, {Val(c.G(var::time))}));
}

bool EventDone(Ctx& c, int k)
{
    return Eq(ElementOf(c.V(var::event), k).v, 1);
}

void Measure(Ctx& c)
{
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    Put(c, var::textWidth, Val(c.Call(fn::string_width, {Val(c.V(var::text))})));
    Put(c, var::textHeight, Val(c.Call(fn::string_height, {Val(c.V(var::text))})));
    const double line = Get(c, var::dialogBoxWidth) - Get(c, var::dialogBoxMargins) * 2;
    Put(c, var::textLines, Val(c.Call(fn::ceil, {Get(c, var::textWidth) / line})));
}

void MeasureAndTime(Ctx& c)
{
    Measure(c);
    Put(c, var::displayTime, 6 * Get(c, var::second) * Get(c, var::textLines));
}

void OpenEvent(Ctx& c, const Val& text, double speaker)
{
    Put(c, var::textDisplay, Val(""));
    Put(c, var::characterId, speaker);
    Put(c, var::text, text);
    Put(c, var::showDialog, 1);
    MeasureAndTime(c);
}

} // namespace story
