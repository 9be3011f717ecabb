// The stand-in store library the Steam tests load in place of the vendor's:
// it exports the flat entry points the runner looks up and answers from the
// state a test sets here (until StandIn_Reset it refuses to start). Calls
// are logged; call results are queued when the runner asks and delivered by
// the next pump, in queue order.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Steam/Steam_Api.h"

struct StandInDelivery {
    int32_t callbackId = 0;
    SteamApiCall call = 0;       // 0: a callback to every receiver of the id
    SteamApiCall deliverAs = 0;  // non-zero: the receiver of call hears this handle
    bool ioFailure = false;
    std::vector<uint8_t> bytes;
};

struct StandInState {
    bool initSafe = true;
    std::set<std::string> missingInterfaces;  // version texts answered null
    std::vector<std::string> calls;

    SteamAppId appId = 480;
    SteamId user = 0x0110000100000042ull;
    bool loggedOn = true;
    bool nullTexts = false;  // every text-returning operation answers null
    std::string persona = "Player One";
    std::map<SteamId, std::string> personas;
    bool personaFetching = false;
    uint8_t overlayEnabled = 1;
    std::string language = "english", languages = "english,german";

    int32_t statsResult = 1;  // the answer to the stats request
    std::map<std::string, int32_t> statInts;
    std::map<std::string, float> statFloats;
    std::map<std::string, bool> achievements;
    uint8_t setAnswer = 1;    // forced answer of setters when not 1
    uint8_t storeAnswer = 1;

    std::map<std::string, SteamLeaderboard> boards;
    std::vector<LeaderboardEntry_t> entries;
    std::vector<std::vector<int32_t>> entryDetails;
    int32_t reportedEntryCount = -1;  // overrides the count in the answer

    std::map<std::string, std::string> files;
    int32_t shareResult = 1;

    std::vector<SteamPublishedFileId> subscribed;
    uint32_t reportedSubscribed = 0xFFFFFFFFu;  // overrides the count
    uint32_t writtenSubscribed = 0xFFFFFFFFu;   // overrides the ids written back
    std::map<SteamPublishedFileId, std::string> installed;  // folder
    std::map<SteamPublishedFileId, uint32_t> itemState;
    int32_t updateStatus = 3;
    std::vector<SteamUGCDetails_t> queryResults;
    uint32_t reportedResults = 0xFFFFFFFFu;
    std::vector<SteamUgcQueryHandle> released;

    SteamScreenshotHandle screenshotHandle = 7;

    SteamApiCall nextCall = 100;
    std::vector<StandInDelivery> pending;
    std::vector<std::pair<CCallbackBase*, int32_t>> receivers;
    std::map<SteamApiCall, CCallbackBase*> callResults;
};

extern "C" StandInState* StandIn_State();
extern "C" void StandIn_Reset();

template <class P>
void StandIn_Queue(StandInState* s, const P& data, SteamApiCall call = 0, bool ioFailure = false)
{
    StandInDelivery d;
    d.callbackId = P::k_iCallback;
    d.call = call;
    d.ioFailure = ioFailure;
    d.bytes.resize(sizeof(P));
    __builtin_memcpy(d.bytes.data(), &data, sizeof(P));
    s->pending.push_back(d);
}
