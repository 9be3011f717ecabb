// A one-room game that uses a resource of each kind that lives on texture
// pages or in the audio data: it draws a sprite, a background and a font's
// glyph into a surface, prints the colour of each, plays a sound and prints
// whether it plays. The end-to-end tests of the archive's layout and damage
// run it.
#pragma once
#include <string>
#include <vector>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "archive/SpriteChunk.h"
#include "e2e/BuiltinCalls.h"
#include "Sound/WaveImage.h"

namespace resource_game {

using namespace archive;

// Sprite 0 draws red, background 0 green and font 0's "A" blue, each from
// its own texture page; sound 0 plays an AUDO entry.
inline void WriteResources(CArchiveWriter& w)
{
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 0},
            PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 1},
            PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 2}});
    WriteTextures(w,
                  {TextureDesc{0, 0, ArchiveImage_Png(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u))},
                   TextureDesc{0, 0, ArchiveImage_Png(8, 8, std::vector<uint32_t>(64, 0xFF00FF00u))},
                   TextureDesc{0, 0, ArchiveImage_Png(8, 8, std::vector<uint32_t>(64, 0xFF0000FFu))}},
                  false);
    SpriteDesc s;
    s.name = "spr_red";
    s.width = s.height = 8;
    s.frames = {items[0]};
    WriteSprites(w, {s}, false);
    BackgroundDesc b;
    b.name = "bg_green";
    b.entry = items[1];
    WriteBackgrounds(w, {b}, false);
    CChunk& font = w.Chunk("FONT");
    font.Data().clear();
    font.ResourceList({[&](CChunk& r) {
        r.String("fnt_blue").String("Blue").I32(8).U32(0).U32(0);
        r.U32('A').I32('Z').Ref(items[2]).F32(1.0f).F32(1.0f);
        r.U32(1);
        const size_t table = r.Size();
        r.U32(0);
        r.RefAt(table, r.Here());
        r.U16('A').U16(0).U16(0).U16(8).U16(8).U16(8).U16(0).U16(0);
    }});
    for (uint32_t i = 0; i < 256; ++i) font.U16(uint16_t(i < 128 ? i : '?'));
    SoundDesc d;
    d.name = "snd_beep";
    d.audoIndex = 0;
    w.Chunk("SOND").Data().clear();
    WriteSounds(w, {d});
    w.Chunk("AUDO").Data().clear();
    WriteAudio(w, {WaveImage(1, 8000, 8, 8000, 0x80)});
}

// Prints a built-in variable (the room's speed); draws each resource into its own place of a 32x8 surface and prints the
// colour at each; plays the sound and prints whether it plays, all between
// two marks.
inline CBuiltinCalls DrawAndPlay()
{
    CBuiltinCalls c;
    c.Text("@mark").Print();
    c.Builtin("room_speed").Print();
    c.Nums({32, 8}).Call("surface_create", 2).Drop();
    c.Nums({0}).Call("surface_set_target", 1).Drop();
    c.Nums({0, 1}).Call("draw_clear_alpha", 2).Drop();
    c.Nums({0, 0, 0, 0}).Call("draw_sprite", 4).Drop();
    c.Nums({0, 8, 0}).Call("draw_background", 3).Drop();
    c.Nums({0}).Call("draw_set_font", 1).Drop();
    c.Nums({0xFFFFFF}).Call("draw_set_colour", 1).Drop();
    c.Text("A");
    c.Nums({16, 0}).Call("draw_text", 3).Drop();
    c.Call("surface_reset_target", 0).Drop();
    c.Text("pixels").Print();
    for (double x : {2, 10, 18, 26}) c.Nums({0, x, 2}).Call("surface_getpixel", 3).Print();
    c.Nums({0, 1, 0}).Call("audio_play_sound", 3).Drop();
    c.Text("playing").Print();
    c.Nums({0}).Call("audio_is_playing", 1).Print();
    c.Text("@mark").Print();
    c.Call("game_end", 0).Drop();
    return c;
}

// What DrawAndPlay prints between its marks when every resource is there:
// the room's speed, red, green, blue (the glyph drawn in white over its
// blue picture keeps blue), the black that nothing covers, and a sound that
// plays.
inline const char* kDrawnAndPlayed = "30\npixels\n255\n65280\n16711680\n0\nplaying\n1\n";

// The game on the audio system, as a writer the caller may still lay out:
// the room holds an instance of an object whose Create event prints
// "created" before the room's creation code runs DrawAndPlay.
inline CArchiveWriter ResourceGame()
{
    HeaderDesc h;
    h.roomOrder = {0};
    OptionsDesc o;
    o.flags |= 0x4;
    CArchiveWriter w = MinimalArchive(h, o);
    WriteResources(w);
    const CBuiltinCalls room = DrawAndPlay();
    CBuiltinCalls created;
    created.Text("created").Print();
    const std::vector<CCallCode> code{{"brl_RoomCC_first_Create", &room}, {"brl_Object_obj_probe_Create_0", &created}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_probe", .events = {ObjectEventDesc{0, 0, 1}}}});
    RoomDesc first{.name = "first", .creationCode = 0, .format = 1};
    first.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {first});
    PatchCallTexts(w, code, starts);
    return w;
}

} // namespace resource_game
