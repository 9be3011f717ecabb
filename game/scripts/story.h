// obj_story's shared steps: opening the dialogue box, the first day's
// tutorial and the scripted events of the story's calendar. Every function
// runs in obj_story's own events, with the story object as self.
#pragma once
#include "kit/Kit.h"

namespace story {

using namespace kit;

// round(global.time), the hour the clock's tick names.
Val Hour(Ctx& c);
// Element k of the flags in `event`.
bool EventDone(Ctx& c, int k);

// The box's measurements of `text` in the dialogue font: textWidth,
// textHeight and textLines (box-wide lines the text fills).
void Measure(Ctx& c);
// Measure, then six seconds of display per line.
void MeasureAndTime(Ctx& c);
// A scripted opening: the revealed text starts again, `text` becomes the
// given one with the portrait of speaker, the box opens for six seconds a
// line. The reveal position is kept.
void OpenEvent(Ctx& c, const Val& text, double speaker);

// Step blocks 3 and 4: the input device's half of the tutorial texts and
// the tutorial's steps.
void Tutorial(Ctx& c);
// Step block 5: cold snaps written into the forecast.
void ColdSnaps(Ctx& c);
// Step block 6: monolith rises, arrivals, closing and radio messages.
void Events(Ctx& c);
// Step block 7: the voice and the looping ambience follow the pause.
void PauseSounds(Ctx& c);

} // namespace story
