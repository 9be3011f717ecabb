#include "Support/AskForGameFile.h"

std::string Runner_AskForGameFile()
{
    // The file dialog arrives with the dialog services ("All Files (*.*)").
    return std::string();
}
