#include "Debugger/Debugger.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Code/VM.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Frame.h"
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

DebuggerState g_Debugger;

namespace {

constexpr uint32_t kLoopback = 0x7F000001u;

class CDebugSink : public INetDebugSink {
public:
    void OnDebugConnect(zuSocket* client) override
    {
        if (g_Debugger.client) return;  // one debugger at a time; the newcomer's requests are refused
        g_Debugger.client = client;
        DebuggerDestroyIPSocket();
        Debug_SetConnected(true);
    }
    bool OnDebugRequest(zuSocket* client, const uint8_t* data, int size) override
    {
        if (client != g_Debugger.client) return false;
        int32_t command = 0;
        if (!DebugRequest_HeaderValid(data, size, &command)) {
            DebugConsoleOutput("Malformed debugger request (%d bytes), closing the connection\n", size);
            return false;
        }
        ++g_Debugger.requestDepth;
        ProcessDebugPacket(client, data, size);
        --g_Debugger.requestDepth;
        // A request whose parameters did not fit closed the connection.
        return g_Debugger.client == client && !client->m_closeRequested;
    }
    void OnDebugDisconnect(zuSocket* client) override
    {
        if (client != g_Debugger.client) return;
        g_Debugger.client = nullptr;
        Breakpoint_ClearAll();
        Debug_SetPaused(false);
        Debug_SetConnected(false);
    }
};

CDebugSink s_sink;

void PollServer()
{
    if (g_Debugger.server) g_Debugger.server->Poll();
}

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
    const VMBuffer* lines = f->debugLines;
    if (!lines || !lines->data || lines->length < 8 || !f->source) return pc;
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
    for (int32_t i = 0; i < position && f->source[i]; ++i)
        if (f->source[i] == '\n') ++line;
    return line;
}

