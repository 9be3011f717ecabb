/*
 * Saves input frames to a file as records of one fixed size, or reads them back. InputRecord_Open
 * picks the mode, and each later read or write call moves one record between the file and an
 * InputFrameState. Encoding and decoding walk the same fields in the same order, with numbers
 * stored low byte first, so the format does not depend on the machine's byte order. One shared
 * state holds the file, which serves a single mode at a time.
 */
#include "IO/Input_Record.h"

#include <cstdio>
#include <cstring>

#include "Host/Host_FileSystem.h"
#include "IO/Input_State.h"

namespace {

// The record or playback file and which of the two it is.
struct InputRecordState {
    bool recording = false;
    bool playing = false;
    FILE* file = nullptr;
    // Set by the first short read; later reads then return without touching the file or the frame.
    bool atEnd = false;
};

InputRecordState s_record;

// Appends values at a moving position without checking the size, so the buffer must hold a whole
// record.
class CRecordWriter {
public:
    explicit CRecordWriter(uint8_t* out) : m_out(out) {}
    void U8(uint8_t v) { m_out[m_at++] = v; }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void I32(int32_t v)
    {
        // Shifting the unsigned form gives the two's-complement bytes of a negative number: -2 is
        // stored as FE FF FF FF.
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) U8(uint8_t(u >> (8 * i)));
    }
    void Bytes(const uint8_t* p, size_t n)
    {
        std::memcpy(m_out + m_at, p, n);
        m_at += n;
    }

private:
    uint8_t* m_out;
    size_t m_at = 0;
};

// Mirrors CRecordWriter: each call must match the type and order of the one that wrote the value.
class CRecordReader {
public:
    explicit CRecordReader(const uint8_t* in) : m_in(in) {}
    uint8_t U8() { return m_in[m_at++]; }
    uint16_t U16()
    {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation. The bytes 34 12 give 0x1234.
        const uint16_t lo = U8();
        return uint16_t(lo | (U8() << 8));
    }
    int32_t I32()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(U8()) << (8 * i);
        return int32_t(u);
    }
    void Bytes(uint8_t* p, size_t n)
    {
        std::memcpy(p, m_in + m_at, n);
        m_at += n;
    }

private:
    const uint8_t* m_in;
    size_t m_at = 0;
};

} // namespace

// The order of these calls is the file format. A change here needs the same change in
// InputRecord_Decode, and recordings made before it no longer decode correctly.
void InputRecord_Encode(const InputFrameState& f, uint8_t* record)
{
    CRecordWriter w(record);
    w.U16(f.lastChar);
    for (int i = 0; i < IO_StringUnits; ++i) w.U16(f.string[i]);
    w.I32(f.lastKey);
    w.I32(f.currentKey);
    w.Bytes(f.keyHeld, IO_KeyCount);
    w.Bytes(f.keyReleased, IO_KeyCount);
    w.Bytes(f.keyPressed, IO_KeyCount);
    for (int d = 0; d < IO_DeviceCount; ++d) w.I32(f.lastButton[d]);
    for (int d = 0; d < IO_DeviceCount; ++d) w.I32(f.currentButton[d]);
    // The table is contiguous in memory, so one copy from its first element takes the rows of all
    // devices.
    w.Bytes(&f.mouseHeld[0][0], sizeof f.mouseHeld);
    w.Bytes(&f.mouseReleased[0][0], sizeof f.mouseReleased);
    w.Bytes(&f.mousePressed[0][0], sizeof f.mousePressed);
    w.Bytes(f.wheelUp, IO_DeviceCount);
    w.Bytes(f.wheelDown, IO_DeviceCount);
    w.I32(f.screenX);
    w.I32(f.screenY);
    w.I32(f.mouseX);
    w.I32(f.mouseY);
}

void InputRecord_Decode(const uint8_t* record, InputFrameState& f)
{
    CRecordReader r(record);
    f.lastChar = r.U16();
    for (int i = 0; i < IO_StringUnits; ++i) f.string[i] = r.U16();
    // The units come from a file and need not end in zero, so the last one is forced to be the
    // terminator.
    f.string[IO_StringUnits - 1] = 0;
    f.lastKey = r.I32();
    f.currentKey = r.I32();
    r.Bytes(f.keyHeld, IO_KeyCount);
    r.Bytes(f.keyReleased, IO_KeyCount);
    r.Bytes(f.keyPressed, IO_KeyCount);
    for (int d = 0; d < IO_DeviceCount; ++d) f.lastButton[d] = r.I32();
    for (int d = 0; d < IO_DeviceCount; ++d) f.currentButton[d] = r.I32();
    r.Bytes(&f.mouseHeld[0][0], sizeof f.mouseHeld);
    r.Bytes(&f.mouseReleased[0][0], sizeof f.mouseReleased);
    r.Bytes(&f.mousePressed[0][0], sizeof f.mousePressed);
    r.Bytes(f.wheelUp, IO_DeviceCount);
    r.Bytes(f.wheelDown, IO_DeviceCount);
    f.screenX = r.I32();
    f.screenY = r.I32();
    f.mouseX = r.I32();
    f.mouseY = r.I32();
}

void InputRecord_Open(bool record, const std::string& recordPath, bool playback, const std::string& playbackPath)
{
    // Closes a file left from an earlier call and resets the flags, atEnd among them.
    InputRecord_Close();
    s_record.playing = playback;
    // Playback wins when both are asked for, as there is only one file.
    s_record.recording = record && !playback;
    if (s_record.playing) s_record.file = Host_OpenFile(playbackPath, "rb");
    if (s_record.recording) s_record.file = Host_OpenFile(recordPath, "w+b");
    // Without buffering, a written record goes straight to the system instead of waiting in the
    // process.
    if (s_record.file) std::setvbuf(s_record.file, nullptr, _IONBF, 0);
}

void InputRecord_Close()
{
    if (s_record.file) std::fclose(s_record.file);
    s_record.file = nullptr;
    s_record.recording = s_record.playing = s_record.atEnd = false;
}

bool InputRecord_Playing()
{
    // Stays true at the end of the file and when the file could not be opened; only closing or
    // reopening changes it.
    return s_record.playing;
}

void InputRecord_ReadFrame(InputFrameState& frame)
{
    // In each of these cases the frame keeps what the caller had in it.
    if (!s_record.playing || !s_record.file || s_record.atEnd) return;
    uint8_t record[InputRecord_Bytes];
    if (std::fread(record, 1, sizeof record, s_record.file) != sizeof record) {
        // A cut last record is the end of the file, not half a frame.
        s_record.atEnd = true;
        return;
    }
    InputRecord_Decode(record, frame);
}

void InputRecord_WriteFrame(const InputFrameState& frame)
{
    if (!s_record.recording || !s_record.file) return;
    uint8_t record[InputRecord_Bytes];
    InputRecord_Encode(frame, record);
    std::fwrite(record, 1, sizeof record, s_record.file);
    std::fflush(s_record.file);
}
