// The day words of the cutscene table where a number of days goes with
// them: the survival caption of a new day and the lost-game screen's
// counts. A language that says the number inside its words ("5日目")
// writes "#" where the number stands.
#pragma once
#include "kit/Kit.h"

namespace day_words {

// Whether the word holds the number's place ("#").
bool PlacesNumber(const kit::Val& word);

// The caption of a day: the word with its "#" replaced by the number, or,
// without one, the word, a space and the number ("Day 5").
kit::Val Caption(const kit::Val& word, const kit::Val& day);

// The word after a count of days on the lost-game screen: entry 12 below
// 2, entry 13 from 2. Where entry 12 is a caption that places its number,
// the language counts one day as it counts many, with entry 13.
kit::Val CountWord(const kit::Val& cutscenes, const kit::Val& days);

} // namespace day_words
