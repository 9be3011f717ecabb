// Steam against the stand-in library: the not-available table, start-up,
// the pump delivering answers to their handlers, stats and achievements,
// leaderboards, cloud files, workshop items, the overlay and screenshots,
// and answers that break the library's own rules.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Buffer/Buffer_Table.h"
#include "IO/LoadSave.h"
#include "IO/PathList.h"
#include "IO/Runner_Directories.h"
#include "Steam/SteamFixture.h"

namespace Steam_test {

using vt::Str;

namespace {

enum class Answer { MinusOne, Zero, Empty, Int64MinusOne, Kept };

} // namespace

TEST_F(CSteamTest, WithoutAnAppIdEveryBuiltinAnswersItsFixedResultAndNothingIsCalled)
{
    // App id 0 still registers the family, so the builtins can be looked up and called by name
    // below.
    Start(0);
    EXPECT_EQ(TakeConsole(), "");
    // These lists hold the exceptions: a steam_ builtin found in none of them is expected to
    // answer a real -1. A new builtin with another fixed answer has to be added to one of them.
    const std::vector<std::string> zero = {"steam_initialised", "steam_activate_overlay_browser",
                                           "steam_activate_overlay_user", "steam_activate_overlay_store",
                                           "steam_get_user_persona_name"};
    const std::vector<std::string> empty = {"steam_get_persona_name", "steam_file_read",
                                            "steam_current_game_language", "steam_available_languages"};
    const std::vector<std::string> int64s = {"steam_get_user_steam_id", "steam_ugc_create_query_user",
                                             "steam_ugc_create_query_user_ex", "steam_ugc_create_query_all",
                                             "steam_ugc_create_query_all_ex"};
    const std::vector<std::string> kept = {"steam_reset_all_stats", "steam_reset_all_stats_achievements",
                                           "steam_ugc_start_item_update"};
    int checked = 0;
    for (int32_t id = 0; id < Builtin_GetCount(); ++id) {
        const BuiltinEntry* row = Builtin_GetEntry(id);
        const std::string name = row->name;
        // With position 0, rfind can match at the start of the name and nowhere else, so this
        // skips every builtin outside the steam_ family.
        if (name.rfind("steam_", 0) != 0) continue;
        ++checked;
        auto in = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), name) != v.end(); };
        const Answer want = in(zero)    ? Answer::Zero
                            : in(empty) ? Answer::Empty
                            : in(int64s) ? Answer::Int64MinusOne
                            : in(kept)   ? Answer::Kept
                                         : Answer::MinusOne;
        std::vector<RValue> args;
        // The first argument is a text and the others are 1. A negative argumentCount is raised to
        // 0, which gives an empty argument list.
        for (int i = 0; i < std::max(row->argumentCount, 0); ++i) args.push_back(i == 0 ? S("x") : R(1));
        RValue& r = Call(name.c_str(), args);
        switch (want) {
        // The kind is checked along with the value, because a real -1 and a 64-bit -1 are
        // different answers in this table.
        case Answer::MinusOne: EXPECT_TRUE(r.kind == VALUE_REAL && r.val == -1) << name; break;
        case Answer::Zero: EXPECT_TRUE(r.kind == VALUE_REAL && r.val == 0) << name; break;
        case Answer::Empty:
            EXPECT_EQ(r.kind, uint32_t(VALUE_STRING)) << name;
            // A string value without text counts as empty too; EXPECT_STREQ would treat a null
            // pointer and "" as different.
            EXPECT_STREQ(RValue_GetText(&r) ? RValue_GetText(&r) : "", "") << name;
            break;
        case Answer::Int64MinusOne: EXPECT_TRUE(r.kind == VALUE_INT64 && r.v64 == -1) << name; break;
        case Answer::Kept: EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED)) << name; break;
        }
    }
    // Without this count the loop would pass even if no steam_ builtin were registered. Adding or
    // removing one changes the number.
    EXPECT_EQ(checked, 82);
    EXPECT_TRUE(State()->calls.empty());
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(CSteamTest, StartUpAnnouncesEachStepFetchesTheInterfacesAndRegistersTheReceivers)
{
    Start();
    const std::string c = TakeConsole();
    const char* steps[] = {"Steam_Init\n",
                           "Steam - SteamAPI_InitSafe\n",
                           "Steam - SteamClient()->SetWarningMessageHook()\n",
                           "stand-in warning hook installed\n",
                           "Steam - Steam_UserStats_Init()\n",
                           "Steam - Steam_RemoteStorage_Init()\n",
                           "Steam - Steam_Screenshots_Init()\n",
                           "Steam - Steam_Friends_Init()\n",
                           "Steam - Steam_UGC_Init()\n",
                           "Logged in steam user id 66\n",
                           "Found 0 subscribed items\n",
                           "g_bSteamInitialised being set to trueSteam_Init\n",
                           "LoadSteamLib and _steamInit both ok\n"};
    // Each search starts where the previous step was found, so the steps must appear in this order
    // while other text may stand between them.
    size_t at = 0;
    for (const char* s : steps) {
        const size_t found = c.find(s, at);
        ASSERT_NE(found, std::string::npos) << s << " in\n" << c;
        at = found;
    }
    EXPECT_EQ(Num("steam_initialised", {}), 1);
    // Stats (3), overlay, screenshot and workshop notices (3).
    EXPECT_EQ(State()->receivers.size(), 8u);
    // A second start is refused with a notice and repeats none of the steps above.
    Steam_Init();
    EXPECT_EQ(TakeConsole(), "Steam already initialised\n");
    Steam_Shutdown();
    EXPECT_EQ(TakeConsole(), "Steam_Shutdown\n");
    EXPECT_TRUE(State()->receivers.empty());
    // As the last recorded call, SteamAPI_Shutdown shows that the library is not used again after
    // it.
    EXPECT_EQ(State()->calls.back(), "SteamAPI_Shutdown");
    // Shutting down twice is silent, which lets the fixture's TearDown call Steam_Shutdown even
    // after a test has done so itself.
    Steam_Shutdown();
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(CSteamTest, AFailedSafeInitLeavesSteamOffForTheRun)
{
    // This has to be set before Start, which runs the whole start-up.
    State()->initSafe = false;
    Start();
    EXPECT_TRUE(ConsoleHas("SteamAPI_InitSafe() failed\nSteam_Init\nSteamInit failed: Steam must be running to play "
                           "this game (SteamAPI_InitSafe() failed)\n"))
        << TakeConsole();
    EXPECT_EQ(Num("steam_initialised", {}), 0);
    // The TakeConsole in the failure message above is evaluated when the check fails, so on
    // success the text is still there and has to be cleared here.
    TakeConsole();
    // A failed start counts as the run's one attempt: Steam stays off, yet a new Steam_Init gets
    // the same notice as after a success. The fixture calls Steam_ResetFailure so that the next
    // test can start again.
    Steam_Init();
    EXPECT_EQ(TakeConsole(), "Steam already initialised\n");
}

TEST_F(CSteamTest, AchievementsWaitForTheStatsAndTheNextPumpStoresThemOnce)
{
    // Start is used in place of StartReady because the first checks need the stats to be still
    // undelivered.
    Start();
    TakeConsole();
    State()->achievements = {{"ACH_WIN", false}};
    EXPECT_EQ(Num("steam_stats_ready", {}), 0);
    EXPECT_EQ(Num("steam_set_achievement", {S("ACH_WIN")}), 0);
    Steam_Update();  // delivers nothing: the stats request is still open
    EXPECT_FALSE(ConsoleHas("StoreStats called"));

    // Another game's answer is not ours; a failed one leaves the stats unready.
    StandIn_Queue(State(), UserStatsReceived_t{481, 1, 0});
    Steam_Update();
    EXPECT_EQ(Num("steam_stats_ready", {}), 0);
    StandIn_Queue(State(), UserStatsReceived_t{480, 1, 0});
    Steam_Update();
    // The exact text also shows that the answer for app 481 and the early setter printed nothing.
    EXPECT_EQ(TakeConsole(), "Received stats and achievements from Steam\n");
    EXPECT_EQ(Num("steam_stats_ready", {}), 1);

    EXPECT_EQ(Num("steam_get_achievement", {S("ACH_WIN")}), 0);
    EXPECT_EQ(Num("steam_set_achievement", {S("ACH_WIN")}), 1);
    // The new value can be read back at once, before any pump has stored it.
    EXPECT_EQ(Num("steam_get_achievement", {S("ACH_WIN")}), 1);
    EXPECT_EQ(Num("steam_get_achievement", {S("NO_SUCH")}), 0);
    EXPECT_EQ(Num("steam_set_stat_int", {S("kills"), R(12)}), 1);
    EXPECT_EQ(Num("steam_get_stat_int", {S("kills")}), 12);
    EXPECT_EQ(Num("steam_set_stat_float", {S("dist"), R(2.5)}), 1);
    EXPECT_EQ(Num("steam_get_stat_float", {S("dist")}), 2.5);
    EXPECT_EQ(Num("steam_get_stat_avg_rate", {S("dist")}), 2.5);
    // Three setters have succeeded by now. The first pump stores them together and the second
    // finds nothing left to store, hence a single line.
    Steam_Update();
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "StoreStats called\n");

    // A refused store is tried again in every frame until it goes through.
    State()->storeAnswer = 0;
    // One change, four pumps: the first two are refused, the third is accepted and the fourth has
    // nothing to do, which makes three lines.
    EXPECT_EQ(Num("steam_clear_achievement", {S("ACH_WIN")}), 1);
    Steam_Update();
    Steam_Update();
    State()->storeAnswer = 1;
    Steam_Update();
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "StoreStats called\nStoreStats called\nStoreStats called\n");

    // One pump delivers all three notices in the order queued. Results 8 and 2 lead to different
    // messages, so a validation failure can be told from other errors.
    StandIn_Queue(State(), UserStatsStored_t{480, 8});
    StandIn_Queue(State(), UserStatsStored_t{480, 2});
    StandIn_Queue(State(), UserAchievementStored_t{480, {}});
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "StoreStats - some failed to validate\nError storing stats\nachievement store SUCCESS\n");

    // A setter answer other than exactly 1 is a failure and marks nothing.
    State()->setAnswer = 2;
    EXPECT_EQ(Num("steam_set_stat_int", {S("kills"), R(1)}), 0);
    // Had the refused setter marked the stats as changed, this pump would print "StoreStats
    // called".
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(CSteamTest, UploadsWaitForTheFindAndAreSentNewestFirstWithTheirIds)
{
    StartReady();
    State()->boards = {{"Highscores", 9001}};
    // The answers are post ids, counted from 0, and not success flags. The same ids come back as
    // post_id in the events.
    EXPECT_EQ(Num("steam_upload_score", {S("Highscores"), R(100)}), 0);
    EXPECT_EQ(Num("steam_upload_score_ext", {S("Highscores"), R(200), R(1)}), 1);
    EXPECT_EQ(State()->calls.back(), "FindLeaderboard(Highscores)");
    Steam_Update();  // the find answers; the queued uploads go out
    EXPECT_TRUE(ConsoleHas("found leaderboard: Highscores\nSending queued LB post: Highscores, 200 \nSending queued "
                           "LB post: Highscores, 100 \n"))
        << m_console.text_;
    const size_t n = State()->calls.size();
    // Score 200 was queued last and goes out first. The number after the board's handle is 2 for
    // the _ext upload, whose last argument was 1, and 1 for the plain upload.
    EXPECT_EQ(State()->calls[n - 2], "UploadLeaderboardScore(9001,2,200,0)");
    EXPECT_EQ(State()->calls[n - 1], "UploadLeaderboardScore(9001,1,100,0)");
    Steam_Update();  // the upload answers
    const std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Field(events[0], "event_type"), "leaderboard_upload");
    EXPECT_EQ(Field(events[0], "post_id"), "1");
    EXPECT_EQ(Field(events[0], "score"), "200");
    EXPECT_EQ(Field(events[0], "lb_name"), "Highscores");
    EXPECT_EQ(Field(events[0], "success"), "1");
    EXPECT_EQ(Field(events[0], "updated"), "1");
    // The events follow the order of sending, so id 1 comes before id 0.
    EXPECT_EQ(Field(events[1], "post_id"), "0");

    // Known now: the next upload goes out at once.
    EXPECT_EQ(Num("steam_upload_score", {S("Highscores"), R(5)}), 2);
    EXPECT_EQ(State()->calls.back(), "UploadLeaderboardScore(9001,1,5,0)");
    // Shutting down with that answer outstanding cancels its call.
    EXPECT_EQ(State()->callResults.size(), 1u);
    Steam_Shutdown();
    EXPECT_TRUE(State()->callResults.empty());
}

