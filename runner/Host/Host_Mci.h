// The host's multimedia command strings (music files and audio CDs driven by
// text commands). This system has none: every command fails with its own
// text and an empty answer.
#pragma once
#include <cstddef>
#include <string>

class IMciHost {
public:
    virtual ~IMciHost() = default;
    // Sends the command; the answer (zero-terminated, at most answerSize - 1
    // characters) goes to answer. False with the error text on failure.
    virtual bool Send(const char* command, char* answer, size_t answerSize, std::string* error) = 0;
};

IMciHost* Host_SystemMci();
