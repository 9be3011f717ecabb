// The script's questions to the overlay, the user and the app, and its
// screenshots: each answers as without Steam's interface when it is missing.
#pragma once
#include <cstdint>
#include <string>

// One of the six overlay dialogs by number: false out of range.
bool SteamUser_ActivateOverlay(int32_t dialog);
bool SteamUser_OverlayEnabled();
bool SteamUser_OverlayToWebPage(const char* url);
bool SteamUser_OverlayToUser(const char* dialog, int64_t user);
bool SteamUser_OverlayToStore(uint32_t app);
// The user's name, "Unknown" without the friends interface.
std::string SteamUser_PersonaName();
// Asks for another user's name: the request's id; the name arrives as an
// event now when it is known.
int32_t SteamUser_RequestPersonaName(int64_t user);
uint32_t SteamUser_AccountId();
std::string SteamUser_GameLanguage();
std::string SteamUser_AvailableLanguages();
// A screenshot's local file: its path, or empty (reported) when not found.
std::string SteamUser_FindScreenshot(const char* name);
// Adds the file to the screenshot library: its handle, -1 without the
// screenshot interface.
double SteamUser_AddScreenshot(const std::string& path, int32_t width, int32_t height);
