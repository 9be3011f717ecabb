#include "Option/Switches.h"

#include <vector>

CommandLineSwitches g_Switches;

namespace {
std::vector<std::string> s_words;
} // namespace

void CommandLine_AddWord(const char* word)
{
    if (int(s_words.size()) < CommandLine_MaxWords) s_words.emplace_back(word);
}

void CommandLine_ClearWords()
{
    s_words.clear();
}

int CommandLine_GetWordCount()
{
    return int(s_words.size());
}

const char* CommandLine_GetWord(int index)
{
    if (index < 0 || index >= int(s_words.size())) return nullptr;
    return s_words[size_t(index)].c_str();
}
