// Process services: paths, environment, exit, the crash handlers and a
// barrier run on every thread.
#pragma once
#include <string>

// Full path of the running executable (from /proc/self/exe).
std::string Host_ExecutablePath();
std::string Host_GetEnv(const char* name);
std::string Host_GetWorkingDirectory();
// Absolute, normalised form of a path (relative ones against the working directory).
std::string Host_GetFullPath(const std::string& path);
// The per-user data folder ($XDG_DATA_HOME or ~/.local/share), or the
// config folder ($XDG_CONFIG_HOME or ~/.config); no trailing slash. A
// relative or empty variable is ignored; empty when there is no absolute home.
std::string Host_UserDataFolder(bool config);
// The real user id of the process.
unsigned Host_UserId();
// Makes writes past the process's file-size limit fail instead of killing it.
void Host_IgnoreFileSizeSignal();
// Makes a write to a pipe or socket whose reader has gone (the display's
// connection once its server ended, an output piped to a program that quit)
// fail with EPIPE instead of killing the process.
void Host_IgnoreBrokenPipeSignal();
// Flushes the streams, runs the exit hook (when set) and ends the process.
[[noreturn]] void Host_Exit(int code);
// Called once by Host_Exit before the process ends (null: none).
void Host_SetExitHook(void (*hook)());
// A process that ends with a non-zero code says why on stderr: when nothing
// has been put there yet, the reason (empty: not known) is written with the
// code. Host_Exit does it; a main that returns its code calls it itself.
void Host_SetExitReason(std::string (*reason)());
void Host_SayWhyOnFailure(int code);
// Notes that a line of error went to stderr (the reason is then not repeated).
void Host_NoteErrorLine();
// Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an
// alternate stack; the callback runs once with the signal number, then the
// process exits with code 1.
void Host_InstallCrashHandlers(void (*onCrash)(int signal, void* address));

// A memory barrier that one thread runs on every thread of the process: a
// thread that only orders its own accesses against the compiler is then
// ordered against the caller's as by a full fence of its own. Lets a lock
// that one thread takes far more often than the others take it cost that
// thread no fence (the others pay the system call).
// Whether Host_ProcessBarrier works here (asked of the system once, and
// registered for the process then).
bool Host_ProcessBarrierReady();
// Runs a full memory barrier on every running thread of the process and on
// the caller before it returns. Only after Host_ProcessBarrierReady said yes.
void Host_ProcessBarrier();