TEST_F(CSteamTest, BufferDetailsAreCutTo256BytesAndAMissingBufferUploadsWithoutThem)
{
    StartReady();
    State()->boards = {{"lb", 9001}};
    // The buffer has room for 512 bytes but 300 are written, and the console message counts the
    // 300.
    const double buffer = Num("buffer_create", {R(512), R(0), R(1)});
    for (int i = 0; i < 300; ++i) Call("buffer_write", {R(buffer), R(1), R(i & 0xFF)});
    Num("steam_upload_score_buffer", {S("lb"), R(7), R(buffer)});
    EXPECT_TRUE(ConsoleHas("steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 "
                           "bytes\n"));
    Steam_Update();
    const std::string& sent = State()->calls.back();
    // The details go out as 32-bit integers: 256 bytes make 64 of them. The first holds the bytes
    // 0, 1, 2, 3 with the lowest first, 0x03020100, which is 50462976.
    EXPECT_EQ(sent.rfind("UploadLeaderboardScore(9001,1,7,64,50462976,", 0), 0u) << sent;
    Num("steam_upload_score_buffer", {S("lb"), R(8), R(99)});
    EXPECT_TRUE(ConsoleHas("buffer index 99 does not exist - no data will be uploaded\n"));
    // The score is still uploaded, with a detail count of 0, and without a pump because the board
    // is already known.
    EXPECT_EQ(State()->calls.back(), "UploadLeaderboardScore(9001,1,8,0)");
}

