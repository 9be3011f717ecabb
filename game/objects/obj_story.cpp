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
    Put(c, var::n, 0);
    while (Lt(c.V(var::n), Num(Val(c.Call(fn::array_length_1d, {Val(c.V(var::storyTime))})).v))) {
        if (Same(Hour(c).v, ElementOf(c.V(var::storyTime), int32_t(Get(c, var::n))).v)) Put(c, var::storyId, 1);
        Put(c, var::n, Get(c, var::n) + 1);
    }
}

// Block 2: the lowest crew slot whose next chapter is the current one speaks
// its line; after as many moments as the crew counts (2 to 5) the story
// moves on to the next chapter.
void StoryLine(Ctx& c)
{
    if (!(Is(c, var::showDialog, 0) && Is(c, var::storyId, 1) && Gt(c.G(var::dayCounter), 1))) return;
    const double slots = Num(Val(c.Call(fn::array_length_1d, {Val(c.V(var::characterList))})).v);
    for (Put(c, var::i, 1); Lt(c.V(var::i), slots); Put(c, var::i, Get(c, var::i) + 1)) {
        const int i = int(Get(c, var::i));
        const Val entry = ElementOf(c.V(var::characterList), i);
        if (!Same(entry.v, c.V(var::storyIndex))) continue;
        Put(c, var::text, Story(i, entry.v));
        SetElement(c.V(var::characterList), i, Add(entry.v, Val(1).v).v);
        Put(c, var::characterId, i);
        if (IsString(c.V(var::text)) && Text(c.V(var::text)) == "empty") break;
        Put(c, var::showDialog, 1);
        MeasureAndTime(c);
        c.Call(fn::audio_play_sound, {snd_show_dialog, 0, false});
        break;
    }
    Put(c, var::storyMaxCharacters, Get(c, var::storyMaxCharacters) + 1);
    const Val crew(c.Call(fn::instance_number, {obj_parent_character}));
    const Val m(c.Call(fn::clamp, {crew, 2, 5}));
    if (Ge(c.V(var::storyMaxCharacters), Num(m.v))) {
        Put(c, var::storyMaxCharacters, 0);
        Put(c, var::storyIndex, Get(c, var::storyIndex) + 1);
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

    const double x = Get(c, var::dialogX), y = Get(c, var::positionY), lines = Get(c, var::textLines);
    c.Call(fn::draw_sprite, {spr_dialog_box_up, 0, x, y});
    c.Call(fn::draw_sprite_ext, {spr_dialog_box_middle, 0, x, y + 14, 1, lines / 4, 0, c_white, 1});
    c.Call(fn::draw_sprite, {spr_dialog_box_down, 0, x, (y + 14) + lines * Get(c, var::dialogModuleHeight) / 4});

    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_set_valign, {0});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_colour, {c_white});
    const double margins = Get(c, var::dialogBoxMargins), height = Get(c, var::textHeight);
    const double textX = x + margins + 60, width = Get(c, var::dialogBoxWidth) - margins * 2;
    const Val shown(c.V(var::textDisplay));
    if (GIs(c, var::language, 10))
        c.Call(fn::draw_text_ext, {textX, y + margins - 14, shown, height - 3, width});
    else
        c.Call(fn::draw_text_ext, {textX, y + margins - 5, shown, height + 5, width});
}

} // namespace

GAME_EVENT(obj_story_Create_0)
{
    Put(c, var::showDialog, 0);
    Put(c, var::displayTime, 3);
    Put(c, var::characterId, 0);
    Put(c, var::storyId, 0);
    Put(c, var::storyIndex, 1);
    Put(c, var::storyMaxCharacters, 0);
    Put(c, var::second, 60);
    Put(c, var::ravmundTalk, 0);
    Put(c, var::audioVoice, 0);
    Put(c, var::tutorialIndex, 0);
    Val list;
    for (int i = 1; i <= 8; ++i) SetElement(list.v, i, Val(0).v);
    Put(c, var::characterList, list);
    Val hours;
    SetElement(hours.v, 1, Val(8).v);
    SetElement(hours.v, 2, Val(20).v);
    Put(c, var::storyTime, hours);
    Put(c, var::textPosition, 0);
    Put(c, var::text, Val("empty"));
    Put(c, var::textDisplay, Val(""));
    for (int slot : {var::textWidth, var::textHeight, var::textLines}) Put(c, slot, 0);
    Put(c, var::dialogX, 370);
    Put(c, var::positionY, 60);
    Put(c, var::dialogBoxWidth, 1370);
    Put(c, var::dialogBoxMargins, 20);
    Put(c, var::dialogModuleHeight, Val(c.Call(fn::sprite_get_height, {spr_dialog_box_middle})));
    Put(c, var::tutorialCoolDown, 0);
    Put(c, var::show, 0);
    Put(c, var::verPad, 0);
    Val flags;
    for (int k = 0; k <= 6; ++k) SetElement(flags.v, k, Val(0).v);
    Put(c, var::event, flags);
    Put(c, var::eventTime, 14);
    Put(c, var::eventTime2, 1);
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
            Put(c, var::textPosition, Get(c, var::textPosition) + 0.5 * (ratio * 100));
            Put(c, var::textDisplay, Val(c.Call(fn::string_copy, {Val(c.V(var::text)), 1, Val(c.V(var::textPosition))})));
        }
        DrawBox(c);
    }

    if (Le(c.V(var::displayTime), 0)) {
        Put(c, var::showDialog, 0);
        Put(c, var::storyId, 0);
        Put(c, var::textPosition, 0);
        Put(c, var::textDisplay, Val(""));
    }

    if (!GIs(c, var::pause, 1)) {
        const Val rewind = ObjGet(obj_control_panel, var::rewind);
        if (Eq(rewind.v, 0)) Put(c, var::displayTime, Get(c, var::displayTime) - 1);
        if (Eq(rewind.v, 1)) {
            const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio).v);
            Put(c, var::displayTime, Get(c, var::displayTime) - 1 * (ratio * 32));
        }
    }
}
