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
// The script's write: never more bytes than the text holds (null is empty).
int SteamCloud_WriteText(const char* name, const char* text, int32_t size);
// The account's and the app's switches and the quota, false or 0 without the
// storage interface.
bool SteamCloud_EnabledForApp();
bool SteamCloud_EnabledForAccount();
int32_t SteamCloud_QuotaTotal();
int32_t SteamCloud_QuotaFree();
// One named file: false or 0 without the interface or a name.
bool SteamCloud_Delete(const char* name);
bool SteamCloud_Exists(const char* name);
int32_t SteamCloud_Size(const char* name);
bool SteamCloud_Persisted(const char* name);
int SteamCloud_PublishWorkshopFile(const char* file, const char* preview, const char* title,
                                   const char* description);
