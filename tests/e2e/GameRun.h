// Runs the runner executable headless on a game written with the archive
// writer, in a temporary folder with its own save area, and hands back the
// exit code and the logs. A game without code never ends by itself: the
// run is then stopped after the given seconds (exit code 124), or once its
// log shows what the test waits for (RunUntilLogged).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "e2e/BrantleExe.h"
#include "e2e/StopWhenLogged.h"
#include "e2e/VirtualDisplay.h"

class CGameRun {
public:
    struct Result {
        int exitCode = -1;
        std::string output;       // "-output" log
        std::string debugOutput;  // "-debugoutput" log
        std::string stdoutText, stderrText;
        std::filesystem::path saveArea;  // XDG_DATA_HOME of the run
    };

    // A fresh folder named after the running test.
    explicit CGameRun(const std::string& prefix = "brantle_game_")
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(::testing::TempDir()) /
                (prefix + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "xdg");
    }
    ~CGameRun() { std::filesystem::remove_all(m_dir); }
    CGameRun(const CGameRun&) = delete;
    CGameRun& operator=(const CGameRun&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }

    // Writes the archive as "game.win" and runs it with the extra arguments.
    Result Run(const archive::CArchiveWriter& game, int seconds, const std::string& extraArgs = "")
    {
        return Launch(game, seconds, "", "-headless " + extraArgs);
    }
    // The same for a game given as its bytes (an archive damaged after it
    // was built).
    Result RunBytes(const std::vector<uint8_t>& bytes, int seconds, const std::string& extraArgs = "")
    {
        std::ofstream(m_dir / "game.win", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return LaunchWritten(seconds, "", "-headless " + extraArgs);
    }
    // A headless run of a game that never ends by itself, stopped (exit code
    // 124) a second after its "-output" log first holds the text, or at the
    // limit if it never does.
    Result RunUntilLogged(const archive::CArchiveWriter& game, int seconds, const std::string& text,
                          const std::string& extraArgs = "")
    {
        return Launch(game, seconds, "", "-headless " + extraArgs, false, text);
    }
    // The same in a window on a virtual display of its own (the game must
    // end itself); Xvfb must be there. Runtime errors are logged, never
    // shown in a dialog that nobody would answer ("-noerrors").
    Result RunWindowed(const archive::CArchiveWriter& game, int seconds, const std::string& extraArgs = "")
    {
        // libdbus, which SDL's video brings up, keeps a buffer that the leak
        // checker of a sanitised runner reports; it is not ours to free.
        const std::filesystem::path suppressions = m_dir / "lsan.txt";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        return Launch(game, seconds, "env LSAN_OPTIONS='suppressions=" + suppressions.string() + "' ",
                      "-noerrors " + extraArgs, true);
    }

private:
    Result Launch(const archive::CArchiveWriter& game, int seconds, const std::string& launcher,
                  const std::string& args, bool windowed = false, const std::string& stopWhenLogged = "")
    {
        if (!game.WriteFile((m_dir / "game.win").string())) return Result{};
        return LaunchWritten(seconds, launcher, args, windowed, stopWhenLogged);
    }
    // Runs the "game.win" already in the folder.
    Result LaunchWritten(int seconds, const std::string& launcher, const std::string& args, bool windowed = false,
                         const std::string& stopWhenLogged = "")
    {
        Result r;
        const std::string run = launcher + (windowed ? BrantleWindowedPrefix() : "") + "'" + BrantleExe() +
                                "' -game game.win -output out.txt -debugoutput dbg.txt " + args + " >stdout.txt 2>stderr.txt";
        const std::string cmd = "cd '" + m_dir.string() + "' && XDG_DATA_HOME='" + (m_dir / "xdg").string() +
                                "' timeout -k 5 " + std::to_string(BrantleSeconds(seconds)) + " " +
                                (windowed ? OnVirtualDisplay("640x480x24", run) : run);
        if (stopWhenLogged.empty() || windowed) {
            const int status = std::system(cmd.c_str());
            r.exitCode = status == -1 ? -1 : (status >> 8) & 0xFF;
        } else {
            const std::string execCmd = "cd '" + m_dir.string() + "' && exec env XDG_DATA_HOME='" +
                                        (m_dir / "xdg").string() + "' timeout -k 5 " +
                                        std::to_string(BrantleSeconds(seconds)) + " " + run;
            r.exitCode = RunStoppedWhenLogged(execCmd, {m_dir / "out.txt", stopWhenLogged});
        }
        r.output = Read("out.txt");
        r.debugOutput = Read("dbg.txt");
        r.stdoutText = Read("stdout.txt");
        r.stderrText = Read("stderr.txt");
        r.saveArea = m_dir / "xdg";
        return r;
    }

public:
    std::string Read(const std::string& name) const
    {
        std::ifstream f(m_dir / name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

private:
    std::filesystem::path m_dir;
};

// What the game printed in its main loop: the "-output" log after the line
// that closes the last "Entering main loop." banner (a log written by runs
// one after another holds one banner per run), up to the frame-rate summary
// the runner prints at shutdown. Empty when the loop was never entered.
inline std::string MainLoopOutput(const std::string& output)
{
    const size_t loop = output.rfind("Entering main loop.\n");
    if (loop == std::string::npos) return "";
    const size_t start = output.find('\n', loop + 20);
    if (start == std::string::npos) return "";
    std::string text = output.substr(start + 1);
    const size_t summary = text.find(std::string(63, '-') + "\nminFPS, maxFPS, avgFPS\n");
    if (summary != std::string::npos) text.erase(summary);
    return text;
}

// The numbers a run printed, one a line (other lines skipped).
inline std::vector<double> PrintedNumbers(const std::string& output)
{
    std::istringstream lines(output);
    std::vector<double> v;
    for (std::string line; std::getline(lines, line);) {
        char* end = nullptr;
        const double d = std::strtod(line.c_str(), &end);
        if (!line.empty() && end && *end == '\0') v.push_back(d);
    }
    return v;
}
