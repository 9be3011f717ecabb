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
    SetV(c, var::textWidth, Val(c.Call(fn::string_width, {Val(c.V(var::text))})));
    SetV(c, var::textHeight, Val(c.Call(fn::string_height, {Val(c.V(var::text))})));
    const double line = V(c, var::dialogBoxWidth) - V(c, var::dialogBoxMargins) * 2;
    SetV(c, var::textLines, Val(c.Call(fn::ceil, {V(c, var::textWidth) / line})));
}

void MeasureAndTime(Ctx& c)
{
    Measure(c);
    SetV(c, var::displayTime, 6 * V(c, var::second) * V(c, var::textLines));
}

void OpenEvent(Ctx& c, const Val& text, double speaker)
{
    SetV(c, var::textDisplay, Val(""));
    SetV(c, var::characterId, speaker);
    SetV(c, var::text, text);
    SetV(c, var::showDialog, 1);
    MeasureAndTime(c);
}

} // namespace story
