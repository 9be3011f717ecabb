// Music and CD commands. Music failures are printed with the host's error
// text; the CD commands ignore failures and report 0 without a medium.
// Music plays through the runner's own music commands; this system has no
// CD service, so every CD query answers as for a machine without a drive.
#include "Sound/Mci.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Debug/Console.h"
#include "Host/Host_Mci.h"
#include "IO/Runner_Directories.h"
#include "Sound/MusicCommands.h"

namespace {

constexpr size_t kCommandCapacity = 2048;
constexpr size_t kPathCapacity = 1024;
constexpr size_t kMusicAnswer = 1024;
// Leaves 19 characters and the closing zero, enough for a position such as "03:01:15:20".
constexpr size_t kCdAnswer = 20;
constexpr size_t kCdCommand = 256;
constexpr size_t kScriptAnswer = 256;

// The host of the media commands and the alias last opened.
struct MciState {
    IMciHost* host = nullptr;
    // Goes into the name MediaFile%d of every music command; 0 means none is open.
    int32_t alias = 0;
};

MciState s_mci;

// An installed host wins; without one the runner's own music commands answer.
IMciHost* Host()
{
    return s_mci.host ? s_mci.host : MusicCommands_Host();
}

// Formats into a buffer of the given capacity; false when it does not fit.
template <typename... Args>
bool Format(char* out, size_t capacity, const char* format, Args... args)
{
    const int n = std::snprintf(out, capacity, format, args...);
    // snprintf returns the length it needed, so a result equal to the capacity means the text was
    // cut by its closing zero.
    return n >= 0 && size_t(n) < capacity;
}

// A music command; a failure prints the message with the host's text.
template <typename... Args>
bool MusicCommand(const char* failure, const char* subject, const char* format, Args... args)
{
    char command[kCommandCapacity];
    // A command that does not fit is dropped without a message.
    if (!Format(command, sizeof command, format, args...)) return false;
    char answer[kMusicAnswer];
    std::string error;
    if (Mci_Send(command, answer, sizeof answer, &error)) return true;
    // The failure text must match the subject: two %s when there is one, a single %s when it is
    // null.
    if (subject)
        OutputConsoleOutput(failure, subject, error.c_str());
    else
        OutputConsoleOutput(failure, error.c_str());
    return false;
}

// A CD command with its short answer; failures are ignored.
std::string Cd(const char* command)
{
    char answer[kCdAnswer] = {};
    std::string error;
    // An empty answer stands for every failure. It matches no status word and reads as the number
    // 0, so the queries need no error path of their own.
    if (std::strlen(command) >= kCdCommand) return std::string();
    if (!Mci_Send(command, answer, sizeof answer, &error)) return std::string();
    return answer;
}

bool Is(const std::string& answer, const char* word)
{
    return strcasecmp(answer.c_str(), word) == 0;
}

// The number in count characters of the answer from position at.
int32_t NumberAt(const std::string& answer, size_t at, size_t count)
{
    // substr throws for a start beyond the end, which a short or empty answer would cause.
    if (at >= answer.size()) return 0;
    // From "03:01:15:20", position 3 with count 2 gives 1. Text that is no number gives 0.
    return int32_t(std::atoi(answer.substr(at, count).c_str()));
}

// Track:minute:second:frame is the format the queries leave behind: those that switch to
// milliseconds call this before returning, and the track queries set it for themselves.
void TmsfFormat()
{
    Cd("set cdaudio time format tmsf wait");
}

} // namespace

void Mci_SetHost(IMciHost* host)
{
    s_mci.host = host;
}

// The answer is emptied before anything can fail and closed again after the host has written, so
// callers can read it as a string whatever the result. A null answer or error is allowed.
bool Mci_Send(const char* command, char* answer, size_t answerSize, std::string* error)
{
    if (answer && answerSize > 0) answer[0] = 0;
    if (!command || std::strlen(command) >= kCommandCapacity) {
        if (error) *error = "command too long";
        return false;
    }
    const bool sent = Host()->Send(command, answer, answerSize, error);
    if (answer && answerSize > 0) answer[answerSize - 1] = 0;
    return sent;
}

