// obj_story: the game's story and its one dialogue box. Create sets the
// story's state; Step runs, in order, the story moment and the crew's story
// line, the tutorial, the cold snaps, the scripted events and the pausing
// of sounds; Draw GUI reveals and draws the box and counts its time down.
#include "kit/Kit.h"
#include "scripts/story.h"

using namespace kit;
using namespace story;

namespace {

constexpr int c_white = 16777215;

Val Story(int i, const RValue& chapter)
{
    return ObjGet(obj_texts, var::story, Index2(i, int32_t(Num(chapter))));
}

// Block 1: on the hour ticks of hours 8 and 20, while the chapter is within
// the limit the monolith's rises have opened, a story moment is due.
void StoryMoment(Ctx& c)
{
    const bool open = (Lt(c.V(var::storyIndex), 6) && !EventDone(c, 2)) ||
                      (Lt(c.V(var::storyIndex), 10) && EventDone(c, 2)) ||
                      (Lt(c.V(var::storyIndex), 16) && EventDone(c, 3));
    if (!(GIs(c, var::timeChange, 1) && open)) return;
    SetV(c, var::n, 0);
    while (Lt(c.V(var::n), Num(Val(c.Call(fn::array_length_1d, {Val(c.V(var::storyTime))})).v))) {
        if (Same(Hour(c).v, ElementOf(c.V(var::storyTime), int32_t(V(c, var::n))).v)) SetV(c, var::storyId, 1);
        SetV(c, var::n, V(c, var::n) + 1);
    }
}

// Block 2: the lowest crew slot whose next chapter is the current one speaks
// its line; after as many moments as the crew counts (2 to 5) the story
// moves on to the next chapter.
void StoryLine(Ctx& c)
{
    if (!(Is(c, var::showDialog, 0) && Is(c, var::storyId, 1) && Gt(c.G(var::dayCounter), 1))) return;
    const double slots = Num(Val(c.Call(fn::array_length_1d, {Val(c.V(var::characterList))})).v);
    for (SetV(c, var::i, 1); Lt(c.V(var::i), slots); SetV(c, var::i, V(c, var::i) + 1)) {
        const int i = int(V(c, var::i));
        const Val entry = ElementOf(c.V(var::characterList), i);
        if (!Same(entry.v, c.V(var::storyIndex))) continue;
        SetV(c, var::text, Story(i, entry.v));
        SetElement(c.V(var::characterList), i, Add(entry.v, Val(1).v).v);
        SetV(c, var::characterId, i);
        if (IsString(c.V(var::text)) && Text(c.V(var::text)) == "empty") break;
        SetV(c, var::showDialog, 1);
        MeasureAndTime(c);
        c.Call(fn::audio_play_sound, {snd_show_dialog, 0, false});
        break;
    }
    SetV(c, var::storyMaxCharacters, V(c, var::storyMaxCharacters) + 1);
    const Val crew(c.Call(fn::instance_number, {obj_parent_character}));
    const Val m(c.Call(fn::clamp, {crew, 2, 5}));
    if (Ge(c.V(var::storyMaxCharacters), Num(m.v))) {
        SetV(c, var::storyMaxCharacters, 0);
        SetV(c, var::storyIndex, V(c, var::storyIndex) + 1);
    }
}

// The tutorial's picture, the speaker's portrait and the three-piece box
// sized by the text's lines, then the revealed text.
void DrawBox(Ctx& c)
{
    if (Lt(c.V(var::tutorialIndex), 7)) {
        if (GIs(c, var::controler, 0)) c.Call(fn::draw_sprite, {spr_portrait_tutorial, Val(c.V(var::tutorialIndex)), 960, 310});
        if (GIs(c, var::controler, 1))
            c.Call(fn::draw_sprite, {spr_portrait_tutorial_pad, Val(c.V(var::tutorialIndex)), 960, 310});
    }
    c.Call(fn::draw_sprite, {spr_portrait, Val(c.V(var::characterId)), 60, 60});

    const double x = V(c, var::dialogX), y = V(c, var::positionY), lines = V(c, var::textLines);
    c.Call(fn::draw_sprite, {spr_dialog_box_up, 0, x, y});
    c.Call(fn::draw_sprite_ext, {spr_dialog_box_middle, 0, x, y + 14, 1, lines / 4, 0, c_white, 1});
    c.Call(fn::draw_sprite, {spr_dialog_box_down, 0, x, (y + 14) + lines * V(c, var::dialogModuleHeight) / 4});

    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_set_valign, {0});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_colour, {c_white});
    const double margins = V(c, var::dialogBoxMargins), height = V(c, var::textHeight);
    const double textX = x + margins + 60, width = V(c, var::dialogBoxWidth) - margins * 2;
    const Val shown(c.V(var::textDisplay));
    if (GIs(c, var::language, 10))
        c.Call(fn::draw_text_ext, {textX, y + margins - 14, shown, height - 3, width});
    else
        c.Call(fn::draw_text_ext, {textX, y + margins - 5, shown, height + 5, width});
}

} // namespace

