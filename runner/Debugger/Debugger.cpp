/*
 * Runs the debugger link: requests are handled whenever the server is polled, by the frame update,
 * the wait of a stopped game, the instruction hook in long-running code, or a background thread
 * during a modal dialog. Handlers change the shared record s_debugger, and the hook and the wait
 * act on its paused, step and client fields afterwards. A stop begins in Debugger_OnInstruction or
 * Debugger_Update and lasts in Debugger_WaitWhilePaused until a continue, a step or a disconnect.
 * Without an open server the update, the wait and the poll do nothing.
 */
#include "Debugger/Debugger.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Code/VM.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Frame.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Profiler.h"
#include "Debugger/DebugPacket.h"
#include "Debugger/Debugger_Watch.h"
#include "Host/Host_Environment.h"
#include "Networking/NetAddress.h"
#include "Networking/NetServer.h"
#include "Networking/NetSocket.h"
#include "Option/Run_State.h"
#include "Platform/MessagePump.h"
#include "Platform/Timer.h"
#include "Room/Room_Pending.h"
#include "Room/Room_Table.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"

namespace {

DebuggerState s_debugger;

constexpr uint32_t kLoopback = 0x7F000001u;

class CDebugSink : public INetDebugSink {
public:
    void OnDebugConnect(zuSocket* client) override
    {
        if (s_debugger.client) return;  // one debugger at a time; the newcomer's requests are refused
        s_debugger.client = client;
        DebuggerDestroyIPSocket();
        Debug_SetConnected(true);
    }
    bool OnDebugRequest(zuSocket* client, const uint8_t* data, int size) override
    {
        if (client != s_debugger.client) return false;
        int32_t command = 0;
        if (!DebugRequest_HeaderValid(data, size, &command)) {
            DebugConsoleOutput("Malformed debugger request (%d bytes), closing the connection\n", size);
            return false;
        }
        // The depth is raised while the handler runs, so code it runs in the VM neither polls nor
        // stops: the instruction hook and Debugger_WaitWhilePaused both test it.
        ++s_debugger.requestDepth;
        ProcessDebugPacket(client, data, size);
        --s_debugger.requestDepth;
        // A request whose parameters did not fit closed the connection.
        return s_debugger.client == client && !client->m_closeRequested;
    }
    void OnDebugDisconnect(zuSocket* client) override
    {
        // A refused newcomer leaves without touching the real debugger's breakpoints or pause.
        if (client != s_debugger.client) return;
        s_debugger.client = nullptr;
        Breakpoint_ClearAll();
        Debug_SetPaused(false);
        Debug_SetConnected(false);
    }
};

CDebugSink s_sink;

void PollServer()
{
    if (s_debugger.server) s_debugger.server->Poll();
}

// A frame counts one plus its own VM_CallDepth, summed over the chain: depths 2 and 0 in two
// frames give 3 + 1 = 4.
int32_t CallDepth()
{
    int32_t depth = 0;
    for (VMFrame* f = VM_CurrentFrame(); f; f = f->previous) depth += VM_CallDepth(f) + 1;
    return depth;
}

// The source line of the instruction at pc: from the frame's line table and
// source when it has them, else the offset itself (each instruction its own
// line).
int32_t LineAt(const VMFrame* f, int32_t pc)
{
    const VMBuffer* lines = VM_FrameLines(f);
    const char* const source = VM_FrameSource(f);
    if (!lines || !lines->data || lines->length < 8 || !source) return pc;
    int32_t position = -1;
    for (int32_t at = 0; at + 8 <= lines->length; at += 8) {
        int32_t offset, pos;
        std::memcpy(&offset, lines->data + at, 4);
        std::memcpy(&pos, lines->data + at + 4, 4);
        if (offset > pc) break;
        position = pos;
    }
    if (position < 0) return pc;
    int32_t line = 1;
    for (int32_t i = 0; i < position && source[i]; ++i)
        if (source[i] == '\n') ++line;
    return line;
}

// Mode 0 ends on a new line or other code, at whatever depth. Mode 1 also needs a depth no greater
// than at the request: from depth 2, a called script at depth 3 runs through, and the step ends on
// the next line at depth 2. Mode 2 ignores lines and waits for other code at no greater depth, as
// after a return to the caller.
bool StepEnds(const VMFrame* f, int32_t pc)
{
    const int32_t mode = s_debugger.stepMode;
    const bool codeDiffers = f->code != s_debugger.stepCode;
    const int32_t depth = CallDepth();
    switch (mode) {
    case 0: return codeDiffers || LineAt(f, pc) != s_debugger.stepLine;
    case 1: return (codeDiffers || LineAt(f, pc) != s_debugger.stepLine) && depth <= s_debugger.stepDepth;
    case 2: return depth <= s_debugger.stepDepth && codeDiffers;
    default: return false;
    }
}

// The start the debugger held: the first room begins now.
void StartHeldGame()
{
    RunState_SetWaitingForDebugger(false);
    const int32_t first = Room_First();
    Room_SetPending(first);
    Run_StartRoom(first, true);
    if (Room_Pending() >= 0) Run_SwitchRoom(Room_Pending());
}

} // namespace