bool StepEnds(const VMFrame* f, int32_t pc)
{
    const int32_t mode = g_Debugger.stepMode;
    const bool codeDiffers = f->code != g_Debugger.stepCode;
    const int32_t depth = CallDepth();
    switch (mode) {
    case 0: return codeDiffers || LineAt(f, pc) != g_Debugger.stepLine;
    case 1: return (codeDiffers || LineAt(f, pc) != g_Debugger.stepLine) && depth <= g_Debugger.stepDepth;
    case 2: return depth <= g_Debugger.stepDepth && codeDiffers;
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
    g_Debugger.server = server;
    VM_SetDebugHook(&Debugger_OnInstruction);
    return 0;
}

int Debugger_Port()
{
    return g_Debugger.server && g_Debugger.server->MainSocket() ? g_Debugger.server->MainSocket()->m_port : -1;
}

void Debugger_Close()
{
    if (!g_Debugger.server) return;
    zuServer* server = g_Debugger.server;
    g_Debugger.server = nullptr;
    delete server;  // a connected debugger is disconnected first
    g_Debugger.client = nullptr;
    if (Debug_IsConnected()) Debug_SetConnected(false);
    Debug_FreeWatchInstance();
    DebuggerDestroyIPSocket();
    std::vector<uint8_t>().swap(g_Debugger.reply);
}

void Debugger_InitFromEnvironment()
{
    std::string port;
    if (!Host_LookupEnv("BRANTLE_DEBUGGER_PORT", port) || port.empty()) return;
    uint32_t address = kLoopback;
    std::string text = "127.0.0.1";
    if (Host_LookupEnv("BRANTLE_DEBUGGER_ADDRESS", text) && !text.empty()) {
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
        Debug_SetWaitRequested(true);
        g_Debugger.paused = true;
    }
}

const char kDebugAnnounceText[9] = "BRDEBUG1";

bool Debugger_StartAnnounce(const std::string& target)
{
    DebuggerDestroyIPSocket();
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const int port = std::atoi(target.c_str() + colon + 1);
    if (port <= 0 || port > 65535) return false;
    auto* socket = new zuSocket(NET_UDP);
    if (!socket->CreateHandle()) {
        delete socket;
        return false;
    }
    g_Debugger.announceSocket = socket;
    g_Debugger.announceHost = target.substr(0, colon);
    g_Debugger.announcePort = port;
    g_Debugger.lastAnnounce = 0;
    return true;
}

void Debug_Announce()
{
    const uint64_t now = uint64_t(Timer_GetMicroseconds());
    if (g_Debugger.lastAnnounce != 0 && now - g_Debugger.lastAnnounce < 500000) return;
    g_Debugger.lastAnnounce = now;
    DebugConsoleOutput("PingIP %s Port:%d\n", g_Debugger.announceHost.c_str(), int(g_Debugger.announcePort));
    if (!g_Debugger.announceSocket) return;
    const int sent = g_Debugger.announceSocket->SendTo(g_Debugger.announceHost.c_str(), g_Debugger.announcePort,
                                                       kDebugAnnounceText, 8, true);
    DebugConsoleOutput("---sent= %d\n", sent);
}

void DebuggerDestroyIPSocket()
{
    if (!g_Debugger.announceSocket) return;
    DebugConsoleOutput("DebuggerDestroyIPSocket %d\n", int(g_Debugger.announcePort));
    delete g_Debugger.announceSocket;
    g_Debugger.announceSocket = nullptr;
}

void Debug_SetConnected(bool connected)
{
    Debug_SetConnectedFlag(connected);
    VM_SetDebugging(connected);
    if (connected) {
        Console_Output()->Output("Debugger connected\n");
    } else {
        Console_Output()->Output("Debugger disconnected\n");
        g_Debugger.pacingOff = false;
        g_Profiler.Enable(false);
    }
}

void Debug_SetPaused(bool paused)
{
    if (!paused) g_Profiler.Suspend(false);
    g_Debugger.paused = paused;
    g_Debugger.stepMode = -1;
    g_Debugger.stepCode = nullptr;
}

void Debug_RequestStep(int32_t mode)
{
    if (VMFrame* f = VM_CurrentFrame()) {
        g_Debugger.stepLine = LineAt(f, f->instructionOffset);
        g_Debugger.stepCode = f->code;
        g_Debugger.stepDepth = CallDepth();
    } else {
        g_Debugger.stepLine = -1;
        g_Debugger.stepCode = nullptr;
        g_Debugger.stepDepth = 0;
    }
    g_Debugger.paused = false;
    g_Debugger.stepMode = mode;
}

void Debug_RequestQuit()
{
    g_Debugger.quitRequested = true;
    DebugConsoleOutput("Got Debugger quit command\n");
}

bool Debugger_WaitWhilePaused()
{
    if (!g_Debugger.server || g_Debugger.requestDepth > 0) return false;
    g_Debugger.paused = true;
    g_Profiler.Suspend(true);
    for (;;) {
        Debug_TrackSelectedInstance();
        g_Debugger.lastPoll = uint64_t(Timer_GetMicroseconds());
        MessagePump_Process();
        Breakpoint_DisarmAll();
        PollServer();
        Breakpoint_ArmAll();
        if (g_Debugger.stepMode >= 0) {
            g_Profiler.Suspend(false);
            return true;
        }
        if (!g_Debugger.paused || !g_Debugger.client || RunState_Get().running != 1) {
            g_Profiler.Suspend(false);
            return false;
        }
        Timer_Sleep(1000);
    }
}

void Debugger_OnInstruction(VMFrame* frame, int32_t pc)
{
    if (Debug_Evaluating()) {
        Debug_CountEvaluationInstruction(frame);
        return;
    }
    if (!g_Debugger.client || g_Debugger.requestDepth > 0) return;
    // Long-running code still answers the debugger: a poll every 20,000
    // instructions once half a second has passed.
    if (++g_Debugger.instructions % 20000 == 0) {
        const uint64_t now = uint64_t(Timer_GetMicroseconds());
        if (now - g_Debugger.lastPoll > 500000) {
            g_Debugger.lastPoll = now;
            Breakpoint_DisarmAll();
            PollServer();
            Breakpoint_ArmAll();
            if (!g_Debugger.client) return;
        }
    }
    bool stop = false;
    if (g_Debugger.paused) {
        stop = true;  // paused by the debugger (command 3) while this code ran
    } else if (g_Debugger.stepMode >= 0 && StepEnds(frame, pc)) {
        stop = true;
    } else if (Breakpoint_Armed() && Breakpoint_UsedCount() > 0) {
        if (const Breakpoint* b = Breakpoint_FindByAddress(uint64_t(reinterpret_cast<uintptr_t>(frame->code + pc)))) {
            // The condition is run before the instruction, against its frame.
            stop = b->condition.empty() || Debug_ConditionHolds(std::vector<uint8_t>(b->condition), frame);
        }
    }
    if (!stop) return;
    g_Debugger.stepMode = -1;
    // The frame stands at the instruction while the debugger looks.
    frame->instructionOffset = pc;
    Debugger_WaitWhilePaused();
}

void Debugger_Update()
{
    if (!g_Debugger.server) return;
    g_Debugger.lastPoll = uint64_t(Timer_GetMicroseconds());
    Breakpoint_DisarmAll();
    PollServer();
    Breakpoint_ArmAll();
    if (!g_Debugger.server) return;
    // A paused game waits here, between frames.
    if (g_Debugger.paused && g_Debugger.client && g_Debugger.requestDepth == 0) Debugger_WaitWhilePaused();
    if (Debug_WaitRequested() && !g_Debugger.paused) {
        Debug_SetWaitRequested(false);
        StartHeldGame();
    }
    if (g_Debugger.announceSocket) Debug_Announce();
    if (g_Debugger.paused) {
        Debug_TrackSelectedInstance();
    } else {
        if (g_Debugger.fpsSamples.size() < 128) g_Debugger.fpsSamples.push_back(Frame_RealFps());
        g_Debugger.fpsTotal += Frame_RealFps();
        ++g_Debugger.fpsCount;
    }
    if (!g_Debugger.client && g_Debugger.quitRequested) {
        DebugConsoleOutput("Killing debug server\n");
        g_Debugger.quitRequested = false;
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
        PollServer();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

} // namespace

void Debugger_StartBackgroundPoll()
{
    g_Profiler.Suspend(true);
    if (s_poll.thread.joinable() || !g_Debugger.server) return;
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
    s_poll.thread.join();
}

bool Debugger_OnPollThread()
{
    return s_poll.thread.joinable() && s_poll.thread.get_id() == std::this_thread::get_id();
}
