// Japanese, Chinese and Korean as a player meets them: the game finds the
// three font files beside it, every character its menu draws in that
// language has a glyph of its own in the language's menu font (no stand-in
// box), the settings page names the language chosen, and the main menu's
// buttons are the language's own label pictures.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "Sprite/Sprite_Table.h"
#include "game/DrawRecorder.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace ContentFonts_test {

namespace {

constexpr int kLeft = 37;

// The code points of a UTF-8 text (the game's tables are UTF-8).
std::vector<uint32_t> CodePoints(const std::string& s)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t v = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) v = v << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += size_t(n);
    }
    return out;
}

class VarnholtLanguages : public vg::CVarnholtGame {
protected:
    std::string MenuEntry(int k) { return kit::Text(kit::ObjGet(varnholt::obj_texts, varnholt::var::menu, k).v); }
    // The characters of a text the font has no glyph of its own for.
    static std::string Missing(CFontBR* font, const std::string& text)
    {
        std::string missing;
        for (uint32_t c : CodePoints(text)) {
            if (c == ' ') continue;
            const FontGlyph* g = font->FindGlyph(c);
            if (!g || g->Char() != c) missing += " U+" + std::to_string(c);
        }
        return missing;
    }
};

TEST_F(VarnholtLanguages, EachLanguageDrawsItsMenuInItsOwnFont)
{
    struct Case {
        int language;
        const char* font;  // the global holding its menu font
        int name;          // the menu entry naming the language
        const char* nameText;
        std::vector<std::string> labels;  // new game, continue, survival, options, exit, resume, back, help
    };
    // Left from English wraps to Korean, then Chinese, then Japanese.
    const Case cases[] = {
        {12, "menu_kr", 26, "한국어", {"새 게임", "이어하기", "생존 모드", "설정", "종료", "계속", "메인 메뉴로", "도움말"}},
        {11, "menu_cn", 25, "中文", {"新游戏", "继续游戏", "生存模式", "选项", "退出", "继续", "返回主菜单", "帮助"}},
        {10, "menu_jp", 24, "日本語",
         {"ニューゲーム", "つづきから", "サバイバルモード", "オプション", "終了", "再開", "メインメニューへ", "ヘルプ"}},
    };
    vg::GameOptions o;
    drawrec::Install(o);
    // The three languages made whole in the game's folder, so that the
    // settings offer them.
    o.prepareGameFolder = [](const std::filesystem::path& game) { vg::CopyEnglishTablesAs(game, {"jp", "cn", "kr"}); };
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(3);
    // The twelve fonts are added whatever the language: all three files are found.
    EXPECT_EQ(Log().find("unable to find font file"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Unable to open font file"), std::string::npos) << Log();
    // The settings page, where the language's own name is drawn.
    Click(258, 400 + 70 * 3 + 22);
    ASSERT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 1);
    const int entries[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 30, 33, 34, 35, 36};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // The language row, as the settings page is used: pointer on it, Left.
        MouseMove(1100, 410 + 45);
        Frames(2);
        Tap(kLeft);
        Frames(2);
        ASSERT_EQ(GlobalReal("language"), c.language);
        drawrec::Clear();
        Frames(1);
        ASSERT_EQ(GlobalReal("fontMenu"), GlobalReal(c.font));
        CFontBR* font = Font_Get(int(GlobalReal(c.font)));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(MenuEntry(c.name), c.nameText);
        for (int e : entries) EXPECT_EQ(Missing(font, MenuEntry(e)), "") << "menu entry " << e << ": " << MenuEntry(e);
        EXPECT_EQ(Missing(font, MenuEntry(c.name)), "");
        for (const std::string& w : c.labels) EXPECT_EQ(Missing(font, w), "") << w;
        // The language row shows the language's own name (Korean's too).
        EXPECT_EQ(drawrec::TextsAt(1054, 400 + 59), std::vector<std::string>{c.nameText});
        // The main menu's button pictures are the language's.
        const std::string suffix = "_" + std::to_string(c.language);
        EXPECT_EQ(std::string(Sprite_GetName(int(InstanceBuiltin("obj_button_new_game", "sprite_index")))), "spr_new_game" + suffix);
    }
}

// The archive's fonts are sized in points at 96 dpi, the scale font_add
// gives a font file, so a font added at run time at the same size (as the
// three Asian languages' are) sets text as wide and as high as the archive
// font does. Sized in pixels instead, every archive font came out three
// quarters of its size.
TEST_F(VarnholtLanguages, ArchiveFontsMeasureAsTheirFileAddedAtTheSameSize)
{
    const struct {
        int font;
        const char* file;
        double size;
    } cases[] = {
        {varnholt::font_resources, "DejaVuSans.ttf", 9},
        {varnholt::font_resources_bold, "DejaVuSans-Bold.ttf", 9},
        {varnholt::font_dialog, "DejaVuSans.ttf", 17},
        {varnholt::font_menu, "DejaVuSans-Bold.ttf", 27},
    };
    vg::GameOptions o;
    o.prepareGameFolder = [](const std::filesystem::path& game) {
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            std::filesystem::copy_file(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file, game / file,
                                       std::filesystem::copy_options::overwrite_existing);
    };
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    const std::string text = "Wood 120/140  Day 12  -23.5";
    auto measure = [&](double font) {
        vg::CallBuiltin("draw_set_font", {font});
        return std::pair{vg::CallBuiltinAs(nullptr, "string_width", {kit::Val(text)}),
                         vg::CallBuiltinAs(nullptr, "string_height", {kit::Val(text)})};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(" at ") + std::to_string(int(c.size)));
        // Glyphs 32-383, as the archive holds them.
        const double added = vg::CallBuiltinAs(nullptr, "font_add", {kit::Val(c.file), c.size, false, false, 32, 383});
        ASSERT_GE(added, 0);
        const auto [archiveWidth, archiveHeight] = measure(c.font);
        const auto [addedWidth, addedHeight] = measure(added);
        ASSERT_GT(addedWidth, 0);
        EXPECT_NEAR(archiveWidth, addedWidth, std::max(2.0, addedWidth * 0.03));
        EXPECT_NEAR(archiveHeight, addedHeight, 2);
        vg::CallBuiltin("font_delete", {added});
    }
}

// The main menu and the settings page in each of the three languages, saved
// for a person to look at; drawing the menu with pixels is slow on one core,
// so it runs by hand (--gtest_also_run_disabled_tests).
TEST_F(VarnholtLanguages, DISABLED_MenusInEachLanguageAsPictures)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(3);
    Click(258, 400 + 70 * 3 + 22);
    for (const char* code : {"kr", "cn", "jp"}) {
        MouseMove(1100, 410 + 45);
        Frames(2);
        Tap(kLeft);
        Frames(3);
        Frame(std::string("ct3_settings_") + code + ".png");
    }
    // Back to the main menu, in Japanese.
    Tap(27);
    Frames(3);
    MouseMove(10, 10);
    Frames(2);
    Frame("ct3_menu_jp.png");
}

} // namespace

} // namespace ContentFonts_test
