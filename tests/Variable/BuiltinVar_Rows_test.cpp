// Every row of the built-in variable table: its id is its place in the
// list, and only the rows with a setter can be written.
#include <gtest/gtest.h>

#include "Code/Variable_BuiltIn.h"
#include "Variable/Variable_Registration.h"

namespace BuiltinVar_Rows_test {

namespace {

// One expected row. Its place in the array stands for the row's id, so a name added or removed in
// the middle shifts the ids of the rows after it, and the table and this list have to change
// together.
struct Row {
    const char* name;
    // Stands for two facts of a table row that must agree: the settable flag and a setter that is
    // not null.
    bool settable;
};

// The instance rows, ids 0 .. 85.
const Row kInstanceRows[] = {
    {"x", true},
    {"y", true},
    {"xprevious", true},
    {"yprevious", true},
    {"xstart", true},
    {"ystart", true},
    {"hspeed", true},
    {"vspeed", true},
    {"direction", true},
    {"speed", true},
    {"friction", true},
    {"gravity", true},
    {"gravity_direction", true},
    {"object_index", false},
    {"id", false},
    {"alarm", true},
    {"solid", true},
    {"visible", true},
    {"persistent", true},
    {"depth", true},
    {"bbox_left", false},
    {"bbox_right", false},
    {"bbox_top", false},
    {"bbox_bottom", false},
    {"sprite_index", true},
    {"image_index", true},
    {"image_single", true},
    {"image_number", false},
    {"sprite_width", false},
    {"sprite_height", false},
    {"sprite_xoffset", false},
    {"sprite_yoffset", false},
    {"image_xscale", true},
    {"image_yscale", true},
    {"image_angle", true},
    {"image_alpha", true},
    {"image_blend", true},
    {"image_speed", true},
    {"mask_index", true},
    {"path_index", false},
    {"path_position", true},
    {"path_positionprevious", true},
    {"path_speed", true},
    {"path_scale", true},
    {"path_orientation", true},
    {"path_endaction", true},
    {"timeline_index", true},
    {"timeline_position", true},
    {"timeline_speed", true},
    {"timeline_running", true},
    {"timeline_loop", true},
    {"async_load", false},
    {"event_data", false},
    {"iap_data", false},
    {"phy_rotation", true},
    {"phy_position_x", true},
    {"phy_position_y", true},
    {"phy_angular_velocity", true},
    {"phy_linear_velocity_x", true},
    {"phy_linear_velocity_y", true},
    {"phy_speed_x", true},
    {"phy_speed_y", true},
    {"phy_angular_damping", true},
    {"phy_linear_damping", true},
    {"phy_bullet", true},
    {"phy_fixed_rotation", true},
    {"phy_active", true},
    {"phy_mass", false},
    {"phy_inertia", false},
    {"phy_com_x", false},
    {"phy_com_y", false},
    {"phy_speed", false},
    {"phy_dynamic", false},
    {"phy_kinematic", false},
    {"phy_sleeping", false},
    {"phy_position_xprevious", false},
    {"phy_position_yprevious", false},
    {"phy_collision_points", false},
    {"phy_collision_x", false},
    {"phy_collision_y", false},
    {"phy_col_normal_x", false},
    {"phy_col_normal_y", false},
    {"display_aa", false},
    {"delta_time", false},
    {"webgl_enabled", false},
    {"layer", true},
};

// The global rows from the first-global mark on.
const Row kGlobalRows[] = {
    {"argument_relative", false},
    {"argument", true},
    {"argument0", true},
    {"argument1", true},
    {"argument2", true},
    {"argument3", true},
    {"argument4", true},
    {"argument5", true},
    {"argument6", true},
    {"argument7", true},
    {"argument8", true},
    {"argument9", true},
    {"argument10", true},
    {"argument11", true},
    {"argument12", true},
    {"argument13", true},
    {"argument14", true},
    {"argument15", true},
    {"argument_count", false},
    {"debug_mode", false},
    {"pointer_invalid", false},
    {"pointer_null", false},
    {"undefined", false},
    {"room", true},
    {"room_first", false},
    {"room_last", false},
    {"transition_kind", true},
    {"transition_steps", true},
    {"score", true},
    {"lives", true},
    {"health", true},
    {"game_id", false},
    {"game_guid", false},
    {"game_display_name", false},
    {"game_project_name", false},
    {"game_save_id", false},
    {"working_directory", false},
    {"temp_directory", false},
    {"program_directory", false},
    {"instance_count", false},
    {"instance_id", false},
    {"room_width", true},
    {"room_height", true},
    {"room_caption", true},
    {"room_speed", true},
    {"room_persistent", true},
    {"background_color", true},
    {"background_showcolor", true},
    {"background_colour", true},
    {"background_showcolour", true},
    {"background_visible", true},
    {"background_foreground", true},
    {"background_index", true},
    {"background_x", true},
    {"background_y", true},
    {"background_width", false},
    {"background_height", false},
    {"background_htiled", true},
    {"background_vtiled", true},
    {"background_xscale", true},
    {"background_yscale", true},
    {"background_hspeed", true},
    {"background_vspeed", true},
    {"background_blend", true},
    {"background_alpha", true},
    {"view_enabled", true},
    {"view_current", false},
    {"view_visible", true},
    {"view_xview", true},
    {"view_yview", true},
    {"view_wview", true},
    {"view_hview", true},
    {"view_xport", true},
    {"view_yport", true},
    {"view_wport", true},
    {"view_hport", true},
    {"view_angle", true},
    {"view_hborder", true},
    {"view_vborder", true},
    {"view_hspeed", true},
    {"view_vspeed", true},
    {"view_object", true},
    {"view_surface_id", true},
    {"view_camera", true},
    {"mouse_x", false},
    {"mouse_y", false},
    {"mouse_button", true},
    {"mouse_lastbutton", true},
    {"keyboard_key", true},
    {"keyboard_lastkey", true},
    {"keyboard_lastchar", true},
    {"keyboard_string", true},
    {"cursor_sprite", true},
    {"show_score", true},
    {"show_lives", true},
    {"show_health", true},
    {"caption_score", true},
    {"caption_lives", true},
    {"caption_health", true},
    {"fps", false},
    {"fps_real", false},
    {"current_time", false},
    {"current_year", false},
    {"current_month", false},
    {"current_day", false},
    {"current_weekday", false},
    {"current_hour", false},
    {"current_minute", false},
    {"current_second", false},
    {"event_type", false},
    {"event_number", false},
    {"event_object", false},
    {"event_action", false},
    {"secure_mode", false},
    {"error_occurred", true},
    {"error_last", true},
    {"application_surface", false},
    {"font_texture_page_size", true},
};

// Added by the platform services after the global rows.
const Row kPlatformRows[] = {
    {"os_type", false},
    {"os_device", false},
    {"os_version", false},
    {"os_browser", false},
    {"browser_width", false},
    {"browser_height", false},
};

// Compares a stretch of table rows with an expected list, where entry i belongs to id firstId + i.
// With firstId 86 the entry at index 2, argument0, must be row 88.
void ExpectRows(const Row* rows, size_t count, int32_t firstId)
{
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = firstId + int32_t(i);
        // Stops before BuiltinVar_Row is asked for an id past the end of the table. In googletest
        // an ASSERT leaves just the current function, so the calls for the other lists still run
        // and report their own rows.
        ASSERT_LT(id, BuiltinVar_Count()) << rows[i].name;
        // Compares characters, not pointers. The message carries the id, so the first mismatch
        // shows where the order went wrong; one extra row in the table makes the later ones fail
        // too.
        EXPECT_STREQ(BuiltinVar_Row(id).name, rows[i].name) << "row " << id;
        EXPECT_EQ(BuiltinVar_Row(id).settable, rows[i].settable) << rows[i].name;
        // Checked apart from the flag, so a row marked settable without a setter, or read-only
        // with one, cannot slip through.
        EXPECT_EQ(BuiltinVar_Row(id).setter != nullptr, rows[i].settable) << rows[i].name;
        // A getter is required of writable and read-only rows alike.
        EXPECT_NE(BuiltinVar_Row(id).getter, nullptr) << rows[i].name;
    }
}

} // namespace

