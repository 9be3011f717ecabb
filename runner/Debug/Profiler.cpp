/*
 * Measures frames as a tree of nested markers. FrameStart decides whether a frame is profiled,
 * Begin and End move m_current down and up the tree while adding calls and microseconds, and
 * FrameEnd closes the totals. Nodes link by index into m_nodes, and m_overhead collects the time
 * spent in Push so that it can be taken out of the measured times. Results leave through
 * WriteDebugData, which resets them, or Dump, which keeps them. Start must come first, since it
 * creates the root node.
 */
#include "Debug/Profiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Platform/Timer.h"

CProfiler g_Profiler;

namespace {

// The position is the section id, so the order matters: id 21, which BeginStep passes, is
// "DoAStep".
constexpr const char* kSections[] = {
    "HandleCollision",  "Collision_Instance", "Compute_BoundingBox",      "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm",      "HandleMouse",
    "HandleOther",      "ParticleSystem_UpdateAll", "DrawRoom",          "DrawTheRoom",      "GraphicsFlush",
    "SpriteDraw",       "SpriteDrawSimple",   "SoundTick",                "ProcessMessages",  "Mainloop_Process",
    "RoomSpeedSync",    "DoAStep",            "RoundTrip",                "ProfileCode",      "TickDebugger",
    "Start_Frame",      "End_Frame",
};
constexpr int32_t kSectionCount = int32_t(sizeof kSections / sizeof kSections[0]);

// Clamps instead of wrapping, so a very long time never turns negative in a record.
int32_t ToInt32(uint64_t v)
{
    return v > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(v);
}

uint64_t Now()
{
    return uint64_t(Timer_GetMicroseconds());
}

// Moves the category into the decimal digits above the id: category 6 with id 21 becomes 600021.
uint32_t Encode(uint32_t marker)
{
    return (marker >> 28) * 100000u + (marker & 0xFFFFFFFu);
}

template <typename T> void Put(std::vector<uint8_t>& out, T v)
{
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

} // namespace

const char* Profiler_SectionName(int32_t id)
{
    return id >= 0 && id < kSectionCount ? kSections[id] : nullptr;
}

void CProfiler::Start(const char* dumpFile, int dumpEvery)
{
    running = true;
    m_enabled = m_suspended = m_inFrame = false;
    profilingFrame = false;
    hasDumpFile = dumpFile && *dumpFile;
    // Records are kept for a debugger of the older archive format.
    m_records = !hasDumpFile && !Archive_NewerFormat();
    // Swapping with an empty vector gives the old memory back, which clear() would not do.
    std::vector<int32_t>().swap(m_recordBuffer);
    if (m_records) m_recordBuffer.reserve(kRecordStart);
    m_dumpEvery = dumpEvery;
    m_framesSinceDump = 0;
    m_stack.clear();
    m_stack.reserve(10);
    Reset();
    m_dumpFile.clear();
    if (hasDumpFile) {
        m_enabled = true;
        m_dumpFile = m_names.mapPath ? m_names.mapPath(dumpFile) : std::string(dumpFile);
    }
}

void CProfiler::Enable(bool on)
{
    m_enabled = on;
    // Open markers can still be closed after this, because End tests only the stack. Whatever
    // stays open is dropped by the next profiled FrameStart.
    if (!on) profilingFrame = false;
}

void CProfiler::Suspend(bool on)
{
    m_suspended = on;
    if (on) profilingFrame = false;
}

void CProfiler::Reset()
{
    m_frameCount = 0;
    m_totalFrame = m_totalBetween = m_totalStep = 0;
    m_stack.clear();
    m_nodes.clear();
    m_nodes.reserve(128);
    // Node 0 is the root. It stands for no marker, and m_current points to it whenever no counted
    // marker is open.
    m_nodes.push_back(Node{});
    m_current = 0;
    m_frameStart = 0;
}

void CProfiler::FrameStart()
{
    if (!running || !m_enabled || m_suspended) {
        profilingFrame = false;
        // Zero means no previous start, so the gap across unprofiled frames is not added to
        // m_totalBetween.
        m_frameStart = 0;
        return;
    }
    profilingFrame = true;
    m_inFrame = true;
    ownTime = int64_t(m_overhead);
    m_overhead = 0;
    m_frameStep = 0;  // a frame that runs no step records none
    m_stack.clear();
    m_current = 0;
    const uint64_t now = Now();
    // Measured from start to start, so it covers the previous frame's work as well as the wait
    // after it.
    if (m_frameStart) m_totalBetween += now - m_frameStart;
    m_frameStart = now;
}

int32_t CProfiler::FindOrAddChild(uint32_t marker)
{
    // Searches only the children of the current node, so one marker gets a separate node under
    // each parent. A new node goes to the end of the sibling chain, which needs the last one
    // found.
    int32_t last = -1;
    for (int32_t n = m_nodes[size_t(m_current)].firstChild; n >= 0; n = m_nodes[size_t(n)].nextSibling) {
        if (m_nodes[size_t(n)].marker == marker) return n;
        last = n;
    }
    if (m_nodes.size() >= kMaxNodes) return -1;
    Node node;
    node.marker = marker;
    m_nodes.push_back(node);
    const int32_t index = int32_t(m_nodes.size() - 1);
    if (last < 0) m_nodes[size_t(m_current)].firstChild = index;
    else m_nodes[size_t(last)].nextSibling = index;
    return index;
}

void CProfiler::Push(uint32_t marker, const void* frame, int32_t call)
{
    const uint64_t t0 = Now();
    const int32_t node = m_stack.size() < kMaxDepth ? FindOrAddChild(marker) : -1;
    // Pushed even when node is -1, so that every End still meets its own Begin. m_current then
    // stays on the enclosing node.
    m_stack.push_back(StackEntry{marker, node, m_current, 0, frame, call});
    if (node >= 0) m_current = node;
    const uint64_t now = Now();
    m_overhead += now - t0;
    // The start lies on a clock with the overhead taken out. With t0 1000, now 1003 and no earlier
    // overhead, it is 1000. If a nested Push costs 2 more and End comes at 1050, the elapsed time
    // is 1050 - 5 - 1000 = 45.
    m_stack.back().start = now - m_overhead;
}

void CProfiler::Begin(int category, int id)
{
    if (!profilingFrame) return;
    Push((uint32_t(category) << 28) | (uint32_t(id) & 0xFFFFFFFu), nullptr, 0);
}

void CProfiler::BeginCall(int codeIndex, const void* frame, int32_t call)
{
    if (!profilingFrame) return;
    Push((1u << 28) | (uint32_t(codeIndex) & 0xFFFFFFFu), frame, call);
}

void CProfiler::End()
{
    if (m_stack.empty()) return;
    const StackEntry e = m_stack.back();
    m_stack.pop_back();
    m_current = e.parent;
    if (e.node < 0 || size_t(e.node) >= m_nodes.size()) return;
    const uint64_t elapsed = Now() - m_overhead - e.start;
    Node& n = m_nodes[size_t(e.node)];
    ++n.calls;
    // Includes the time of nested markers, since nothing is subtracted for children.
    n.total += elapsed;
    n.frameTime += int32_t(elapsed);
}

void CProfiler::EndCall(const void* frame, int32_t call)
{
    // Compares both frame and call, so recursion through the same code cannot close the wrong
    // level.
    if (m_stack.empty() || m_stack.back().frame != frame || m_stack.back().call != call) return;
    End();
}

void CProfiler::EndTo(size_t depth)
{
    while (m_stack.size() > depth) End();
}

void CProfiler::BeginStep()
{
    if (!profilingFrame) return;
    m_stepStart = Now() - m_overhead;
    m_frameStep = 0;
    Begin(6, 21);
}

void CProfiler::EndStep()
{
    if (!profilingFrame) return;
    // Closes the innermost marker, so whatever was opened during the step must be closed before
    // this call.
    End();
    m_frameStep = Now() - m_overhead - m_stepStart;
    // With two steps in one frame, the total gets both while m_frameStep keeps the second.
    m_totalStep += m_frameStep;
}

void CProfiler::FrameEnd()
{
    // Cleared before the test, so that a frame whose profiling was switched off midway does not
    // block WriteDebugData.
    m_inFrame = false;
    if (!profilingFrame) return;
    ++m_frameCount;
    const uint64_t frameTime = Now() - m_frameStart - m_overhead;
    m_totalFrame += frameTime;
    if (m_records) AppendRecord(frameTime);
    // Must follow AppendRecord, which reads these per-frame times.
    for (Node& n : m_nodes) n.frameTime = 0;
    if (hasDumpFile && m_dumpEvery > 0 && ++m_framesSinceDump >= m_dumpEvery) {
        m_framesSinceDump = 0;
        Dump();
    }
}

void CProfiler::AppendRecord(uint64_t frameTime)
{
    const size_t n = m_nodes.size();
    // Three ints for the frame and three per node, root included: 5 nodes need 18, a lone root
    // only 3.
    const size_t need = 3 + (n > 1 ? 3 * n : 0);
    // The size never passes kRecordLimit, so the subtraction cannot wrap. A record is kept whole
    // or not at all.
    if (need > kRecordLimit - m_recordBuffer.size()) return;
    if (m_recordBuffer.capacity() - m_recordBuffer.size() < need) {
        size_t capacity = std::max(m_recordBuffer.capacity(), kRecordStart);
        while (capacity - m_recordBuffer.size() < need) capacity *= 2;
        m_recordBuffer.reserve(std::min(capacity, kRecordLimit));
    }
    m_recordBuffer.push_back(ToInt32(frameTime));
    m_recordBuffer.push_back(ToInt32(m_frameStep));
    m_recordBuffer.push_back(int32_t(n));
    if (n <= 1) return;
    for (const Node& node : m_nodes) {
        m_recordBuffer.push_back(int32_t(Encode(node.marker)));
        m_recordBuffer.push_back(node.frameTime);
        // Each link in 16 bits: -1 (none) reads 0xFFFF.
        m_recordBuffer.push_back(int32_t((uint32_t(node.nextSibling) << 16) | (uint32_t(node.firstChild) & 0xFFFFu)));
    }
}

void CProfiler::WriteDebugData(std::vector<uint8_t>& out)
{
    // Inside a frame, or with no frame counted, the reply is a single 0 and the data stays for a
    // later request.
    if (m_inFrame || m_frameCount == 0) {
        Put<int32_t>(out, 0);
        return;
    }
    Put<int32_t>(out, m_frameCount);
    Put<float>(out, float(double(m_totalFrame) / 1000.0));
    Put<float>(out, float(double(m_totalStep) / 1000.0));
    Put<float>(out, float(double(m_totalBetween) / 1000.0));
    Put<int32_t>(out, int32_t(m_nodes.size()));
    if (m_nodes.size() > 1)
        for (const Node& n : m_nodes) {
            Put<uint32_t>(out, Encode(n.marker));
            Put<uint32_t>(out, uint32_t(n.calls));
            Put<uint32_t>(out, uint32_t(n.total));
            Put<int32_t>(out, n.firstChild);
            Put<int32_t>(out, n.nextSibling);
        }
    if (m_records) {
        Put<uint32_t>(out, 1);
        const size_t at = out.size();
        out.resize(at + m_recordBuffer.size() * 4);
        if (!m_recordBuffer.empty()) std::memcpy(out.data() + at, m_recordBuffer.data(), m_recordBuffer.size() * 4);
        // Keeps the capacity for the next records.
        m_recordBuffer.clear();
    } else {
        Put<uint32_t>(out, 0);
    }
    Reset();
}

std::string CProfiler::NameOf(uint32_t marker) const
{
    const int32_t category = int32_t(marker >> 28), id = int32_t(marker & 0xFFFFFFFu);
    const char* name = nullptr;
    if (category == 6) {
        if (const char* s = Profiler_SectionName(id)) return std::string("[") + s + "]";
    } else if (category == 0 && m_names.builtin) {
        name = m_names.builtin(id);
    } else if (category == 1 && m_names.code) {
        name = m_names.code(id);
    }
    return name && *name ? name : "<?>";
}

void CProfiler::Dump()
{
    if (m_dumpFile.empty()) return;
    FILE* f = std::fopen(m_dumpFile.c_str(), "w");
    if (!f) {
        Console_Output()->Output("Dumping profile data to %s...FAILED to open file\n", m_dumpFile.c_str());
        return;
    }
    Console_Output()->Output("Dumping profile data to %s\n", m_dumpFile.c_str());
    struct Merged {
        uint64_t calls = 0, total = 0;
    };
    std::map<uint32_t, Merged> merged;
    // Starts after the root and adds up the nodes that share a marker, wherever they sit in the
    // tree.
    for (size_t i = 1; i < m_nodes.size(); ++i) {
        Merged& m = merged[m_nodes[i].marker];
        m.calls += m_nodes[i].calls;
        m.total += m_nodes[i].total;
    }
    std::vector<std::pair<uint32_t, Merged>> rows(merged.begin(), merged.end());
    // Longest total first; equal totals keep the marker order of the map.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
    const double frames = m_frameCount > 0 ? double(m_frameCount) : 1.0;
    const char* game = m_names.gamePath ? m_names.gamePath() : "";
    std::fprintf(f, "%s (%s)\n", game ? game : "", "Linux");
    std::fprintf(f, "%-30s %d\n", "Frame Count:", m_frameCount);
    std::fprintf(f, "%-30s %d\n", "Frame total ms:", int(double(m_totalFrame) / 1000.0));
    std::fprintf(f, "%-30s %.2f\n", "Average frame time(ms):", double(m_totalFrame) / 1000.0 / frames);
    std::fprintf(f, "%-30s %.2f\n", "Average step time(ms):", double(m_totalStep) / 1000.0 / frames);
    std::fprintf(f, "\n");
    std::fprintf(f, "%-50s %-12s %-12s %s\n", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const auto& [marker, m] : rows) {
        // For 3000 microseconds, 6 calls and 2 frames the row reads 1.5 ms per frame, 0.5 ms per
        // call and 3 calls per frame.
        const double perCall = m.calls ? double(m.total) / double(m.calls) * 0.001 : 0.0;
        std::fprintf(f, "%-50s %-12.3f %-12.3f %.3f\n", NameOf(marker).c_str(), double(m.total) / frames * 0.001,
                     perCall, double(m.calls) / frames);
    }
    std::fclose(f);
}

void CProfiler::Finish()
{
    // Has to run before Free, which clears the flag and the nodes.
    if (hasDumpFile) Dump();
}

void CProfiler::Free()
{
    running = false;
    hasDumpFile = false;
    m_enabled = false;
    profilingFrame = false;
    // This removes the root too, so Start must run before profiling again. Until then running is
    // false and FrameStart turns profiling off.
    std::vector<Node>().swap(m_nodes);
    std::vector<StackEntry>().swap(m_stack);
    std::vector<int32_t>().swap(m_recordBuffer);
    m_records = false;
}
