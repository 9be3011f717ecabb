// The user's language and country, from the locale the environment names.
#pragma once
#include <string>

// The locale name that governs messages: LC_ALL, else LC_MESSAGES, else LANG
// (the first that is set and not empty); empty when none is.
std::string OS_GetLocaleName();
// The language code of a locale name such as "de_DE.UTF-8": its language
// through the table of language codes, so that every name of one language
// answers the same code; "--" when the language is not in the table.
const char* OS_LanguageOfLocale(const std::string& locale);
// The country part of a locale name ("DE" for "de_DE.UTF-8"); empty when
// the name has none.
std::string OS_RegionOfLocale(const std::string& locale);
