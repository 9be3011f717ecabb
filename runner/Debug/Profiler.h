// The profiler: where each frame's time goes. Markers bracket work (engine
// sections, builtins, code entries) and build a call tree whose nodes count
// calls and microseconds; the results go to the debugger's status reply and,
// with "-profiledump", into a text file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Names the dump needs from the layers above (installed at start-up).
struct ProfilerNames {
    const char* (*builtin)(int32_t id) = nullptr;
    const char* (*code)(int32_t id) = nullptr;
    // The path a dump file name maps to (a bare name goes to the save area).
    std::string (*mapPath)(const char* name) = nullptr;
    const char* (*gamePath)() = nullptr;
};

class CProfiler {
public:
    struct Node {
        uint32_t marker = 0;  // category << 28 | id
        uint64_t calls = 0;
        uint64_t total = 0;   // microseconds
        int32_t firstChild = -1;
        int32_t nextSibling = -1;
        int32_t frameTime = 0;
    };

    // The per-frame record buffer: its size at start, in ints, and the most
    // it may hold. A debugger that switched profiling on and stopped asking
    // would otherwise let it grow for as long as the game runs; past the
    // bound, the records of further frames are not kept until the next
    // status reply takes the buffer.
    static constexpr size_t kRecordStart = 0x8000;
    static constexpr size_t kRecordLimit = 0x8000 * 128;
    // Markers nest at most this deep; a marker begun deeper counts to the
    // node that encloses it. A script calling itself adds a node per level,
    // so deep recursion would otherwise add nodes (and time) without end.
    static constexpr size_t kMaxDepth = 64;
    // The tree holds at most this many nodes (the records give links in 16
    // bits, 0xFFFF meaning none); a marker that would need one more counts
    // to the node that encloses it.
    static constexpr size_t kMaxNodes = 0xFFFF;

    void SetNames(const ProfilerNames& names) { m_names = names; }
    // dumpFile: null or empty for none. dumpEvery: with a dump file, a dump
    // every that many profiled frames (0: only at the end).
    void Start(const char* dumpFile, int dumpEvery);
    void Enable(bool on);
    void Suspend(bool on);
    void FrameStart();
    void FrameEnd();
    void BeginStep();
    void EndStep();
    void Begin(int category, int id);
    void End();
    // A script called by running bytecode: the call is named by the frame
    // that runs it and its call's place in that frame, and EndCall closes
    // the marker only when the innermost open one is that call's, so a
    // return whose call began outside a profiled frame ends nothing.
    void BeginCall(int codeIndex, const void* frame, int32_t call);
    void EndCall(const void* frame, int32_t call);
    // The number of open markers, and the end of every marker opened since
    // the count was `depth` (a run of code that ends restores the depth it
    // began at, whatever its calls left open).
    size_t Depth() const { return m_stack.size(); }
    void EndTo(size_t depth);
    // The profiler block of the debugger's status reply, then Reset.
    void WriteDebugData(std::vector<uint8_t>& out);
    void Reset();
    void Dump();
    void Finish();
    void Free();

    bool running = false;          // started
    bool hasDumpFile = false;
    bool profilingFrame = false;   // the current frame is profiled
    int64_t ownTime = 0;           // the profiler's own time in the last profiled frame

    // Read by tests and the dump.
    int32_t FrameCount() const { return m_frameCount; }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    uint64_t TotalFrameTime() const { return m_totalFrame; }
    uint64_t TotalStepTime() const { return m_totalStep; }
    bool RecordsOn() const { return m_records; }

private:
    struct StackEntry {
        uint32_t marker;
        int32_t node;    // -1: past the depth or node bound, not counted
        int32_t parent;  // the current node before it began
        uint64_t start;
        const void* frame;  // a script call's frame and call, else null
        int32_t call;
    };
    void Push(uint32_t marker, const void* frame, int32_t call);
    int32_t FindOrAddChild(uint32_t marker);
    // The frame's record: frame time, step time, node count, then per node
    // (when more than the root) its marker, its time this frame and its links.
    void AppendRecord(uint64_t frameTime);
    std::string NameOf(uint32_t marker) const;

    ProfilerNames m_names;
    uint64_t m_overhead = 0;
    std::vector<StackEntry> m_stack;
    std::vector<Node> m_nodes;
    bool m_enabled = false, m_suspended = false, m_inFrame = false, m_records = false;
    std::string m_dumpFile;
    int32_t m_dumpEvery = 0;
    int32_t m_framesSinceDump = 0;
    int32_t m_frameCount = 0;
    uint64_t m_frameStart = 0;
    uint64_t m_totalFrame = 0, m_totalBetween = 0;
    uint64_t m_stepStart = 0, m_totalStep = 0, m_frameStep = 0;
    int32_t m_current = 0;
    std::vector<int32_t> m_recordBuffer;
};

extern CProfiler g_Profiler;

// Brackets the rest of a scope with a marker when the frame is profiled; a
// frame that is not profiled costs one flag test. The scope's end also ends
// whatever was opened inside it and left open, so the markers stay balanced.
class CProfileScope {
public:
    CProfileScope(int category, int id) : m_on(g_Profiler.profilingFrame)
    {
        if (m_on) {
            m_depth = g_Profiler.Depth();
            g_Profiler.Begin(category, id);
        }
    }
    ~CProfileScope()
    {
        if (m_on) g_Profiler.EndTo(m_depth);
    }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    bool m_on;
    size_t m_depth = 0;
};

// Section names of category 6 (27 of them).
const char* Profiler_SectionName(int32_t id);
