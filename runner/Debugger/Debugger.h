// The debugger link: its server (loopback only unless widened), the
// connection, the paused and step state, the per-frame update and the wait
// of a stopped game. One per process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class zuServer;
class zuSocket;
struct VMFrame;

struct DebuggerState {
    zuServer* server = nullptr;
    zuSocket* client = nullptr;  // the connected debugger, or null
    bool paused = false;
    // Step request: mode (-1 none), and where it was made.
    int32_t stepMode = -1;
    int32_t stepLine = -1;
    const void* stepCode = nullptr;
    int32_t stepDepth = 0;
    bool quitRequested = false;
    bool breakpointsReceived = false;
    int32_t selectedInstance = -1;
    bool selectButtonDown = false;  // the select button as last seen
    uint64_t lastPoll = 0;
    std::vector<float> fpsSamples;  // newer archives: up to 128 a status reply
    double fpsTotal = 0;            // older archives
    int32_t fpsCount = 0;
    std::vector<uint8_t> reply;     // the reply buffer, reused
    int32_t requestDepth = 0;       // requests being handled (nested code must not wait)
    uint64_t instructions = 0;      // counted while a debugger is connected, for its polls
    bool pacingOff = false;
    // Announcing the server to a debugger that listens for it: the socket
    // the datagrams go out on (null: not announcing), where to, and when
    // the last one went.
    zuSocket* announceSocket = nullptr;
    std::string announceHost;
    int32_t announcePort = 0;
    uint64_t lastAnnounce = 0;
};
// The link's record, which the module owns.
DebuggerState& Debugger_Get();

// Environment of the process that opens the server:
//   BRANTLE_DEBUGGER_PORT     the TCP port (0: one the system picks); unset: no server
//   BRANTLE_DEBUGGER_ADDRESS  the address to listen on (default 127.0.0.1)
//   BRANTLE_DEBUGGER_WAIT     non-zero: the game's start waits, paused, for the debugger
//   BRANTLE_DEBUGGER_ANNOUNCE HOST:PORT: until a debugger connects, a datagram
//                             says every half second that the server is there
// Prints "Debugger listening on %s:%d" on the output console.
void Debugger_InitFromEnvironment();
// Opens the server on that address (host order) and port; 0 or an error.
int Debugger_Open(uint32_t address, int port);
int Debugger_Port();
void Debugger_Close();
// Announcing to HOST:PORT (the text of BRANTLE_DEBUGGER_ANNOUNCE); false when
// the text or the socket fails.
bool Debugger_StartAnnounce(const std::string& target);
// The datagram every half second while announcing (from the frame update).
void Debug_Announce();
// Stops announcing (a debugger connected, or the server closes).
void DebuggerDestroyIPSocket();
// The announce datagram's 8 characters.
extern const char kDebugAnnounceText[9];

// The entries installed into the lower layers.
void Debugger_Update();
bool Debugger_WaitWhilePaused();
void Debugger_StartBackgroundPoll();
void Debugger_StopBackgroundPoll();
// Whether the caller is the background poll thread.
bool Debugger_OnPollThread();
void Debugger_OnInstruction(VMFrame* frame, int32_t pc);

// Request handling (Debugger_Commands.cpp).
void ProcessDebugPacket(zuSocket* client, const uint8_t* data, int size);
// Sends the whole reply; false when the connection failed.
bool Debug_SendRaw(zuSocket* client, const uint8_t* data, int size);

void Debug_SetPaused(bool paused);
void Debug_RequestStep(int32_t mode);
void Debug_RequestQuit();
void Debug_SetConnected(bool connected);
// While the game stands: a press of the left mouse button selects the first
// live instance of the room's list whose shape holds the pointer (command
// 15 answers it); a press on no instance clears the selection.
void Debug_TrackSelectedInstance();
