// Older games wrote line breaks in message texts as "#" and a literal "#" as
// "\#". Newer games use real line breaks and leave "#" alone.
#pragma once

// Converts a zero-terminated UTF-8 text in place unless the game uses the
// newer archive format: "#" becomes a carriage return (13) and "\#" becomes
// "#". Returns the number of characters of the resulting text; 0 for null.
int String_HashToNewline(char* text, bool newerFormat);
