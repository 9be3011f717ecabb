// obj_steam_screenshot: when Steam asks for a screenshot, the game saves the
// screen, hands the file to Steam and deletes it again.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const GlobalVar scrn_num{var::scrn_num};
} // namespace

GAME_EVENT(obj_steam_screenshot_Step_0)
{
    if (!steam_initialised()) return;
    if (!steam_is_screenshot_requested()) return;
    const Val name = Val("VARNHOLT_") + string(scrn_num) + ".png";
    screen_save(name);
    const Val width = window_get_width();
    const Val height = window_get_height();
    steam_send_screenshot(name, width, height);
    scrn_num += 1;
    file_delete(name);
}