TEST_F(CSteamTest, DownloadedEntriesArriveAsJsonTextOfAtMost100Entries)
{
    StartReady();
    State()->boards = {{"lb", 9001}};
    // Entry i has user 1000 + i, rank i + 1 and score 500 - i. The first entry alone has a detail,
    // so it alone gets a "data" field in the text.
    for (int i = 0; i < 150; ++i)
        State()->entries.push_back(LeaderboardEntry_t{uint64_t(1000 + i), i + 1, 500 - i, i == 0 ? 1 : 0, 0});
    State()->entryDetails = {{0x64636261}};
    // The quotes and the backslash have to be escaped, or the entries text would not be valid
    // JSON.
    State()->personas[1000] = "Ann \"the\" \\Ace";
    const double id = Num("steam_download_scores", {S("lb"), R(1), R(150)});
    Steam_Update();  // the find, then the download request
    // The queued request keeps the full range of 1 to 150; the limit of 100 shows in the entries
    // that come back.
    EXPECT_TRUE(ConsoleHas("Sending queued LB get: lb, " + std::to_string(int(id)) + ", 0, 1, 150 \n"));
    Steam_Update();  // the entries
    EXPECT_TRUE(ConsoleHas("got scores for lb:lb 100 entries\n"));
    const std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Field(events[0], "event_type"), "leaderboard_download");
    EXPECT_EQ(Field(events[0], "id"), std::to_string(int(id)));
    EXPECT_EQ(Field(events[0], "status"), "0");
    EXPECT_EQ(Field(events[0], "num_entries"), "100");
    const std::string text = Field(events[0], "entries");
    EXPECT_EQ(text.rfind("{\n\"entries\": [\n{ \"name\":\"Ann \\\"the\\\" \\\\Ace\" , \"score\":500 , \"rank\":1, "
                         "\"data\":\"YWJjZA==\" },\n{ \"name\":\"\" , \"score\":499 , \"rank\":2 },\n",
                         0),
              0u)
        << text.substr(0, 200);
    // One brace opens the whole text and one opens each of the 100 entries; no name in this test
    // contains a brace.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 101);
    // The last entry is followed by the closing bracket without a comma.
    EXPECT_EQ(text.substr(text.size() - 5), " }\n]}");
}