DebuggerState& Debugger_Get()
{
    return s_debugger;
}

// Replaces a server already open. The record takes ownership, and the hook is installed, only once
// listening has succeeded; on failure the link stays closed.
int Debugger_Open(uint32_t address, int port)
{
    Debugger_Close();
    auto* server = new zuServer(false);
    server->SetBindAddress(address);
    server->SetDebugSink(&s_sink);
    const int r = server->Open(0, port, 1, true);
    if (r < 0) {
        delete server;
        return r;
    }
    s_debugger.server = server;
    VM_SetDebugHook(&Debugger_OnInstruction);
    return 0;
}

int Debugger_Port()
{
    return s_debugger.server && s_debugger.server->MainSocket() ? s_debugger.server->MainSocket()->m_port : -1;
}

void Debugger_Close()
{
    if (!s_debugger.server) return;
    zuServer* server = s_debugger.server;
    // The record drops the server before the delete, so Debugger_Port, the poll and the wait find
    // none while it is torn down.
    s_debugger.server = nullptr;
    delete server;  // a connected debugger is disconnected first
    s_debugger.client = nullptr;
    if (Debug_IsConnected()) Debug_SetConnected(false);
    Debug_FreeWatchInstance();
    DebuggerDestroyIPSocket();
    std::vector<uint8_t>().swap(s_debugger.reply);
}

void Debugger_InitFromEnvironment()
{
    std::string port;
    if (!Host_LookupEnv("BRANTLE_DEBUGGER_PORT", port) || port.empty()) return;
    uint32_t address = kLoopback;
    std::string text = "127.0.0.1";
    if (Host_LookupEnv("BRANTLE_DEBUGGER_ADDRESS", text) && !text.empty()) {
        // An address that does not resolve leaves the server unopened instead of falling back to
        // loopback.
        if (!Net_ResolveAddress(text.c_str(), &address)) {
            Console_Output()->Output("Debugger: cannot use address %s\n", text.c_str());
            return;
        }
    } else {
        text = "127.0.0.1";
    }
    const int n = std::atoi(port.c_str());
    if (n < 0 || n > 65535 || Debugger_Open(address, n) < 0) {
        Console_Output()->Output("Debugger: cannot listen on port %s\n", port.c_str());
        return;
    }
    Console_Output()->Output("Debugger listening on %s:%d\n", text.c_str(), Debugger_Port());
    std::string announce;
    if (Host_LookupEnv("BRANTLE_DEBUGGER_ANNOUNCE", announce) && !announce.empty() &&
        !Debugger_StartAnnounce(announce))
        Console_Output()->Output("Debugger: cannot announce to %s\n", announce.c_str());
    std::string wait;
    if (Host_LookupEnv("BRANTLE_DEBUGGER_WAIT", wait) && std::atoi(wait.c_str()) != 0) {
        // Being paused without a client does not block Debugger_Update, so polls and announcements
        // go on while the start is held; the start comes once paused is cleared, by a continue, a
        // step or a disconnect.
        Debug_SetWaitRequested(true);
        s_debugger.paused = true;
    }
}

const char kDebugAnnounceText[9] = "BRDEBUG1";

bool Debugger_StartAnnounce(const std::string& target)
{
    DebuggerDestroyIPSocket();
    // The last colon splits the text, so localhost:6510 gives host localhost and port 6510; an
    // empty host is refused.
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const int port = std::atoi(target.c_str() + colon + 1);
    if (port <= 0 || port > 65535) return false;
    auto* socket = new zuSocket(NET_UDP);
    if (!socket->CreateHandle()) {
        delete socket;
        return false;
    }
    s_debugger.announceSocket = socket;
    s_debugger.announceHost = target.substr(0, colon);
    s_debugger.announcePort = port;
    s_debugger.lastAnnounce = 0;
    return true;
}

