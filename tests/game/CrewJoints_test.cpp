// The crew hang together: every member, in every skin, walking, at the
// axe's stroke, falling and lying dead, is drawn as one piece from the head
// to the shoes, with no part floating apart from the next. And a member
// whose clothes change (snow suit, indoor clothes, the suit again) is drawn
// in the new clothes alone, as a member drawn fresh in them.
#include <algorithm>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Platform/MemoryManager.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace CrewJoints_test {

namespace {

using namespace varnholt;

double Call(const char* name, std::vector<kit::Val> args, CInstance* self = nullptr)
{
    return vg::CallBuiltinAs(self, name, std::move(args));
}

// A surface's pixels (0xAARRGGBB, top row first).
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Covered enough to show: an edge feathered to nothing does not join
    // two parts.
    bool Solid(int x, int y) const { return (At(x, y) >> 24) > 96; }
};

// A piece of the drawing: 8-connected solid pixels.
struct Piece {
    int left, top, right, bottom;  // inclusive
    size_t pixels;
};

// The pieces of the rectangle [x0, x1) x [y0, y1).
std::vector<Piece> Pieces(const Sheet& s, int x0, int x1, int y0, int y1)
{
    const int w = x1 - x0, h = y1 - y0;
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    std::vector<Piece> pieces;
    std::vector<std::pair<int, int>> stack;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (seen[size_t(y - y0) * size_t(w) + size_t(x - x0)] || !s.Solid(x, y)) continue;
            Piece p{x, y, x, y, 0};
            seen[size_t(y - y0) * size_t(w) + size_t(x - x0)] = 1;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++p.pixels;
                p.left = std::min(p.left, cx);
                p.right = std::max(p.right, cx);
                p.top = std::min(p.top, cy);
                p.bottom = std::max(p.bottom, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
                        char& m = seen[size_t(ny - y0) * size_t(w) + size_t(nx - x0)];
                        if (m || !s.Solid(nx, ny)) continue;
                        m = 1;
                        stack.push_back({nx, ny});
                    }
            }
            pieces.push_back(p);
        }
    return pieces;
}

