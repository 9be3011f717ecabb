// obj_story: the game's story and its one dialogue box. Create sets the
// story's state; Step runs, in order, the story moment and the crew's story
// line, the tutorial, the cold snaps, the scripted events and the pausing
// of sounds; Draw GUI reveals and draws the box and counts its time down.
#include "kit/Script.h"
#include "scripts/story.h"

using namespace kit;
using namespace kit::script;
using namespace story;

namespace {

constexpr int c_white = 16777215;

const SelfVar showDialog{var::showDialog}, displayTime{var::displayTime}, characterId{var::characterId},
    storyId{var::storyId}, storyIndex{var::storyIndex}, storyMaxCharacters{var::storyMaxCharacters},
    second{var::second}, ravmundTalk{var::ravmundTalk}, audioVoice{var::audioVoice},
    tutorialIndex{var::tutorialIndex}, characterList{var::characterList}, storyTime{var::storyTime},
    textPosition{var::textPosition}, text{var::text}, textDisplay{var::textDisplay}, textWidth{var::textWidth},
    textHeight{var::textHeight}, textLines{var::textLines}, dialogX{var::dialogX}, positionY{var::positionY},
    dialogBoxWidth{var::dialogBoxWidth}, dialogBoxMargins{var::dialogBoxMargins},
    dialogModuleHeight{var::dialogModuleHeight}, tutorialCoolDown{var::tutorialCoolDown}, show{var::show},
    verPad{var::verPad}, event{var::event}, eventTime{var::eventTime}, eventTime2{var::eventTime2}, n{var::n},
    i{var::i};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause}, timeChange{var::timeChange}, dayCounter{var::dayCounter},
        controler{var::controler}, fontDialog{var::fontDialog}, language{var::language};
};

Val Story(int k, const Val& chapter)
{
    return ObjGet(obj_texts, var::story, Index2(k, int32_t(Num(chapter))));
}

// Block 1: on the hour ticks of hours 8 and 20, while the chapter is within
// the limit the monolith's rises have opened, a story moment is due.
void StoryMoment(Ctx& c)
{
    const bool open = (storyIndex < 6 && !EventDone(c, 2)) || (storyIndex < 10 && EventDone(c, 2)) ||
                      (storyIndex < 16 && EventDone(c, 3));
    if (!(global::timeChange == 1 && open)) return;
    n = 0;
    while (n < Num(array_length_1d(storyTime))) {
        if (Hour(c) == ElementOf(storyTime, int32_t(Num(n)))) storyId = 1;
        n = Num(n) + 1;
    }
}

// Block 2: the lowest crew slot whose next chapter is the current one speaks
// its line; after as many moments as the crew counts (2 to 5) the story
// moves on to the next chapter.
void StoryLine(Ctx& c)
{
    if (!(showDialog == 0 && storyId == 1 && global::dayCounter > 1)) return;
    const double slots = Num(array_length_1d(characterList));
    for (i = 1; i < slots; i = Num(i) + 1) {
        const int k = int(Num(i));
        const Val entry = ElementOf(characterList, k);
        if (!(entry == storyIndex)) continue;
        text = Story(k, entry);
        SetElement(c.V(var::characterList), k, entry + 1);
        characterId = k;
        if (IsString(text) && Text(text) == "empty") break;
        showDialog = 1;
        MeasureAndTime(c);
        audio_play_sound(snd_show_dialog, 0, false);
        break;
    }
    storyMaxCharacters = Num(storyMaxCharacters) + 1;
    const Val crew = instance_number(obj_parent_character);
    const Val m = clamp(crew, 2, 5);
    if (storyMaxCharacters >= Num(m)) {
        storyMaxCharacters = 0;
        storyIndex = Num(storyIndex) + 1;
    }
}

// The tutorial's picture, the speaker's portrait and the three-piece box
// sized by the text's lines, then the revealed text.
void DrawBox()
{
    if (tutorialIndex < 7) {
        if (global::controler == 0) draw_sprite(spr_portrait_tutorial, tutorialIndex, 960, 310);
        if (global::controler == 1) draw_sprite(spr_portrait_tutorial_pad, tutorialIndex, 960, 310);
    }
    draw_sprite(spr_portrait, characterId, 60, 60);

    const double px = Num(dialogX), py = Num(positionY), lines = Num(textLines);
    draw_sprite(spr_dialog_box_up, 0, px, py);
    draw_sprite_ext(spr_dialog_box_middle, 0, px, py + 14, 1, lines / 4, 0, c_white, 1);
    draw_sprite(spr_dialog_box_down, 0, px, (py + 14) + lines * Num(dialogModuleHeight) / 4);

    draw_set_halign(0);
    draw_set_valign(0);
    draw_set_font(global::fontDialog);
    draw_set_colour(c_white);
    const double margins = Num(dialogBoxMargins), height = Num(textHeight);
    const double textX = px + margins + 60, width = Num(dialogBoxWidth) - margins * 2;
    const Val shown = textDisplay;
    if (global::language == 10)
        draw_text_ext(textX, py + margins - 14, shown, height - 3, width);
    else
        draw_text_ext(textX, py + margins - 5, shown, height + 5, width);
}

} // namespace

GAME_EVENT(obj_story_Create_0)
{
    showDialog = 0;
    displayTime = 3;
    characterId = 0;
    storyId = 0;
    storyIndex = 1;
    storyMaxCharacters = 0;
    second = 60;
    ravmundTalk = 0;
    audioVoice = 0;
    tutorialIndex = 0;
    Val list;
    for (int k = 1; k <= 8; ++k) SetElement(list, k, 0);
    characterList = list;
    Val hours;
    SetElement(hours, 1, 8);
    SetElement(hours, 2, 20);
    storyTime = hours;
    textPosition = 0;
    text = "empty";
    textDisplay = "";
    for (const SelfVar& v : {textWidth, textHeight, textLines}) v = 0;
    dialogX = 370;
    positionY = 60;
    dialogBoxWidth = 1370;
    dialogBoxMargins = 20;
    dialogModuleHeight = sprite_get_height(spr_dialog_box_middle);
    tutorialCoolDown = 0;
    show = 0;
    verPad = 0;
    Val flags;
    for (int k = 0; k <= 6; ++k) SetElement(flags, k, 0);
    event = flags;
    eventTime = 14;
    eventTime2 = 1;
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
    const bool shown = !(IsString(text) && Text(text) == "empty");
    if (showDialog == 1 && shown) {
        const double length = Num(string_length(textDisplay));
        const double whole = Num(string_length(text));
        if (global::pause == 0 && length < whole) {
            const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio));
            textPosition = Num(textPosition) + 0.5 * (ratio * 100);
            textDisplay = string_copy(text, 1, textPosition);
        }
        DrawBox();
    }

    if (displayTime <= 0) {
        showDialog = 0;
        storyId = 0;
        textPosition = 0;
        textDisplay = "";
    }

    if (!(global::pause == 1)) {
        const Val rewind = ObjGet(obj_control_panel, var::rewind);
        if (rewind == 0) displayTime = Num(displayTime) - 1;
        if (rewind == 1) {
            const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio));
            displayTime = Num(displayTime) - 1 * (ratio * 32);
        }
    }
}