TEST_F(CSteamTest, ALeaderboardThatDoesNotExistFailsItsDownloadAndDropsItsUploads)
{
    StartReady();
    // The download and the upload wait for the same find. When it fails, the download reports
    // status -1 in an event, while the upload is dropped without one, so a single event is
    // expected.
    const double id = Num("steam_download_scores_around_user", {S("nope"), R(-2), R(2)});
    Num("steam_upload_score", {S("nope"), R(1)});
    Steam_Update();
    EXPECT_TRUE(ConsoleHas("Failed to find leaderboard \"nope\"\n"));
    const std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Field(events[0], "id"), std::to_string(int(id)));
    EXPECT_EQ(Field(events[0], "status"), "-1");
    EXPECT_EQ(Field(events[0], "num_entries"), "0");
    EXPECT_EQ(Field(events[0], "lb_name"), "0");
    // The name is forgotten: the next use asks again.
    Num("steam_upload_score", {S("nope"), R(1)});
    EXPECT_EQ(State()->calls.back(), "FindLeaderboard(nope)");

    // Creating asks find-or-create once; not logged on, nothing is asked.
    EXPECT_EQ(Num("steam_create_leaderboard", {S("made"), R(2), R(1)}), 1);
    EXPECT_EQ(Num("steam_create_leaderboard", {S("made"), R(2), R(1)}), 1);
    EXPECT_EQ(std::count(State()->calls.begin(), State()->calls.end(), "FindOrCreateLeaderboard(made,2,1)"), 1);
    State()->loggedOn = false;
    // When not logged on, creating answers 0, whereas uploads and downloads answer -1, since 0
    // could be a real request id there.
    EXPECT_EQ(Num("steam_create_leaderboard", {S("other"), R(2), R(1)}), 0);
    EXPECT_EQ(Num("steam_upload_score", {S("made"), R(1)}), -1);
    EXPECT_EQ(Num("steam_download_friends_scores", {S("made")}), -1);
    EXPECT_TRUE(ConsoleHas("Create leaderboard failed: must be logged on\nUpload score failed: must be logged "
                           "on\nDownload scores failed: must be logged on\n"));
}

