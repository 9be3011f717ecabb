// The user's cloud files and the publishing of a workshop file.
#pragma once
#include <cstdint>
#include <string>

void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();

// Forgets, writes and syncs everywhere: 1 when the write succeeded, else 0.
int SteamCloud_WriteData(const char* name, const void* data, int32_t size);
int SteamCloud_WriteFile(const char* cloudName, const char* localName);
// The content up to its first zero byte; empty when missing or unreadable.
std::string SteamCloud_Read(const char* name);
int SteamCloud_Share(const char* name);
int SteamCloud_PublishWorkshopFile(const char* file, const char* preview, const char* title,
                                   const char* description);
