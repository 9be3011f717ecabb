// One-room games whose single instance runs builtin calls in its events, and
// the input record files that drive them: the deterministic harness for
// keyboard, button, wheel and text input.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/BuiltinCalls.h"
#include "IO/Input_Record.h"
#include "IO/Input_State.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

struct CEventGame {
    struct Handler {
        uint32_t type, subtype;
        CBuiltinCalls calls;
    };
    // A deque, so the calls that On hands out stay valid as more are added.
    std::deque<Handler> handlers;
    // Room creation code. A headless run ends after it, so a game that is
    // to run frames leaves it empty.
    CBuiltinCalls creation;
    // The room's size, views and colour; its name, format and creation code
    // are set by Game. Without instances of its own it holds one thing at
    // (0, 0).
    archive::RoomDesc room{};
    // Script 0, "scr_0", when it has calls.
    CBuiltinCalls script;
    // The sprite of the object; more chunks (sprites, for example), written
    // before the string pool is built.
    int32_t sprite = -1;
    std::function<void(archive::CArchiveWriter&)> more;

    CBuiltinCalls& On(uint32_t type, uint32_t subtype)
    {
        handlers.push_back({type, subtype, {}});
        return handlers.back().calls;
    }

    archive::CArchiveWriter Game(archive::HeaderDesc h) const
    {
        h.roomOrder = {0};
        archive::CArchiveWriter w = archive::MinimalArchive(h);
        if (more) more(w);
        std::vector<CCallCode> code{{"brl_RoomCC_first_Create", &creation}};
        for (const Handler& e : handlers)
            code.push_back({"brl_Object_thing_" + std::to_string(e.type) + "_" + std::to_string(e.subtype), &e.calls});
        const bool hasScript = !script.a.words.empty();
        if (hasScript) code.push_back({"brl_Script_scr_0", &script});
        const std::vector<archive::Label> starts = WriteCallCode(w, code);
        if (hasScript) {
            w.Chunk("SCPT").Data().clear();
            archive::WriteScripts(w, {archive::ScriptDesc{"scr_0", uint32_t(code.size() - 1)}});
        }
        archive::ObjectDesc thing{.name = "thing", .sprite = sprite};
        for (size_t k = 0; k < handlers.size(); ++k) {
            thing.events.push_back({handlers[k].type, handlers[k].subtype, int32_t(k + 1)});
            // Gesture handlers (type 13) need the longer list of the newer format.
            thing.eventTypes = std::max(thing.eventTypes, handlers[k].type + 1);
        }
        w.Chunk("OBJT").Data().clear();
        archive::WriteObjects(w, {thing});
        archive::RoomDesc first = room;
        first.name = "first";
        first.creationCode = creation.a.words.empty() ? -1 : 0;
        first.format = int16_t(h.majorVersion >= 2 ? 2 : 1);
        // The header's last instance id is 100000: ids made while the game
        // runs start above the room's own.
        if (!first.instances)
            first.instances = std::vector<archive::RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100000}};
        archive::WriteRooms(w, {first});
        PatchCallTexts(w, code, starts);
        return w;
    }
};

// Frames of input written as records: each frame starts from the held state
// of the one before, as the runner's own frames do.
class CPlaybackFile {
public:
    CPlaybackFile() { std::memset(&m_frame, 0, sizeof m_frame); }
    // Starts the next frame: pressed, released and wheel bytes cleared.
    CPlaybackFile& Frame()
    {
        if (m_started) Push();
        m_started = true;
        std::memset(m_frame.keyPressed, 0, sizeof m_frame.keyPressed);
        std::memset(m_frame.keyReleased, 0, sizeof m_frame.keyReleased);
        std::memset(m_frame.mousePressed, 0, sizeof m_frame.mousePressed);
        std::memset(m_frame.mouseReleased, 0, sizeof m_frame.mouseReleased);
        std::memset(m_frame.wheelUp, 0, sizeof m_frame.wheelUp);
        std::memset(m_frame.wheelDown, 0, sizeof m_frame.wheelDown);
        return *this;
    }
    CPlaybackFile& KeyDown(int key)
    {
        if (!m_frame.keyHeld[key]) m_frame.keyPressed[key] = 1;
        m_frame.keyHeld[key] = 1;
        m_frame.lastKey = m_frame.currentKey = key;
        return *this;
    }
    CPlaybackFile& KeyUp(int key)
    {
        m_frame.keyHeld[key] = 0;
        m_frame.keyReleased[key] = 1;
        if (m_frame.currentKey == key) m_frame.currentKey = 0;
        return *this;
    }
    CPlaybackFile& ButtonDown(int b)
    {
        m_frame.mouseHeld[0][b - 1] = m_frame.mousePressed[0][b - 1] = 1;
        m_frame.currentButton[0] = m_frame.lastButton[0] = b;
        return *this;
    }
    CPlaybackFile& ButtonUp(int b)
    {
        m_frame.mouseHeld[0][b - 1] = 0;
        m_frame.mouseReleased[0][b - 1] = 1;
        m_frame.currentButton[0] = 0;
        return *this;
    }
    // The pointer (device 0) at a window position, held in later frames.
    CPlaybackFile& MoveTo(int x, int y)
    {
        m_frame.mouseX = m_frame.deviceX[0] = x;
        m_frame.mouseY = m_frame.deviceY[0] = y;
        return *this;
    }
    CPlaybackFile& WheelUp()
    {
        m_frame.wheelUp[0] = 1;
        return *this;
    }
    CPlaybackFile& Type(const std::string& ascii)
    {
        int n = 0;
        while (m_frame.string[n]) ++n;
        for (char c : ascii) m_frame.string[n++] = uint16_t(uint8_t(c));
        m_frame.lastChar = uint16_t(uint8_t(ascii.back()));
        return *this;
    }
    // The records so far, the open frame included.
    std::string Bytes()
    {
        std::string out = m_bytes;
        uint8_t record[InputRecord_Bytes];
        InputRecord_Encode(m_frame, record);
        if (m_started) out.append(reinterpret_cast<const char*>(record), sizeof record);
        return out;
    }
    bool Write(const std::string& path)
    {
        std::ofstream f(path, std::ios::binary);
        const std::string bytes = Bytes();
        f.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(f);
    }

private:
    void Push()
    {
        uint8_t record[InputRecord_Bytes];
        InputRecord_Encode(m_frame, record);
        m_bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    InputFrameState m_frame;
    std::string m_bytes;
    bool m_started = false;
};