TEST_F(CSteamTest, AFindWithAnIoFailureIsRetriedWithTheSameRequest)
{
    StartReady();
    State()->boards = {{"lb", 9001}};
    Num("steam_upload_score", {S("lb"), R(3)});
    // The find is the newest request, so its answer is the last one pending. The flag has to be
    // set before the pump delivers it.
    State()->pending.back().ioFailure = true;
    Steam_Update();
    EXPECT_TRUE(ConsoleHas("IO Error finding leaderboard \"lb\" - retrying\n"));
    // The second find is made during the pump that delivered the failure. The upload stays queued
    // and goes out when the next pump brings the board.
    EXPECT_EQ(std::count(State()->calls.begin(), State()->calls.end(), "FindLeaderboard(lb)"), 2);
    Steam_Update();
    EXPECT_EQ(State()->calls.back(), "UploadLeaderboardScore(9001,1,3,0)");
}

TEST_F(CSteamTest, CloudFilesAreWrittenReadSizedAndDeleted)
{
    StartReady();
    EXPECT_EQ(Num("steam_file_write", {S("save.txt"), S("abc"), R(3)}), 1);
    // Counted from the end, FileForget comes third and SetSyncPlatforms last, so one more library
    // call in steam_file_write would shift this index.
    EXPECT_EQ(State()->calls[State()->calls.size() - 3], "FileForget(save.txt)");
    EXPECT_EQ(State()->calls.back(), "SetSyncPlatforms(save.txt,-1)");
    EXPECT_EQ(Text("steam_file_read", {S("save.txt")}), "abc");
    EXPECT_EQ(Num("steam_file_size", {S("save.txt")}), 3);
    EXPECT_EQ(Num("steam_file_exists", {S("save.txt")}), 1);
    EXPECT_EQ(Num("steam_file_persisted", {S("save.txt")}), 1);
    // Total minus free is the space in use: the 3 bytes of "abc".
    EXPECT_EQ(Num("steam_get_quota_total", {}) - Num("steam_get_quota_free", {}), 3);
    // A size beyond the text is cut to the text.
    EXPECT_EQ(Num("steam_file_write", {S("long.txt"), S("xy"), R(1000)}), 1);
    EXPECT_EQ(State()->files["long.txt"], "xy");
    // The length of 5 keeps the zero byte and what follows it in the file. Read back as text, the
    // content ends at that zero, giving "ab".
    State()->files["zero.bin"] = std::string("ab\0cd", 5);
    EXPECT_EQ(Text("steam_file_read", {S("zero.bin")}), "ab");
    EXPECT_EQ(Num("steam_file_delete", {S("save.txt")}), 1);
    // The file is already gone, so the same call now reports failure.
    EXPECT_EQ(Num("steam_file_delete", {S("save.txt")}), 0);
    EXPECT_EQ(Text("steam_file_read", {S("save.txt")}), "");
    EXPECT_TRUE(ConsoleHas("File read failed: file does not exist\n"));
    EXPECT_EQ(Num("steam_file_write_file", {S("c.txt"), S("no_such_local_file")}), 0);
    EXPECT_TRUE(ConsoleHas("Failed to find local file no_such_local_file\n"));
}

TEST_F(CSteamTest, SharesAndAWorkshopPublishReportTheirOutcome)
{
    StartReady();
    // A file must be in the cloud before it can be shared; this name was not written, so the call
    // fails at once and needs no pump.
    EXPECT_EQ(Num("steam_file_share", {S("never")}), 0);
    EXPECT_TRUE(ConsoleHas("File share failed: \"never\" does not exist, must write first\n"));
    State()->files = {{"item.bin", "x"}, {"preview.png", "p"}};
    EXPECT_EQ(Num("steam_file_share", {S("item.bin")}), 1);
    Steam_Update();
    EXPECT_TRUE(ConsoleHas("Uploading item.bin to cloud...\nFile share success\n"));
    TakeConsole();

    // The preview's share fails: no publish, and a new one is accepted.
    EXPECT_EQ(Num("steam_publish_workshop_file", {S("item.bin"), S("preview.png"), S("T"), S("D")}), 1);
    EXPECT_EQ(Num("steam_publish_workshop_file", {S("item.bin"), S(""), S("T"), S("D")}), 0);
    // The preview was shared last, so its answer is at the back. The item's own share still
    // succeeds, which is why the text shows one success before the error.
    State()->pending.back().bytes[0] = 9;  // the preview's result code
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "workshop publish - uploading to cloud...\nWorkshop publish already in progress...\nFile "
                             "share success\nFile share failed with error: 9\n");
    EXPECT_EQ(std::count_if(State()->calls.begin(), State()->calls.end(),
                            [](const std::string& c) { return c.rfind("PublishWorkshopFile", 0) == 0; }),
              0);
    EXPECT_EQ(Num("steam_publish_workshop_file", {S("item.bin"), S(""), S("Title"), S("Desc")}), 1);
    // This pump completes the item's share and so triggers the publish call; the next one delivers
    // the publish answer. Without a preview its name stays empty in the call.
    Steam_Update();
    EXPECT_EQ(State()->calls.back(), "PublishWorkshopFile(item.bin,,480,Title,Desc)");
    Steam_Update();
    EXPECT_TRUE(ConsoleHas("workshop publish success\n"));
}