// Opens the file under a fresh alias, sets its time format and exact seeking, plays it and then
// sends the volume. Each step prints its own failure and the next one is still sent.
void Mp3_Play(const char* name, bool loop, float gain)
{
    if (!name) return;
    char path[kPathCapacity];
    // Other names are put directly behind the game directory; no separator is added between the
    // two.
    const bool rooted = name[0] == '\\' || name[0] == '/';
    if (!Format(path, sizeof path, "%s%s", rooted ? "" : Runner_GetGameDirectory().c_str(), name)) return;
    // Must come before the commands, which all name the alias by this number.
    ++s_mci.alias;
    // The quotes keep a path with spaces together as one argument.
    MusicCommand("error opening mp3 file %s - %s\n", path, "open \"%s\" type mpegvideo alias MediaFile%d", path,
                 s_mci.alias);
    MusicCommand("error opening set file time format for %s - %s\n", path, "set MediaFile%d time format milliseconds",
                 s_mci.alias);
    MusicCommand("error opening set file seek exactly for %s - %s\n", path, "set MediaFile%d seek exactly on",
                 s_mci.alias);
    if (loop)
        MusicCommand("error playing file for %s - %s\n", path, "play MediaFile%d repeat", s_mci.alias);
    else
        MusicCommand("error playing file for %s - %s\n", path, "play MediaFile%d", s_mci.alias);
    // The gain belongs to the alias, so each newly opened one has to be told.
    Mp3_SetVolume(gain);
}

// Empty on failure, which makes both Mp3_IsActive and Mp3_IsPlaying answer false.
static std::string MusicMode()
{
    char command[64];
    Format(command, sizeof command, "status MediaFile%d mode", s_mci.alias);
    char answer[kMusicAnswer];
    std::string error;
    if (!Mci_Send(command, answer, sizeof answer, &error)) {
        OutputConsoleOutput("error getting mp3 status - %s\n", error.c_str());
        return std::string();
    }
    return answer;
}

// Paused music counts too, so Mp3_Stop also closes a paused piece.
bool Mp3_IsActive()
{
    const std::string mode = MusicMode();
    return Is(mode, "playing") || Is(mode, "paused");
}

bool Mp3_IsPlaying()
{
    return Is(MusicMode(), "playing");
}

// Music that ended by itself keeps its alias open; the next play takes the
// next number.
void Mp3_Stop()
{
    if (s_mci.alias == 0 || !Mp3_IsActive()) return;
    // The close comes last, since the alias can no longer be addressed after it.
    MusicCommand("error stopping mp3 file seeking - %s\n", nullptr, "seek MediaFile%d to start", s_mci.alias);
    MusicCommand("error stopping mp3 - %s\n", nullptr, "stop MediaFile%d", s_mci.alias);
    MusicCommand("error closing mp3 - %s\n", nullptr, "close MediaFile%d", s_mci.alias);
    s_mci.alias = 0;
}

void Mp3_SetVolume(float gain)
{
    // With nothing open there is no alias to address; the caller's gain reaches the next piece
    // through Mp3_Play.
    if (s_mci.alias == 0) return;
    // Full volume is 1000 in these commands, so a gain of 0.25 sends 250.
    const int volume = int(gain * 1000.0f);
    char command[64];
    Format(command, sizeof command, "setaudio MediaFile%d volume to %d", s_mci.alias, volume);
    char answer[kMusicAnswer];
    std::string error;
    if (!Mci_Send(command, answer, sizeof answer, &error))
        OutputConsoleOutput("error setting mp3 volume to %g(%d) - %s\n", double(gain), volume, error.c_str());
}

void Mp3_Close()
{
    Mp3_Stop();
}

int32_t Mp3_AliasNumber()
{
    return s_mci.alias;
}

// Also removes a host set with Mci_SetHost; it has to be installed again afterwards.
void Mci_Reset()
{
    MusicCommands_Reset();
    s_mci.alias = 0;
    s_mci.host = nullptr;
}

void Cd_Init()
{
    // Ends an earlier session first; when there is none, the failure is ignored.
    Cd("close cdaudio");
    Cd("open cdaudio");
}

bool Cd_Present()
{
    // Repeated by most queries, so they also work without Cd_Init; an open that fails is ignored.
    Cd("open cdaudio");
    return Is(Cd("status cdaudio media present"), "true");
}

int32_t Cd_TrackCount()
{
    Cd("open cdaudio");
    return Cd_Present() ? NumberAt(Cd("status cdaudio number of tracks"), 0, kCdAnswer) : 0;
}

bool Cd_IsPlaying()
{
    Cd("open cdaudio");
    return Cd_Present() && Is(Cd("status cdaudio mode"), "playing");
}

bool Cd_IsPaused()
{
    Cd("open cdaudio");
    if (!Cd_Present()) return false;
    const std::string mode = Cd("status cdaudio mode");
    // A stopped disc is reported as paused as well.
    return Is(mode, "paused") || Is(mode, "stopped");
}

int32_t Cd_Track()
{
    Cd("open cdaudio");
    // In this format the position starts with the two digits of the track, which are read below.
    TmsfFormat();
    return Cd_Present() ? NumberAt(Cd("status cdaudio position"), 0, 2) : 0;
}