GAME_EVENT(obj_story_Create_0)
{
    SetV(c, var::showDialog, 0);
    SetV(c, var::displayTime, 3);
    SetV(c, var::characterId, 0);
    SetV(c, var::storyId, 0);
    SetV(c, var::storyIndex, 1);
    SetV(c, var::storyMaxCharacters, 0);
    SetV(c, var::second, 60);
    SetV(c, var::ravmundTalk, 0);
    SetV(c, var::audioVoice, 0);
    SetV(c, var::tutorialIndex, 0);
    Val list;
    for (int i = 1; i <= 8; ++i) SetElement(list.v, i, Val(0).v);
    SetV(c, var::characterList, list);
    Val hours;
    SetElement(hours.v, 1, Val(8).v);
    SetElement(hours.v, 2, Val(20).v);
    SetV(c, var::storyTime, hours);
    SetV(c, var::textPosition, 0);
    SetV(c, var::text, Val("empty"));
    SetV(c, var::textDisplay, Val(""));
    for (int slot : {var::textWidth, var::textHeight, var::textLines}) SetV(c, slot, 0);
    SetV(c, var::dialogX, 370);
    SetV(c, var::positionY, 60);
    SetV(c, var::dialogBoxWidth, 1370);
    SetV(c, var::dialogBoxMargins, 20);
    SetV(c, var::dialogModuleHeight, Val(c.Call(fn::sprite_get_height, {spr_dialog_box_middle})));
    SetV(c, var::tutorialCoolDown, 0);
    SetV(c, var::show, 0);
    SetV(c, var::verPad, 0);
    Val flags;
    for (int k = 0; k <= 6; ++k) SetElement(flags.v, k, Val(0).v);
    SetV(c, var::event, flags);
    SetV(c, var::eventTime, 14);
    SetV(c, var::eventTime2, 1);
}

GAME_EVENT(obj_story_Step_0)
{
    StoryMoment(c);
    StoryLine(c);
    Tutorial(c);
    ColdSnaps(c);
    Events(c);
    PauseSounds(c);
}

GAME_EVENT(obj_story_Draw_64)
{
    const bool shown = !(IsString(c.V(var::text)) && Text(c.V(var::text)) == "empty");
    if (Is(c, var::showDialog, 1) && shown) {
        const double length = Num(Val(c.Call(fn::string_length, {Val(c.V(var::textDisplay))})).v);
        const double whole = Num(Val(c.Call(fn::string_length, {Val(c.V(var::text))})).v);
        if (GIs(c, var::pause, 0) && length < whole) {
            const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio).v);
            SetV(c, var::textPosition, V(c, var::textPosition) + 0.5 * (ratio * 100));
            SetV(c, var::textDisplay, Val(c.Call(fn::string_copy, {Val(c.V(var::text)), 1, Val(c.V(var::textPosition))})));
        }
        DrawBox(c);
    }

    if (Le(c.V(var::displayTime), 0)) {
        SetV(c, var::showDialog, 0);
        SetV(c, var::storyId, 0);
        SetV(c, var::textPosition, 0);
        SetV(c, var::textDisplay, Val(""));
    }

    if (!GIs(c, var::pause, 1)) {
        const Val rewind = ObjGet(obj_control_panel, var::rewind);
        if (Eq(rewind.v, 0)) SetV(c, var::displayTime, V(c, var::displayTime) - 1);
        if (Eq(rewind.v, 1)) {
            const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio).v);
            SetV(c, var::displayTime, V(c, var::displayTime) - 1 * (ratio * 32));
        }
    }
}