TEST_F(CSteamTest, WorkshopItemsAreCreatedUpdatedAndQueried)
{
    StartReady();
    // The answer to this request stays pending until the single Steam_Update further down, which
    // also delivers those of the update and the query.
    const double created = Num("steam_ugc_create_item", {R(480), R(0)});
    RValue& handle = Call("steam_ugc_start_item_update", {R(480), R(4242)});
    ASSERT_EQ(handle.kind, uint32_t(VALUE_INT64));
    // Call returns a reference, so the handle is copied before further calls are made. The query
    // handle below is treated the same way.
    const RValue update = handle;
    EXPECT_EQ(Num("steam_ugc_set_item_title", {update, S("My item")}), 1);
    // Tags have to be texts; an array of numbers is refused.
    EXPECT_EQ(Num("steam_ugc_set_item_tags", {update, A({1, 2})}), 0);
    EXPECT_EQ(Num("steam_ugc_set_item_content", {update, S("no_such_folder")}), 0);
    EXPECT_TRUE(ConsoleHas("ERROR:failed to find content directory no_such_folder\n"));
    const double submitted = Num("steam_ugc_submit_item_update", {update, S("first")});
    const double progressMap = Num("ds_map_create", {});
    // A status without a name is reported as "unknown", and the progress call still succeeds.
    State()->updateStatus = 9;
    EXPECT_EQ(Num("steam_ugc_get_item_update_progress", {update, R(progressMap)}), 1);
    EXPECT_EQ(Field(int32_t(progressMap), "status_string"), "unknown");
    EXPECT_EQ(Field(int32_t(progressMap), "bytes_total"), "200");

    SteamUGCDetails_t item{};
    item.file = 77;
    item.result = 1;
    std::snprintf(item.title, sizeof item.title, "Castle");
    // The account id is the low 32 bits of the owner: 0x00000099 is 153, the account_id_owner
    // expected below.
    item.owner = 0x0110000100000099ull;
    State()->queryResults = {item};
    RValue& query = Call("steam_ugc_create_query_user", {R(0), R(1), R(2), R(1)});
    ASSERT_EQ(query.kind, uint32_t(VALUE_INT64));
    // The builtin was given 0, 1, 2 and page 1; the user's account 66, the 0 and app id 480 are
    // filled in for it.
    EXPECT_EQ(State()->calls.back(), "CreateQueryUser(66,0,1,2,0,480,1)");
    const RValue q = query;
    EXPECT_EQ(Num("steam_ugc_query_add_required_tag", {q, S("maps")}), 1);
    const double sent = Num("steam_ugc_send_query", {q});
    Steam_Update();
    const std::vector<int32_t> events = TakeEvents();
    // The three events come in the order in which their requests were made: create, update, query.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Field(events[0], "event_type"), "ugc_create_item");
    EXPECT_EQ(Field(events[0], "id"), std::to_string(int(created)));
    EXPECT_EQ(Field(events[0], "published_file_id"), "4242");
    EXPECT_EQ(Field(events[0], "legal_agreement_required"), "1");
    EXPECT_EQ(Field(events[1], "event_type"), "ugc_update_item");
    EXPECT_EQ(Field(events[1], "id"), std::to_string(int(submitted)));
    EXPECT_EQ(Field(events[2], "event_type"), "ugc_query");
    EXPECT_EQ(Field(events[2], "id"), std::to_string(int(sent)));
    EXPECT_EQ(Field(events[2], "num_results"), "1");
    // The event map holds the id of a list, and each element of that list is in turn the id of a
    // map with one item's details.
    const int32_t list = std::stoi(Field(events[2], "results_list"));
    EXPECT_EQ(Num("ds_list_size", {R(list)}), 1);
    const int32_t details = int32_t(Num("ds_list_find_value", {R(list), R(0)}));
    EXPECT_EQ(Field(details, "title"), "Castle");
    EXPECT_EQ(Field(details, "published_file_id"), "77");
    EXPECT_EQ(Field(details, "account_id_owner"), "153");
    // The query's handle has been released exactly once after its results were read.
    EXPECT_EQ(State()->released, std::vector<SteamUgcQueryHandle>{0x7000000000000002ull});
}