// Walks the table in three stretches that must join without a gap: instance rows at 0 to 85,
// global rows at 86 to 203 and platform rows at 204 to 209.
TEST(BuiltinVariableRows, EveryRowIsRegisteredInOrderWithItsSettableFlag)
{
    // Fills the table, so it has to come before the counts, the row checks and the lookups by
    // name.
    Variable_InitBuiltins();
    constexpr size_t instanceCount = sizeof kInstanceRows / sizeof kInstanceRows[0];
    constexpr size_t globalCount = sizeof kGlobalRows / sizeof kGlobalRows[0];
    constexpr size_t platformCount = sizeof kPlatformRows / sizeof kPlatformRows[0];
    // Pins the lengths of the lists at compile time, so a line dropped from a list by mistake
    // stops the build instead of passing for a shorter table. 86 + 118 + 6 makes 210 rows.
    static_assert(instanceCount == 86 && globalCount == 118 && platformCount == 6);
    // The mark is the id of the first global row, argument_relative. It equals the number of
    // instance rows because ids start at 0.
    EXPECT_EQ(BuiltinVar_FirstGlobal(), 86);
    // ExpectRows notices missing and changed rows but not extra ones after the last list; the
    // exact total of 210 catches those.
    EXPECT_EQ(BuiltinVar_Count(), int32_t(instanceCount + globalCount + platformCount));
    ExpectRows(kInstanceRows, instanceCount, 0);
    ExpectRows(kGlobalRows, globalCount, 86);
    // The platform rows start at 86 + 118 = 204, which makes os_type row 204 and browser_height,
    // the last one, row 209.
    ExpectRows(kPlatformRows, platformCount, int32_t(86 + globalCount));
    // The colour spellings share one getter and one setter.
    const BuiltinVarEntry& color = BuiltinVar_Row(Variable_FindBuiltin("background_color"));
    // The two spellings are separate rows, 132 and 134 by their places in the list, so the sharing
    // shows in the function pointers and not in the ids. With different functions, a write under
    // one spelling might not read back under the other.
    const BuiltinVarEntry& colour = BuiltinVar_Row(Variable_FindBuiltin("background_colour"));
    EXPECT_EQ(color.getter, colour.getter);
    EXPECT_EQ(color.setter, colour.setter);
}

}  // namespace BuiltinVar_Rows_test
