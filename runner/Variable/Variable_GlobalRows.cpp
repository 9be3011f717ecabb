// The rows of the built-in global variables (room, score, fps, ...),
// registered after the instance rows in table order, then the platform
// services' rows.
#include "Code/Variable_BuiltIn.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/Variable_PlatformRows.h"
#include "Variable/Variable_Registration.h"

namespace {

// Names of the argumentN rows; the name map keeps the pointers.
constexpr const char* kArgumentNames[16] = {"argument0",  "argument1",  "argument2",  "argument3",
                                            "argument4",  "argument5",  "argument6",  "argument7",
                                            "argument8",  "argument9",  "argument10", "argument11",
                                            "argument12", "argument13", "argument14", "argument15"};

// Adds a whole array of rows in array order, so the order inside the array also decides the order
// in the variable table.
void RegisterRecordRows(const RoomRecordRow* rows, int count)
{
    for (int i = 0; i < count; ++i) BuiltinVar_Register(rows[i].name, rows[i].getter, rows[i].setter);
}

} // namespace

void Variable_RegisterGlobalBuiltins()
{
    // Sets the border between instance rows and global rows, so it has to run before the first
    // global row is registered.
    Variable_MarkFirstGlobalBuiltin();
    // A null setter makes a row read-only. The order of the calls is the order of the table, and a
    // row's index is its variable id, so inserting, removing or moving a row here shifts the id of
    // every row after it.
    BuiltinVar_Register("argument_relative", GV_ArgumentRelative, nullptr);
    // The bare name takes an array index; the loop below adds the same arguments as sixteen
    // separate names.
    BuiltinVar_Register("argument", GV_ArgumentIndexed, SV_ArgumentIndexed);
    // Row n combines entry n of three parallel arrays, so argument3 uses g_ArgumentNGetters[3] and
    // g_ArgumentNSetters[3]. The names come from a static array because the name map keeps the
    // pointers; a name built in a local buffer would dangle after this function returns.
    for (int n = 0; n < 16; ++n) BuiltinVar_Register(kArgumentNames[n], g_ArgumentNGetters[n], g_ArgumentNSetters[n]);
    BuiltinVar_Register("argument_count", GV_ArgumentCount, nullptr);
    BuiltinVar_Register("debug_mode", GV_DebugMode, nullptr);
    // Constants offered as variables: with no setter, a script can read these three but not
    // replace them.
    BuiltinVar_Register("pointer_invalid", GV_PointerInvalid, nullptr);
    BuiltinVar_Register("pointer_null", GV_PointerNull, nullptr);
    BuiltinVar_Register("undefined", GV_Undefined, nullptr);
    // Only the current room can be written; the first and last room are fixed for scripts.
    BuiltinVar_Register("room", GV_Room, SV_Room);
    BuiltinVar_Register("room_first", GV_RoomFirst, nullptr);
    BuiltinVar_Register("room_last", GV_RoomLast, nullptr);
    BuiltinVar_Register("transition_kind", GV_TransitionKind, SV_TransitionKind);
    BuiltinVar_Register("transition_steps", GV_TransitionSteps, SV_TransitionSteps);
    BuiltinVar_Register("score", GV_Score, SV_Score);
    BuiltinVar_Register("lives", GV_Lives, SV_Lives);
    BuiltinVar_Register("health", GV_Health, SV_Health);
    // The game's identity and its directories are read-only down to program_directory.
    BuiltinVar_Register("game_id", GV_GameId, nullptr);
    BuiltinVar_Register("game_guid", GV_GameGuid, nullptr);
    BuiltinVar_Register("game_display_name", GV_GameDisplayName, nullptr);
    BuiltinVar_Register("game_project_name", GV_GameProjectName, nullptr);
    BuiltinVar_Register("game_save_id", GV_GameSaveId, nullptr);
    BuiltinVar_Register("working_directory", GV_WorkingDirectory, nullptr);
    BuiltinVar_Register("temp_directory", GV_TempDirectory, nullptr);
    BuiltinVar_Register("program_directory", GV_ProgramDirectory, nullptr);
    BuiltinVar_Register("instance_count", GV_InstanceCount, nullptr);
    BuiltinVar_Register("instance_id", GV_InstanceId, nullptr);
    BuiltinVar_Register("room_width", GV_RoomWidth, SV_RoomWidth);
    BuiltinVar_Register("room_height", GV_RoomHeight, SV_RoomHeight);
    BuiltinVar_Register("room_caption", GV_RoomCaption, SV_RoomCaption);
    BuiltinVar_Register("room_speed", GV_RoomSpeed, SV_RoomSpeed);
    BuiltinVar_Register("room_persistent", GV_RoomPersistent, SV_RoomPersistent);
    // The two spellings share their getters and setters, so background_color and background_colour
    // are two ids for one value. A change to one pair belongs in the other as well.
    BuiltinVar_Register("background_color", GV_BackgroundColour, SV_BackgroundColour);
    BuiltinVar_Register("background_showcolor", GV_BackgroundShowColour, SV_BackgroundShowColour);
    BuiltinVar_Register("background_colour", GV_BackgroundColour, SV_BackgroundColour);
    BuiltinVar_Register("background_showcolour", GV_BackgroundShowColour, SV_BackgroundShowColour);
    // The number of rows added here comes from the array's own count, so a row added to
    // g_BackgroundRows moves the ids of everything from view_enabled onwards.
    RegisterRecordRows(g_BackgroundRows, g_BackgroundRowCount);
    BuiltinVar_Register("view_enabled", GV_ViewEnabled, SV_ViewEnabled);
    // Scripts may switch views on and off through the row above, but can only read which one is
    // current.
    BuiltinVar_Register("view_current", GV_ViewCurrent, nullptr);
    // As with the backgrounds, the length of this array decides the ids of the rows from mouse_x
    // onwards.
    RegisterRecordRows(g_ViewRows, g_ViewRowCount);
    // The mouse position is read-only, while the button and keyboard rows below also accept
    // writes.
    BuiltinVar_Register("mouse_x", GV_MouseX, nullptr);
    BuiltinVar_Register("mouse_y", GV_MouseY, nullptr);
    BuiltinVar_Register("mouse_button", GV_MouseButton, SV_MouseButton);
    BuiltinVar_Register("mouse_lastbutton", GV_MouseLastButton, SV_MouseLastButton);
    BuiltinVar_Register("keyboard_key", GV_KeyboardKey, SV_KeyboardKey);
    BuiltinVar_Register("keyboard_lastkey", GV_KeyboardLastKey, SV_KeyboardLastKey);
    BuiltinVar_Register("keyboard_lastchar", GV_KeyboardLastChar, SV_KeyboardLastChar);
    BuiltinVar_Register("keyboard_string", GV_KeyboardString, SV_KeyboardString);
    BuiltinVar_Register("cursor_sprite", GV_CursorSprite, SV_CursorSprite);
    BuiltinVar_Register("show_score", GV_ShowScore, SV_ShowScore);
    BuiltinVar_Register("show_lives", GV_ShowLives, SV_ShowLives);
    BuiltinVar_Register("show_health", GV_ShowHealth, SV_ShowHealth);
    BuiltinVar_Register("caption_score", GV_CaptionScore, SV_CaptionScore);
    BuiltinVar_Register("caption_lives", GV_CaptionLives, SV_CaptionLives);
    BuiltinVar_Register("caption_health", GV_CaptionHealth, SV_CaptionHealth);
    // The measured frame rate and the clock rows down to current_second can only be read; the
    // writable speed is room_speed above.
    BuiltinVar_Register("fps", GV_Fps, nullptr);
    BuiltinVar_Register("fps_real", GV_FpsReal, nullptr);
    BuiltinVar_Register("current_time", GV_CurrentTime, nullptr);
    BuiltinVar_Register("current_year", GV_CurrentYear, nullptr);
    BuiltinVar_Register("current_month", GV_CurrentMonth, nullptr);
    BuiltinVar_Register("current_day", GV_CurrentDay, nullptr);
    BuiltinVar_Register("current_weekday", GV_CurrentWeekday, nullptr);
    BuiltinVar_Register("current_hour", GV_CurrentHour, nullptr);
    BuiltinVar_Register("current_minute", GV_CurrentMinute, nullptr);
    BuiltinVar_Register("current_second", GV_CurrentSecond, nullptr);
    // These four describe the running event, and scripts cannot change them.
    BuiltinVar_Register("event_type", GV_EventType, nullptr);
    BuiltinVar_Register("event_number", GV_EventNumber, nullptr);
    BuiltinVar_Register("event_object", GV_EventObject, nullptr);
    BuiltinVar_Register("event_action", GV_EventAction, nullptr);
    BuiltinVar_Register("secure_mode", GV_SecureMode, nullptr);
    // Both error rows have setters, so a script can overwrite the recorded error state.
    BuiltinVar_Register("error_occurred", GV_ErrorOccurred, SV_ErrorOccurred);
    BuiltinVar_Register("error_last", GV_ErrorLast, SV_ErrorLast);
    BuiltinVar_Register("application_surface", GV_ApplicationSurface, nullptr);
    BuiltinVar_Register("font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize);
    // Comes last so that the platform rows take the ids after font_texture_page_size; adding one
    // there leaves the ids of the rows above as they are.
    Platform_RegisterBuiltinVariables();
}