TEST_F(CSteamTest, InstalledItemFoldersAreLetThroughOnceAndOnlyForThisGame)
{
    // The write path list is shared by the whole program, so it is emptied before and after this
    // test.
    PathList_Clear(PathList_Write());
    State()->subscribed = {5, 6};
    State()->installed = {{5, "/tmp/ws/5"}, {6, "/tmp/ws/legacy/6.bin"}};
    // Item 6 has bit 2 set besides 4, and its path names a file instead of a folder. The folder
    // around that file goes on the list, which is why /tmp/ws/legacy/x passes. All this is set
    // before StartReady because start-up looks through the subscribed items.
    State()->itemState = {{5, 4}, {6, 4 | 2}};
    StartReady();
    EXPECT_TRUE(PathList_ContainsPrefix(PathList_Write(), "/tmp/ws/5/a.txt"));
    EXPECT_TRUE(PathList_ContainsPrefix(PathList_Write(), "/tmp/ws/legacy/x"));
    // With -1 in place of a map the call still succeeds; it just has nowhere to put the details.
    EXPECT_EQ(Num("steam_ugc_get_item_install_info", {R(5), R(-1)}), 1);
    EXPECT_EQ(TakeConsole(), "");  // already on the list
    // Item 7 is announced for app 481 first. That gives neither an event nor a path, although its
    // folder is known by the time the pump runs.
    StandIn_Queue(State(), ItemInstalled_t{481, 7});
    State()->installed[7] = "/tmp/ws/7";
    Steam_Update();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(PathList_ContainsPrefix(PathList_Write(), "/tmp/ws/7"));
    StandIn_Queue(State(), ItemInstalled_t{480, 7});
    // This notice takes the item first and the app second, the reverse of ItemInstalled_t.
    StandIn_Queue(State(), RemoteStoragePublishedFileSubscribed_t{8, 480});
    Steam_Update();
    EXPECT_EQ(TakeConsole(), "SteamUGC - an item was installed (7)\nAdding Workshop Item to whitelist: "
                             "/tmp/ws/7\nSteam UGC - an item was subscribed (8)\n");
    const std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Field(events[0], "event_type"), "ugc_item_installed");
    EXPECT_EQ(Field(events[1], "published_file_id"), "8");
    // Without a valid list the answer is 0, not the number of subscribed items.
    EXPECT_EQ(Num("steam_ugc_get_subscribed_items", {R(-1)}), 0);
    const double list = Num("ds_list_create", {});
    EXPECT_EQ(Num("steam_ugc_get_subscribed_items", {R(list)}), 2);
    PathList_Clear(PathList_Write());
}

TEST_F(CSteamTest, OverlayScreenshotsAndTheUser)
{
    StartReady();
    EXPECT_EQ(Num("steam_activate_overlay", {R(-1)}), 0);
    // The last index accepted is 5, so 6 is the first one past the end.
    EXPECT_EQ(Num("steam_activate_overlay", {R(6)}), 0);
    EXPECT_EQ(Num("steam_activate_overlay", {R(5)}), 1);
    EXPECT_EQ(State()->calls.back(), "ActivateGameOverlay(Achievements)");
    EXPECT_EQ(Num("steam_activate_overlay_store", {R(620)}), 1);
    EXPECT_EQ(State()->calls.back(), "OverlayStore(620,0)");
    EXPECT_EQ(Num("steam_is_overlay_enabled", {}), 1);
    StandIn_Queue(State(), GameOverlayActivated_t{1});
    // The activated flag follows the library's notices, so it changes when the pump delivers one.
    Steam_Update();
    EXPECT_EQ(Num("steam_is_overlay_activated", {}), 1);
    StandIn_Queue(State(), GameOverlayActivated_t{0});
    Steam_Update();
    EXPECT_EQ(Num("steam_is_overlay_activated", {}), 0);
    EXPECT_EQ(TakeConsole(), "Steam overlay now active\nSteam overlay now inactive\n");

    EXPECT_EQ(Text("steam_get_persona_name", {}), "Player One");
    EXPECT_EQ(Num("steam_get_user_account_id", {}), 66);
    EXPECT_EQ(Int64Of(Call("steam_get_user_steam_id", {})), int64_t(State()->user));
    EXPECT_EQ(Num("steam_get_app_id", {}), 480);
    EXPECT_EQ(Text("steam_current_game_language", {R(0)}), "english");
    State()->personas[5] = "Bob";
    // Asking twice for the same user gives two requests with their own ids. Both are complete at
    // once, so TakeEvents finds them without a Steam_Update.
    const double a = Num("steam_get_user_persona_name", {R(5)});
    const double b = Num("steam_get_user_persona_name", {R(5)});
    EXPECT_NE(a, b);
    const std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Field(events[1], "id"), std::to_string(int(b)));
    EXPECT_EQ(Field(events[1], "persona_name"), "Bob");
    EXPECT_EQ(Field(events[1], "steamid"), "5");

    // The hook was set during start-up and other calls have followed, so the whole log is
    // searched.
    EXPECT_NE(std::find(State()->calls.begin(), State()->calls.end(), "HookScreenshots(1)"), State()->calls.end());
    StandIn_Queue(State(), ScreenshotRequested_t{});
    StandIn_Queue(State(), ScreenshotRequested_t{});
    Steam_Update();
    // Reading the flag clears it, and two notices in one pump set it just once: the first read
    // gives 1 and the second 0.
    EXPECT_EQ(Num("steam_is_screenshot_requested", {}), 1);
    EXPECT_EQ(Num("steam_is_screenshot_requested", {}), 0);
    const std::string saveArea = ::testing::TempDir() + "steam_save/";
    std::filesystem::create_directories(saveArea);
    Runner_SetSaveDirectory(saveArea);
    EXPECT_EQ(Num("steam_send_screenshot", {S("missing.png"), R(8), R(8)}), -1);
    EXPECT_EQ(TakeConsole(), "steam_send_screenshot: failed to find file missing.png\n");
    ASSERT_TRUE(LoadSave_WriteSaveFile("shot.png", "png", 3));
    // This handle is 2^31 + 1. Passed through a signed 32-bit integer it would come back as
    // -2147483647.
    State()->screenshotHandle = 2147483649u;
    EXPECT_EQ(Num("steam_send_screenshot", {S("shot.png"), R(8), R(6)}), 2147483649.0);
    // The library gets the full path in the save area, not the name given to the builtin, and no
    // thumbnail.
    EXPECT_EQ(State()->calls.back(), "AddScreenshotToLibrary(" + LoadSave_MapWritePath("shot.png") + ",null,8,6)");
    std::filesystem::remove_all(saveArea);
    // The save directory is global, so it is set back to empty for the tests that follow.
    Runner_SetSaveDirectory("");
}

