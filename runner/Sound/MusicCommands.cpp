// Commands understood, keywords in any case:
//   open "FILE" type mpegvideo alias NAME      set NAME ...
//   play NAME [repeat]   pause NAME   resume NAME   stop NAME
//   seek NAME to start   close NAME   status NAME mode
//   setaudio NAME volume to N (0 to 1000)
#include "Sound/MusicCommands.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Host/Host_Files.h"
#include "Host/Host_Mci.h"
#include "Platform/MemoryManager.h"
#include "Sound/AL.h"
#include "Sound/Mp3Decoder.h"

namespace {

// A music file is read whole; a bigger one is refused.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

// A plain record of AL names; dropping one frees nothing, so Release has to come before an entry
// leaves the map while its context is current.
struct Piece {
    ALContextRec* context = nullptr; // the context its source lives in
    ALuint buffer = 0;
    ALuint source = 0;
    bool repeat = false;
};

// Keyed by the alias in lower case, so every lookup goes through Lower.
std::map<std::string, Piece> s_pieces;

std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Words apart by blanks; a word in double quotes may hold blanks.
std::vector<std::string> Words(const char* command)
{
    std::vector<std::string> words;
    const char* p = command;
    while (*p) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        std::string word;
        if (*p == '"') {
            ++p;
            while (*p && *p != '"') word += *p++;
            if (*p == '"') ++p;
        } else {
            while (*p && !std::isspace(static_cast<unsigned char>(*p))) word += *p++;
        }
        words.push_back(word);
    }
    return words;
}

