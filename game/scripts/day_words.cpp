/*
 * Builds the wording for day counts, with PlacesNumber deciding in both other functions whether a
 * word carries its own number.
 */
#include "scripts/day_words.h"

#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace day_words {

namespace {

constexpr char kPlace = '#';

} // namespace

bool PlacesNumber(const Val& word)
{
    // The type test comes first so that only strings are converted and searched.
    return IsString(word) && Text(word).find(kPlace) != std::string::npos;
}

Val Caption(const Val& word, const Val& day)
{
    if (!PlacesNumber(word)) return word + " " + string(day);
    std::string text = Text(word);
    // Only the first mark is replaced. The early return above guarantees that there is one, as
    // replace would throw on a failed find.
    text.replace(text.find(kPlace), 1, Text(string(day)));
    return Val(text);
}

Val CountWord(const Val& cutscenes, const Val& days)
{
    const Val one = ElementOf(cutscenes, 12);
    return days < 2 && !PlacesNumber(one) ? one : ElementOf(cutscenes, 13);
}

} // namespace day_words