TEST_F(CSteamTest, MalformedAnswersGiveFailureResultsWithoutACrash)
{
    StartReady();
    // Null texts.
    State()->nullTexts = true;
    State()->boards = {{"lb", 9001}};
    State()->entries = {LeaderboardEntry_t{1, 1, 10, 0, 0}};
    EXPECT_EQ(Text("steam_get_persona_name", {}), "");
    EXPECT_EQ(Text("steam_available_languages", {R(0)}), "");
    Num("steam_download_scores", {S("lb"), R(1), R(10)});
    Steam_Update();
    // The first pump answers the find and the second brings the entries. The next download needs
    // one pump, as the board is known by then.
    Steam_Update();
    std::vector<int32_t> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Field(events[0], "lb_name"), "");
    EXPECT_NE(Field(events[0], "entries").find("{ \"name\":\"\" , \"score\":10 , \"rank\":1 }"), std::string::npos);
    State()->nullTexts = false;

    // Counts larger than the arrays: 150 entries claimed, one there; more
    // subscribed ids claimed written than the buffer holds; more query
    // results claimed than exist; details counts beyond 64.
    State()->reportedEntryCount = 150;
    // The detail count of 1000 is far above the limit of 64, and the claimed 150 entries are cut
    // to 100 in the event.
    State()->entries = {LeaderboardEntry_t{1, 1, 10, 1000, 0}};
    Num("steam_download_scores", {S("lb"), R(1), R(10)});
    Steam_Update();
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Field(events[0], "num_entries"), "100");
    State()->subscribed = {1};
    State()->reportedSubscribed = 3;
    // The answer stays at the 3 first reported; the huge written count must not lead to reading
    // past the buffer.
    State()->writtenSubscribed = 1000000;
    const double list = Num("ds_list_create", {});
    EXPECT_EQ(Num("steam_ugc_get_subscribed_items", {R(list)}), 3);
    State()->queryResults.clear();
    State()->reportedResults = 5;
    Num("steam_ugc_send_query", {Call("steam_ugc_create_query_all", {R(0), R(0), R(1)})});
    Steam_Update();
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // Five results are claimed but none can be fetched, so the event still carries a list, and it
    // is empty.
    EXPECT_EQ(Num("ds_list_size", {R(std::stoi(Field(events[0], "results_list")))}), 0);

    // A call result heard under another handle is not the one waited for.
    Num("steam_ugc_subscribe_item", {R(12)});
    State()->pending.back().deliverAs = 424242;
    Steam_Update();
    // The request stays open, as its own answer has not arrived, so there is no event to take.
    EXPECT_TRUE(TakeEvents().empty());
    // A download answer whose request is gone.
    const double id = Num("steam_download_scores", {S("lb"), R(1), R(10)});
    // The request is removed while its answer is still pending. The handler looks it up by id,
    // finds nothing and reports that.
    AsyncRequest_Remove(AsyncRequest_Find(int32_t(id)));
    Steam_Update();
    EXPECT_TRUE(ConsoleHas("ERROR: failed to identify context for leaderboard download result\n"));
}

}  // namespace Steam_test