void Debug_Announce()
{
    const uint64_t now = uint64_t(Timer_GetMicroseconds());
    // Times are in microseconds: after a datagram at 1,000,000, a call at 1,400,000 returns and
    // one at 1,500,000 sends.
    if (s_debugger.lastAnnounce != 0 && now - s_debugger.lastAnnounce < 500000) return;
    s_debugger.lastAnnounce = now;
    DebugConsoleOutput("PingIP %s Port:%d\n", s_debugger.announceHost.c_str(), int(s_debugger.announcePort));
    if (!s_debugger.announceSocket) return;
    const int sent = s_debugger.announceSocket->SendTo(s_debugger.announceHost.c_str(), s_debugger.announcePort,
                                                       kDebugAnnounceText, 8, true);
    DebugConsoleOutput("---sent= %d\n", sent);
}

void DebuggerDestroyIPSocket()
{
    if (!s_debugger.announceSocket) return;
    DebugConsoleOutput("DebuggerDestroyIPSocket %d\n", int(s_debugger.announcePort));
    delete s_debugger.announceSocket;
    s_debugger.announceSocket = nullptr;
}

void Debug_SetConnected(bool connected)
{
    Debug_SetConnectedFlag(connected);
    VM_SetDebugging(connected);
    if (connected) {
        Console_Output()->Output("Debugger connected\n");
    } else {
        Console_Output()->Output("Debugger disconnected\n");
        s_debugger.pacingOff = false;
        g_Profiler.Enable(false);
    }
}

void Debug_SetPaused(bool paused)
{
    if (!paused) g_Profiler.Suspend(false);
    s_debugger.paused = paused;
    s_debugger.stepMode = -1;
    s_debugger.stepCode = nullptr;
}

// Records where the step starts, for StepEnds to compare with. The pause must be cleared, or the
// hook would stop at the next instruction before it looks at the step.
void Debug_RequestStep(int32_t mode)
{
    if (VMFrame* f = VM_CurrentFrame()) {
        s_debugger.stepLine = LineAt(f, f->instructionOffset);
        s_debugger.stepCode = f->code;
        s_debugger.stepDepth = CallDepth();
    } else {
        s_debugger.stepLine = -1;
        s_debugger.stepCode = nullptr;
        s_debugger.stepDepth = 0;
    }
    s_debugger.paused = false;
    s_debugger.stepMode = mode;
}

void Debug_RequestQuit()
{
    s_debugger.quitRequested = true;
    DebugConsoleOutput("Got Debugger quit command\n");
}

// True means a step was asked for, false that the game runs on or never stopped. Inside a request
// it returns at once, since waiting there would poll the server from within its own poll.
bool Debugger_WaitWhilePaused()
{
    if (!s_debugger.server || s_debugger.requestDepth > 0) return false;
    s_debugger.paused = true;
    g_Profiler.Suspend(true);
    for (;;) {
        Debug_TrackSelectedInstance();
        // Keeps the time spent paused from counting in the hook as time without a poll.
        s_debugger.lastPoll = uint64_t(Timer_GetMicroseconds());
        MessagePump_Process();
        // Each poll on the game's thread stands between disarm and arm; the hook stops at
        // breakpoints only while they are armed.
        Breakpoint_DisarmAll();
        PollServer();
        Breakpoint_ArmAll();
        if (s_debugger.stepMode >= 0) {
            g_Profiler.Suspend(false);
            return true;
        }
        if (!s_debugger.paused || !s_debugger.client || RunState_Get().running != 1) {
            g_Profiler.Suspend(false);
            return false;
        }
        Timer_Sleep(1000);
    }
}