class VarnholtCrewJoints : public vg::CVarnholtGame {
protected:
    // Draws into a cleared surface through the calls given and reads it
    // back; saved as a picture of that name in the test folder when
    // pictures are asked for (VARNHOLT_SHOTS=1).
    template <class F>
    Sheet Draw(int width, int height, const std::string& png, F draw)
    {
        const int surface = int(Call("surface_create", {width, height}));
        Call("surface_set_target", {surface});
        Call("draw_clear_alpha", {0, 0});
        draw();
        Call("surface_reset_target", {});
        Sheet s;
        s.width = width;
        s.height = height;
        PlatformTexture* texture = TextureList_GetHandle(SurfaceTable_GetTexture(surface));
        uint32_t* block = texture ? D3DTexture_ReadPixels(texture, 0, 0, width, height) : nullptr;
        if (block) {
            s.pixels.assign(block, block + size_t(width) * size_t(height));
            MemoryManager_Free(block);
            std::vector<uint32_t> rgba = s.pixels;
            Image_SwapRedBlue(rgba.data(), rgba.size());
            std::vector<uint8_t> encoded;
            if (ShotsWanted() && PNG_Encode(rgba.data(), width, height, encoded)) WriteFile(png, encoded);
        } else {
            ADD_FAILURE() << "nothing read back from surface " << surface;
            s.pixels.assign(size_t(width) * size_t(height), 0);
        }
        Call("surface_free", {surface});
        return s;
    }
    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        if (FILE* f = std::fopen((::testing::TempDir() + name).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
};

const std::pair<int, const char*> kCrew[] = {
    {spr_halun, "halun"}, {spr_mireva, "mireva"},   {spr_brek, "brek"}, {spr_nyra, "nyra"},
    {spr_olva, "olva"},   {spr_dorvick, "dorvick"}, {spr_corb, "corb"}, {spr_ravmund, "ravmund"},
};
const char* const kSkins[] = {"inside_1", "inside_2", "suit"};

// At the game's scale 0.5 a standing member is 220 px tall; lying, 220 px
// long. Each pose gets a cell of its own, its root at the cell's middle
// 300 px down.
constexpr double kScale = 0.5;
constexpr int kCell = 330, kRow = 330, kGround = 300;

TEST_F(VarnholtCrewJoints, EveryMemberIsOnePieceInEverySkinAndPose)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    const struct {
        const char* animation;
        double frame;
    } poses[] = {{"walk", 0},         {"walk", 15},   {"walk", 30},           {"walk", 45},          {"timberman", 931},
                 {"timberman", 946}, {"death_1", 3}, {"death_1_perm", 0}, {"death_2_perm", 0}};
    const int columns = int(std::size(poses));
    for (const auto& one : kCrew) {
        // (Named, not bound: a lambda below uses them.)
        const auto sprite = one.first;
        const char* const name = one.second;
        SCOPED_TRACE(name);
        const Sheet s = Draw(kCell * columns, kRow * 3, std::string("joints_") + name + ".png", [&] {
            for (int k = 0; k < 3; ++k)
                for (int n = 0; n < columns; ++n)
                    Call("draw_skeleton", {sprite, poses[n].animation, kSkins[k], poses[n].frame,
                                           kCell * n + kCell / 2, kRow * k + kGround, kScale, kScale, 0, 0xFFFFFF, 1});
        });
        for (int k = 0; k < 3; ++k)
            for (int n = 0; n < columns; ++n) {
                SCOPED_TRACE(std::string(kSkins[k]) + " " + poses[n].animation + " " + std::to_string(int(poses[n].frame)));
                const std::vector<Piece> pieces = Pieces(s, kCell * n, kCell * (n + 1), kRow * k, kRow * (k + 1));
                ASSERT_FALSE(pieces.empty());
                std::string where;
                for (const Piece& p : pieces)
                    where += " (" + std::to_string(p.left - kCell * n - kCell / 2) + ", " +
                             std::to_string(p.top - kRow * k - kGround) + ") " + std::to_string(p.pixels) + " px;";
                EXPECT_EQ(pieces.size(), 1u) << "pieces, left and top from the root:" << where;
                // The one piece spans the figure: from the head down to the
                // shoes on the ground (lying, along the ground), not only
                // part of it; and no part of it reaches the cell's edge.
                const Piece& p = *std::max_element(pieces.begin(), pieces.end(),
                                                   [](const Piece& a, const Piece& b) { return a.pixels < b.pixels; });
                EXPECT_GE(p.bottom - kRow * k, kGround - 6);
                EXPECT_GT(std::max(p.bottom - p.top, p.right - p.left), 200);
                EXPECT_GT(p.left, kCell * n);
                EXPECT_LT(p.right, kCell * (n + 1) - 1);
                EXPECT_GT(p.top, kRow * k);
            }
    }
}

// An instance changes its clothes as the game's members do (the suit put on
// going out, indoor clothes coming in): each time it is drawn in the new
// skin's parts only, the pixels it shows those of the member drawn fresh in
// that skin.
TEST_F(VarnholtCrewJoints, AChangeOfClothesLeavesNothingOfTheOldOnes)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    const char* const changes[] = {"suit", "inside_1", "suit", "inside_2", "inside_1"};
    const int columns = int(std::size(changes));
    const double id = Call("instance_create", {0, 0, obj_capsule_front});
    CInstance* member = Instance_Find(int32_t(id));
    ASSERT_NE(member, nullptr);
    for (const auto& one : kCrew) {
        // (Named, not bound: a lambda below uses them.)
        const auto sprite = one.first;
        const char* const name = one.second;
        SCOPED_TRACE(name);
        member->FreeSkeleton();
        member->m_spriteIndex = sprite;
        member->m_imageXScale = member->m_imageYScale = float(kScale);
        member->m_imageIndex = 0;
        Call("skeleton_animation_set", {"walk"}, member);
        // The instance: a change, a pose, a drawing; then the same poses
        // drawn fresh.
        const Sheet worn = Draw(kCell * columns, kRow, std::string("clothes_") + name + ".png", [&] {
            for (int n = 0; n < columns; ++n) {
                Call("skeleton_skin_set", {changes[n]}, member);
                member->m_x = float(kCell * n + kCell / 2);
                member->m_y = float(kGround);
                member->m_imageIndex = float(10 * n);
                Call("draw_self", {}, member);
            }
        });
        const Sheet fresh = Draw(kCell * columns, kRow, std::string("clothes_") + name + "_fresh.png", [&] {
            for (int n = 0; n < columns; ++n)
                Call("draw_skeleton", {sprite, "walk", changes[n], 10 * n, kCell * n + kCell / 2, kGround, kScale, kScale,
                                       0, 0xFFFFFF, 1});
        });
        for (int n = 0; n < columns; ++n) {
            SCOPED_TRACE(std::string("change ") + std::to_string(n) + " to " + changes[n]);
            size_t differing = 0, shown = 0;
            for (int y = 0; y < kRow; ++y)
                for (int x = kCell * n; x < kCell * (n + 1); ++x) {
                    shown += fresh.Solid(x, y);
                    differing += worn.Solid(x, y) != fresh.Solid(x, y) || (worn.Solid(x, y) && worn.At(x, y) != fresh.At(x, y));
                }
            EXPECT_GT(shown, 2000u);
            EXPECT_EQ(differing, 0u);
        }
    }
}

} // namespace

} // namespace CrewJoints_test
