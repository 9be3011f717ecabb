// obj_steam_screenshot: when Steam asks for a screenshot, the game saves the
// screen, hands the file to Steam and deletes it again.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_steam_screenshot_Step_0)
{
    if (!True(c.Call(fn::steam_initialised))) return;
    if (!True(c.Call(fn::steam_is_screenshot_requested))) return;
    const Val name = Add(Add(Val("VARNHOLT_").v, c.Call(fn::string, {Val(c.G(var::scrn_num))})).v, Val(".png").v);
    c.Call(fn::screen_save, {name});
    const Val width(c.Call(fn::window_get_width));
    const Val height(c.Call(fn::window_get_height));
    c.Call(fn::steam_send_screenshot, {name, width, height});
    c.SetG(var::scrn_num, Add(c.G(var::scrn_num), Val(1).v).v);
    c.Call(fn::file_delete, {name});
}
