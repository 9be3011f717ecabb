// ProcessDebugPacket: one request of the debugger link, its reply sent on
// the same connection. A request whose parameters run past its end closes
// the connection without a reply; the game is not touched.
#include "Archive/GameArchive.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Profiler.h"
#include "Debugger/Debugger.h"
#include "Debugger/Debugger_Write.h"
#include "Networking/NetSocket.h"
#include "Platform/Timer.h"
#include "Room/Room_Pending.h"
#include "Run/Run_RoomRequests.h"

namespace {

constexpr uint32_t kMagic = kDebugMagic;

// Only marks the connection: CDebugSink::OnDebugRequest sees the flag after the handler and
// answers false; the socket itself is not closed here.
void Refuse(zuSocket* client, int32_t command)
{
    DebugConsoleOutput("Malformed debugger request (command %d), closing the connection\n", command);
    client->m_closeRequested = true;
}

// Appends one command's answer; false, or a reader that failed, makes the caller refuse the whole
// request.
bool ReadCommand(int32_t command, CDebugWriter& w, CDebugReader& r)
{
    switch (command) {
    case 1: return Debug_WriteStatus(w, r);
    case 7: return Debug_WriteInstances(w, r);
    case 8: return Debug_WriteObjectMembers(w, r);
    case 10: return Debug_EvaluateWatches(w, r);
    case 11: return Debug_WriteCallStack(w, r);
    case 12: return Debug_WriteArrayRows(w, r);
    case 13: return Debug_WriteDsPages(w, r);
    // No selection is -1, sent as 0xFFFFFFFF.
    case 15: w.U32(uint32_t(Debugger_Get().selectedInstance)); return true;
    case 16: return Debug_WriteBufferPages(w, r);
    case 17: return Debug_WriteCell(w, r);
    case 18: return Debug_WriteTexturePixels(w, r);
    // Only batch entries get here, such as 2 or 21, which ProcessDebugPacket handles itself when
    // they come alone. The entry then has a number and no answer.
    default:
        DebugConsoleOutput("Debug_ReadCommand: unknown command %d\n", command);
        return true;
    }
}

// Builds the whole reply before sending it, so a request that fails midway sends nothing. The
// length word at byte 4 counts the entire reply: command 15 gives 12 bytes of header and 4 of
// answer, so 16.
void HandleReadPacket(int32_t command, zuSocket* client, const uint8_t* data, int size)
{
    CDebugReader r(data, size);
    r.Seek(kDebugRequestHeader);
    std::vector<uint8_t>& out = Debugger_Get().reply;
    out.clear();
    CDebugWriter w(out);
    w.U32(kMagic);
    const size_t length = w.Placeholder();
    w.U32(uint32_t(command));
    bool ok = true;
    if (command == 19) {
        // A batch: each entry is a command number and that command's parameters.
        const uint32_t n = r.Count(4);
        ok = r.Ok();
        w.U32(n);
        for (uint32_t i = 0; ok && i < n; ++i) {
            const int32_t inner = r.S32();
            // One bad entry, or a batch within a batch, refuses the request along with the entries
            // already answered.
            if (!r.Ok() || inner == 19) {
                ok = false;
                break;
            }
            w.U32(uint32_t(inner));
            ok = ReadCommand(inner, w, r) && r.Ok();
        }
    } else {
        ok = ReadCommand(command, w, r) && r.Ok();
    }
    if (!ok) {
        Refuse(client, command);
        return;
    }
    w.Fill(length, uint32_t(out.size()));
    if (!Debug_SendRaw(client, out.data(), int(out.size()))) client->m_closeRequested = true;
}

// Shares the reply buffer with the other senders, so one reply must be out before the next is
// built.
void SendStructure(zuSocket* client)
{
    std::vector<uint8_t>& out = Debugger_Get().reply;
    out.clear();
    CDebugWriter w(out);
    w.U32(kMagic);
    const size_t length = w.Placeholder();
    w.U32(2);
    Debug_WriteGameStructure(w);
    w.Fill(length, uint32_t(out.size()));
    DebugConsoleOutput("Debug_SendGameStructure: packet size %d\n", int(out.size()));
    if (!Debug_SendRaw(client, out.data(), int(out.size()))) client->m_closeRequested = true;
}

void SendDebugInfo(zuSocket* client)
{
    std::vector<uint8_t>& out = Debugger_Get().reply;
    out.clear();
    CDebugWriter w(out);
    w.U32(kMagic);
    const size_t length = w.Placeholder();
    // Unlike the other replies this one has no command word: the debug info, or a zero word when
    // there is none, starts at byte 8.
    if (GameArchive_Get().debugInfo && GameArchive_Get().debugInfoLength > 0)
        w.Bytes(GameArchive_Get().debugInfo, GameArchive_Get().debugInfoLength);
    else
        w.U32(0);
    w.Fill(length, uint32_t(out.size()));
    DebugConsoleOutput("Debug_SendZuDebug: packet size %d\n", int(out.size()));
    if (!Debug_SendRaw(client, out.data(), int(out.size()))) client->m_closeRequested = true;
}

} // namespace

bool Debug_SendRaw(zuSocket* client, const uint8_t* data, int size)
{
    // The accepted socket does not block: a large reply goes out as the
    // peer takes it, for at most five seconds.
    int sent = 0;
    // Counts the waits since bytes last went out; each partial send starts the limit anew.
    int idleMs = 0;
    while (sent < size) {
        const int n = client->Send(data + sent, size - sent);
        if (n > 0) {
            sent += n;
            idleMs = 0;
            continue;
        }
        // Zero ends the send at once; a negative result is retried until the limit.
        if (n == 0 || idleMs >= 5000) return false;
        Timer_Sleep(1000);
        ++idleMs;
    }
    return true;
}

void ProcessDebugPacket(zuSocket* client, const uint8_t* data, int size)
{
    int32_t command = 0;
    if (!DebugRequest_HeaderValid(data, size, &command)) {
        Refuse(client, command);
        return;
    }
    // A number outside the range gets no reply, but the connection stays open.
    if (command < kDebugFirstCommand || command > kDebugLastCommand) {
        DebugConsoleOutput("ProcessDebugPacket called with unknown command %d\n", command);
        return;
    }
    switch (command) {
    case 2: SendStructure(client); break;
    case 3:
        g_Profiler.Suspend(true);
        Debugger_Get().paused = true;
        // A step under way is dropped, or Debugger_WaitWhilePaused would leave on it.
        Debugger_Get().stepMode = -1;
        break;
    case 4: Debug_SetPaused(false); break;
    case 5: break;
    case 6: {
        CDebugReader r(data, size);
        r.Seek(kDebugRequestHeader);
        const int32_t mode = r.S32();
        if (!r.Ok()) {
            Refuse(client, command);
            return;
        }
        if (mode >= 0 && mode <= 2) Debug_RequestStep(mode);
        break;
    }
    case 9: {
        CDebugReader r(data, size);
        r.Seek(kDebugRequestHeader);
        if (!Debug_SetBreakpoints(r)) Refuse(client, command);
        break;
    }
    case 14:
        // A restart that is already pending is not requested twice.
        if (Room_Pending() != RoomRequest::Restart) Game_RequestRestart();
        break;
    // Only sets a flag; Debugger_Update closes the server once the debugger has gone.
    case 20: Debug_RequestQuit(); break;
    case 21: SendDebugInfo(client); break;
    default: HandleReadPacket(command, client, data, size); break;
    }
}