bool Is(const std::string& word, const char* keyword)
{
    return strcasecmp(word.c_str(), keyword) == 0;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

void Answer(char* answer, size_t answerSize, const char* text)
{
    if (!answer || answerSize == 0) return;
    // Room is kept for the closing zero: "playing" in a 5-byte answer becomes "play".
    const size_t n = std::min(std::strlen(text), answerSize - 1);
    std::memcpy(answer, text, n);
    answer[n] = 0;
}

// The piece under the alias while its context is still the current one.
Piece* Find(const std::string& alias)
{
    auto it = s_pieces.find(Lower(alias));
    if (it == s_pieces.end()) return nullptr;
    // The names belong to a context that is not current, and the same numbers could mean other
    // sources now, so the entry is dropped without touching any source or buffer.
    if (it->second.context != alcGetCurrentContext()) {
        s_pieces.erase(it);
        return nullptr;
    }
    return &it->second;
}

void Release(const Piece& piece)
{
    if (piece.context != alcGetCurrentContext()) return;
    alSourceStop(piece.source);
    // The source goes first because AL refuses to delete a buffer that a source still holds.
    alDeleteSources(1, &piece.source);
    alDeleteBuffers(1, &piece.buffer);
}

bool Open(const std::vector<std::string>& words, std::string* error)
{
    // open FILE [type KIND] alias NAME
    if (words.size() < 2) return Fail(error, "the command needs a file name");
    // Without an alias the file name serves as one; of several aliases the last wins.
    std::string alias = words[1];
    for (size_t i = 2; i + 1 < words.size(); ++i)
        if (Is(words[i], "alias")) alias = words[i + 1];
    if (Find(alias)) return Fail(error, "the alias \"" + alias + "\" is already in use");
    if (!alcGetCurrentContext()) return Fail(error, "there is no sound output");

    std::string path = words[1];
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<uint8_t> file;
    bool cut = false;
    if (!Host_ReadFileUpTo(path, kMaxFileBytes, file, &cut)) return Fail(error, "cannot open \"" + path + "\"");
    if (cut) return Fail(error, "\"" + path + "\" is too large to play");
    Mp3Pcm pcm;
    std::string why;
    if (!Mp3_Decode(file.data(), file.size(), &pcm, &why))
        return Fail(error, "cannot play \"" + path + "\": " + why);

    // The buffer plays the samples in place and frees them when it goes.
    const size_t bytes = pcm.samples.size() * sizeof(int16_t);
    // The vector's memory cannot be handed over, so the samples are copied into a block that the
    // buffer can later free through the memory manager.
    void* block = MemoryManager_Alloc(bytes, __FILE__, __LINE__, false);
    if (!block) return Fail(error, "cannot play \"" + path + "\": out of memory");
    std::memcpy(block, pcm.samples.data(), bytes);
    pcm.samples = {};
    Piece piece;
    piece.context = alcGetCurrentContext();
    // Clears an older error, so that the check below sees just what these calls raised.
    alGetError();
    alGenBuffers(1, &piece.buffer);
    alBufferData(piece.buffer, AL_FORMAT_STEREO16, block, int32_t(bytes), pcm.rate);
    // Once adopted, the block belongs to the buffer; in the other cases it is still ours to free.
    if (!piece.buffer || !AL_BufferAdoptSamples(piece.buffer, block)) MemoryManager_Free(block);
    alBufferName(piece.buffer, path.c_str());
    alGenSources(1, &piece.source);
    alSourcei(piece.source, AL_BUFFER, ALint(piece.buffer));
    if (alGetError() != AL_NO_ERROR || piece.buffer == 0 || piece.source == 0) {
        Release(piece);
        return Fail(error, "cannot play \"" + path + "\": the sound output refused it");
    }
    // The alias is taken after everything has worked, so a failed open leaves it free.
    s_pieces[Lower(alias)] = piece;
    return true;
}

// A piece that was opened but never played is in the initial state and reports as stopped.
std::string Mode(const Piece& piece)
{
    ALint state = AL_INITIAL;
    alGetSourcei(piece.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return "playing";
    if (state == AL_PAUSED) return "paused";
    return "stopped";
}

class CMusicCommands final : public IMciHost {
public:
    bool Send(const char* command, char* answer, size_t answerSize, std::string* error) override
    {
        // Commands that have nothing to say leave an empty answer rather than old text.
        Answer(answer, answerSize, "");
        const std::vector<std::string> words = Words(command ? command : "");
        if (words.size() < 2) return Host_SystemMci()->Send(command, answer, answerSize, error);
        const std::string& verb = words[0];
        if (Is(verb, "open")) {
            if (!IsMusicOpen(words)) return Host_SystemMci()->Send(command, answer, answerSize, error);
            return Open(words, error);
        }
        Piece* piece = Find(words[1]);
        // An alias not opened here may belong to some other device, so the command goes on
        // unchanged; this check comes before the other verbs are looked at.
        if (!piece) return Host_SystemMci()->Send(command, answer, answerSize, error);
        if (Is(verb, "set")) return true;
        if (Is(verb, "play")) {
            // Each play sets looping afresh, so a plain play after a repeated one runs once.
            piece->repeat = words.size() > 2 && Is(words[2], "repeat");
            alSourcei(piece->source, AL_LOOPING, piece->repeat ? 1 : 0);
            alSourcePlay(piece->source);
            return true;
        }
        if (Is(verb, "resume")) {
            // Playing a source that already plays would start it over, hence the check for paused.
            if (Mode(*piece) == "paused") alSourcePlay(piece->source);
            return true;
        }
        if (Is(verb, "pause")) {
            if (Mode(*piece) == "playing") alSourcePause(piece->source);
            return true;
        }
        // Both rewind: a stopped source starts at the beginning on its next play. The target named
        // in a seek is not read.
        if (Is(verb, "stop") || Is(verb, "seek")) {
            alSourceStop(piece->source);
            return true;
        }
        if (Is(verb, "close")) {
            // piece points into the map, so it must be released before its entry is erased.
            Release(*piece);
            s_pieces.erase(Lower(words[1]));
            return true;
        }
        if (Is(verb, "status") && words.size() > 2 && Is(words[2], "mode")) {
            Answer(answer, answerSize, Mode(*piece).c_str());
            return true;
        }
        if (Is(verb, "setaudio") && words.size() > 4 && Is(words[2], "volume") && Is(words[3], "to")) {
            char* end = nullptr;
            const long volume = std::strtol(words[4].c_str(), &end, 10);
            if (!end || *end) return Fail(error, "the volume is not a number");
            // 250 gives a gain of 0.25, and 1500 is held to 1000, full gain.
            alSourcef(piece->source, AL_GAIN, float(std::clamp(volume, 0L, 1000L)) / 1000.0f);
            return true;
        }
        return Fail(error, "the command is not understood for a music file");
    }

private:
    // An open of a file of the music kinds (or of no stated kind).
    static bool IsMusicOpen(const std::vector<std::string>& words)
    {
        // The first type decides; with none given, anything but the name cdaudio counts as music.
        for (size_t i = 2; i + 1 < words.size(); ++i)
            if (Is(words[i], "type")) return Is(words[i + 1], "mpegvideo") || Is(words[i + 1], "mpegaudio");
        return !Is(words[1], "cdaudio");
    }
};

} // namespace

IMciHost* MusicCommands_Host()
{
    // The object holds no state of its own; the pieces live in s_pieces, so one instance serves
    // every caller.
    static CMusicCommands commands;
    return &commands;
}

void MusicCommands_Reset()
{
    for (const auto& [alias, piece] : s_pieces) Release(piece);
    s_pieces.clear();
}
