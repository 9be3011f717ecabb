// Writes the application-surface games that bench/app_surface.sh runs: a
// 1920 × 1080 room of one instance drawing 200 sprites in its Draw event,
// in three forms:
//   straight.win      nothing can reach the application surface: the room
//                     is drawn straight into the window
//   straight_gui.win  the same with a Draw GUI handler drawing a sprite over
//                     the room
//   surface_gui.win   the same game naming "application_surface" (as text,
//                     read once at creation): every frame goes through the
//                     surface and is copied into the window
// Each game runs as fast as it can (game speed 2,000), prints get_timer at
// the 30th and the 330th step and ends.
//   brantle_app_surface_games OUT-DIR
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"

using namespace archive;

namespace {

archive::CArchiveWriter Game(bool gui, bool namesSurface)
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = 1920;
    game.room.height = 1080;
    game.room.colour = 0x402010;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
    CBuiltinCalls& create = game.On(0, 0);
    create.Nums({2000, 0}).Call("game_set_speed", 2).Drop();
    create.Nums({0, 30}).Call("alarm_set", 2).Drop().Nums({1, 330}).Call("alarm_set", 2).Drop();
    if (namesSurface) create.Text("application_surface").Call("variable_global_get", 1).Drop();
    CBuiltinCalls& draw = game.On(8, 0);
    for (int i = 0; i < 200; ++i)
        draw.Nums({0, 0, double((i * 97) % 1900), double((i * 53) % 1060)}).Call("draw_sprite", 4).Drop();
    if (gui) game.On(8, 64).Nums({0, 0, 10, 10}).Call("draw_sprite", 4).Drop();
    game.On(2, 0).Call("get_timer", 0).Print();
    game.On(2, 1).Call("get_timer", 0).Print().Call("game_end", 0).Drop();
    game.more = [](CArchiveWriter& w) { WriteOneColourSprite(w, "spr_red", 0xFFFF0000u, 32, true); };
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 1920;
    h.windowHeight = 1080;
    return game.Game(h);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT-DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = Game(false, false).WriteFile(dir + "/straight.win") &&
                    Game(true, false).WriteFile(dir + "/straight_gui.win") &&
                    Game(true, true).WriteFile(dir + "/surface_gui.win");
    if (!ok) std::fprintf(stderr, "could not write the games into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