int32_t Cd_Length()
{
    Cd("open cdaudio");
    Cd("set cdaudio time format ms wait");
    int32_t length = 0;
    if (Cd_Present()) length = NumberAt(Cd("status cdaudio length wait"), 0, kCdAnswer);
    // Outside the test for a medium, so the format is restored in either case.
    TmsfFormat();
    return length;
}

int32_t Cd_TrackLength(int32_t track)
{
    Cd("open cdaudio");
    // Without a medium the count is 0, so every track is turned away here, before the format is
    // changed.
    if (track < 1 || track > Cd_TrackCount()) return 0;
    Cd("set cdaudio time format milliseconds wait");
    int32_t length = 0;
    if (Cd_Present()) {
        char command[kCdCommand];
        Format(command, sizeof command, "status cdaudio length track %d", track);
        length = NumberAt(Cd(command), 0, kCdAnswer);
    }
    TmsfFormat();
    return length;
}

int32_t Cd_Position()
{
    Cd("open cdaudio");
    Cd("set cdaudio time format milliseconds wait");
    int32_t position = 0;
    if (Cd_Present()) position = NumberAt(Cd("status cdaudio position"), 0, kCdAnswer);
    TmsfFormat();
    return position;
}

// The position answer reads tt:mm:ss:ff; the track's own minutes and seconds.
int32_t Cd_TrackPosition()
{
    Cd("open cdaudio");
    TmsfFormat();
    if (!Cd_Present()) return 0;
    const std::string position = Cd("status cdaudio position");
    // Characters 3 and 6 start the minutes and seconds: "03:01:15:20" gives 1 * 60000 + 15 * 1000
    // = 75000. The frames are dropped.
    return NumberAt(position, 3, 2) * 60000 + NumberAt(position, 6, 2) * 1000;
}

void Cd_Play(int32_t first, int32_t last)
{
    if (!Cd_Present()) return;
    TmsfFormat();
    if (last < first) return;
    if (first < 1) first = 1;
    char command[kCdCommand];
    // "to" names the point where playing ends, so the track after the last one is given: tracks 2
    // to 4 of 10 become "from 2 to 5". The final track has no successor and plays to the end of
    // the disc.
    if (last < Cd_TrackCount())
        Format(command, sizeof command, "play cdaudio from %d to %d", first, last + 1);
    else
        Format(command, sizeof command, "play cdaudio from %d", first);
    Cd(command);
}

void Cd_Stop()
{
    if (Cd_Present()) Cd("stop cdaudio");
}

void Cd_Pause()
{
    if (Cd_Present()) Cd("pause cdaudio");
}

void Cd_Resume()
{
    // Play without a start point goes on from the present position.
    if (Cd_Present()) Cd("play cdaudio");
}

// Switches to milliseconds for the one command and back to tmsf afterwards, as Cd_Track and the
// other track commands expect.
void Cd_SetPosition(int32_t milliseconds)
{
    if (!Cd_Present()) return;
    Cd("set cdaudio time format milliseconds");
    char command[kCdCommand];
    // A playing disc goes on from the new place; any other is moved with seek, which does not
    // start it.
    if (Cd_IsPlaying())
        Format(command, sizeof command, "play cdaudio from %d", milliseconds);
    else
        Format(command, sizeof command, "seek cdaudio to %d", milliseconds);
    Cd(command);
    Cd("set cdaudio time format tmsf");
}

void Cd_SetTrackPosition(int32_t milliseconds)
{
    if (!Cd_Present()) return;
    const int32_t track = Cd_Track();
    if (track <= 0) return;
    char position[64];
    // For track 3 and 75000 ms this gives "3:1:15"; what is left below a second is lost.
    Format(position, sizeof position, "%d:%d:%d", track, milliseconds / 60000, milliseconds % 60000 / 1000);
    TmsfFormat();
    char command[kCdCommand];
    if (Cd_IsPlaying())
        Format(command, sizeof command, "play cdaudio from %s", position);
    else
        Format(command, sizeof command, "seek cdaudio to %s", position);
    Cd(command);
    Cd("set cdaudio time format tmsf");
}

// No test for a medium, since the door must also work with an empty drive.
void Cd_OpenDoor()
{
    Cd("open cdaudio");
    Cd("set cdaudio door open");
}

void Cd_CloseDoor()
{
    Cd("open cdaudio");
    Cd("set cdaudio door closed");
}

std::string Mci_Command(const char* command)
{
    char answer[kScriptAnswer] = {};
    std::string error;
    // The error text and the result are dropped; the script sees the answer alone.
    Mci_Send(command ? command : "", answer, sizeof answer, &error);
    return answer;
}
