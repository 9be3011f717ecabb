/*
 * Gets speech by running espeak-ng as a child process that writes a WAVE file into a temporary
 * folder. Voice_Speak reads that file into memory, removes the folder, and only then looks at the
 * outcome, so its failure returns after the run leave through the same cleanup. Voice_ReadWave
 * works on bytes alone and can be used without the synthesiser.
 */
#include "pack/Voice.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pack/Sound.h"

// POSIX leaves this declaration to the program; Run passes it on so the child gets the packer's
// environment.
extern char** environ;

namespace pack {

namespace {

// Little-endian whatever the host. The bytes go through uint8_t because a signed char would smear
// its sign over the higher bits. The caller makes sure that at + 4 is within the string.
uint32_t U32At(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t U16At(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Runs the program with its arguments (no shell) and waits; true when it
// ended with status 0.
bool Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // These pointers borrow from the caller's strings, which must outlive the spawn call.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool Voice_ReadWave(const std::string& b, std::vector<float>& samples, std::string& error)
{
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return error = "not a WAVE file", false;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = U32At(b, at + 4), body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return error = "a WAVE format chunk cut short", false;
            const uint16_t kind = U16At(b, body), channels = U16At(b, body + 2), bits = U16At(b, body + 14);
            const uint32_t rate = U32At(b, body + 4);
            if (kind != 1 || channels != 1 || bits != 16 || rate != uint32_t(kSoundRate))
                return error = "a WAVE file that is not 16-bit mono PCM at " + std::to_string(kSoundRate) + " Hz", false;
            format = true;
        } else if (id == "data") {
            if (!format) return error = "WAVE data before its format", false;
            // A streamed file gives no true length: the data runs to the end.
            const size_t end = size > b.size() - body ? b.size() : body + size;
            samples.clear();
            samples.reserve((end - body) / 2);
            // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1; an odd last byte is
            // dropped.
            for (size_t i = body; i + 2 <= end; i += 2) samples.push_back(float(int16_t(U16At(b, i))) / 32768.0f);
            return true;
        }
        if (size > b.size() - body) break;
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 6.
        at = body + size + (size & 1);
    }
    return error = "a WAVE file without data", false;
}

bool Voice_Speak(const std::string& text, int rate, std::vector<float>& samples, std::string& error)
{
    namespace fs = std::filesystem;
    // A folder of the packer's own for the synthesiser's file.
    std::string pattern = (fs::temp_directory_path() / "brantle_pack_voice_XXXXXX").string();
    // mkdtemp writes the real name over the X's, so the paths are built from pattern afterwards.
    if (!mkdtemp(pattern.data())) return error = "no temporary folder for speech", false;
    const fs::path folder(pattern), wave = folder / "line.wav";
    // The "--" ends the options, so a text that starts with a dash is still spoken.
    const bool ran = Run({"espeak-ng", "-v", "en", "-s", std::to_string(rate), "-w", wave.string(), "--", text});
    std::string bytes;
    if (ran) {
        std::ifstream in(wave, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    std::error_code ec;
    // The error code form keeps a failed removal from throwing; the result is ignored.
    fs::remove_all(folder, ec);
    if (!ran) return error = "espeak-ng could not be run (scripts/setup installs it)", false;
    if (!Voice_ReadWave(bytes, samples, error)) return error = "espeak-ng: " + error, false;
    // A data chunk of length zero parses without error, so it is caught here.
    if (samples.empty()) return error = "espeak-ng gave no sound", false;
    return true;
}

} // namespace pack
