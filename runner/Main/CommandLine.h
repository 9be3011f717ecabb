// The command line: split into words, kept as the word list that
// parameter_count and parameter_string read, and applied to the switches.
#pragma once
#include <string>
#include <vector>

#include "Option/Switches.h"

// Reads the next word of a command-line text from position pos: blanks and
// control characters are skipped, double quotes group and are dropped. The
// word is left in the word buffer and added to the word list; returns the
// position after it.
size_t CommandLine_NextToken(size_t pos, const char* commandLine);
// The word read last.
const char* CommandLine_Word();

// Applies the words of an argument vector (the first is the program).
int CommandLine_Parse(const std::vector<std::string>& arguments);
// Applies a command-line text, split with CommandLine_NextToken.
int CommandLine_ParseText(const char* commandLine);