void Debugger_OnInstruction(VMFrame* frame, int32_t pc)
{
    // Code run for an evaluation is only counted here; it neither polls nor stops.
    if (Debug_Evaluating()) {
        Debug_CountEvaluationInstruction(frame);
        return;
    }
    if (!s_debugger.client || s_debugger.requestDepth > 0) return;
    // Long-running code still answers the debugger: a poll every 20,000
    // instructions once half a second has passed.
    if (++s_debugger.instructions % 20000 == 0) {
        const uint64_t now = uint64_t(Timer_GetMicroseconds());
        if (now - s_debugger.lastPoll > 500000) {
            s_debugger.lastPoll = now;
            Breakpoint_DisarmAll();
            PollServer();
            Breakpoint_ArmAll();
            // The poll may have lost the debugger or changed the pause and step state, so the
            // tests for a stop come after it.
            if (!s_debugger.client) return;
        }
    }
    bool stop = false;
    if (s_debugger.paused) {
        stop = true;  // paused by the debugger (command 3) while this code ran
    } else if (s_debugger.stepMode >= 0 && StepEnds(frame, pc)) {
        stop = true;
    } else if (Breakpoint_Armed() && Breakpoint_UsedCount() > 0) {
        if (const Breakpoint* b = Breakpoint_FindByAddress(uint64_t(reinterpret_cast<uintptr_t>(frame->code + pc)))) {
            // The condition is run before the instruction, against its frame.
            stop = b->condition.empty() || Debug_ConditionHolds(std::vector<uint8_t>(b->condition), frame);
        }
    }
    if (!stop) return;
    // Cleared first, or the wait would take the old step for a new request and leave after one
    // poll.
    s_debugger.stepMode = -1;
    // The frame stands at the instruction while the debugger looks.
    frame->instructionOffset = pc;
    // The result is not needed: a new step is judged by this hook at later instructions.
    Debugger_WaitWhilePaused();
}

void Debugger_Update()
{
    if (!s_debugger.server) return;
    s_debugger.lastPoll = uint64_t(Timer_GetMicroseconds());
    Breakpoint_DisarmAll();
    PollServer();
    Breakpoint_ArmAll();
    if (!s_debugger.server) return;
    // A paused game waits here, between frames.
    if (s_debugger.paused && s_debugger.client && s_debugger.requestDepth == 0) Debugger_WaitWhilePaused();
    if (Debug_WaitRequested() && !s_debugger.paused) {
        Debug_SetWaitRequested(false);
        StartHeldGame();
    }
    if (s_debugger.announceSocket) Debug_Announce();
    if (s_debugger.paused) {
        Debug_TrackSelectedInstance();
    } else {
        // At most 128 samples are kept, while the total and the count go on; an update that ends
        // paused adds to none of them.
        if (s_debugger.fpsSamples.size() < 128) s_debugger.fpsSamples.push_back(Frame_RealFps());
        s_debugger.fpsTotal += Frame_RealFps();
        ++s_debugger.fpsCount;
    }
    // The quit waits for the debugger to go, and the server is deleted here, outside its own Poll.
    if (!s_debugger.client && s_debugger.quitRequested) {
        DebugConsoleOutput("Killing debug server\n");
        s_debugger.quitRequested = false;
        Debugger_Close();
    }
}

namespace {

// The thread that polls the server while the main thread is held (a modal
// dialog): the stop request is read and written under the lock.
struct PollThread_State {
    std::thread thread;
    std::mutex lock;
    bool stop = false;
};
PollThread_State s_poll;

void PollThreadMain()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(s_poll.lock);
            if (s_poll.stop) return;
        }
        // Polled outside the lock, so a stop can be requested while a request is being handled.
        PollServer();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

} // namespace

void Debugger_StartBackgroundPoll()
{
    // Comes before the early return because Debugger_StopBackgroundPoll resumes the profiler even
    // when no thread was started.
    g_Profiler.Suspend(true);
    if (s_poll.thread.joinable() || !s_debugger.server) return;
    // The poll thread's views read objects' properties: an object whose
    // properties are made at first look is made here, on this thread.
    ZuObjectBase_FillPending();
    s_poll.stop = false;
    s_poll.thread = std::thread(&PollThreadMain);
}

void Debugger_StopBackgroundPoll()
{
    g_Profiler.Suspend(false);
    if (!s_poll.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(s_poll.lock);
        s_poll.stop = true;
    }
    // Waits for a poll in progress and the 16 ms sleep to finish, so the main thread can poll
    // again without the other one beside it.
    s_poll.thread.join();
}

bool Debugger_OnPollThread()
{
    return s_poll.thread.joinable() && s_poll.thread.get_id() == std::this_thread::get_id();
}
