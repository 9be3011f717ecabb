// Objects with sprites for the collision tests: the object game of
// tests/Object with a sprite table, the collision options and the instance
// builtins registered.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Function/Function_Groups.h"
#include "Object/Collision_Tree.h"
#include "Object/ObjectFixture.h"
#include "Option/GameOptions.h"
#include "Sprite/SpriteTestUtil.h"

class CCollisionGame : public CObjectGame {
public:
    // The option flags by bit number.
    static void SetOptions(bool tree, bool roundedBounds)
    {
        Options_SetDefaults();
        Options_Get().flag[26] = tree;           // collision tree
        Options_Get().flag[27] = roundedBounds;  // rounded bounds
    }

    // A square sprite of one frame, its box the whole frame, origin 0.
    static archive::SpriteDesc Sized(const char* name, int32_t size)
    {
        archive::SpriteDesc s;
        s.name = name;
        s.width = s.height = size;
        s.bboxRight = s.bboxBottom = size - 1;
        s.frames.resize(1);
        return s;
    }

    // Sprite 0: 16 x 16, box 0..15, not precise. Sprite 1: 4 x 4, precise,
    // one diagonal of pixels. Sprite 2: like 1 with two frames.
    static std::vector<std::optional<archive::SpriteDesc>> StandardSprites()
    {
        archive::SpriteDesc square = Sized("square", 16);
        archive::SpriteDesc diagonal = Sized("diagonal", 4);
        diagonal.precise = true;
        diagonal.masks = {archive::MaskFromRows({"#...", ".#..", "..#.", "...#"})};
        archive::SpriteDesc animated = diagonal;
        animated.name = "animated";
        animated.frames.resize(2);
        animated.masks.push_back(animated.masks[0]);
        return {square, diagonal, animated};
    }

    static int Count(const std::string& code)
    {
        int n = 0;
        for (auto& r : Log()) n += r.code == code;
        return n;
    }

protected:
    void LoadWithSprites(const std::vector<std::optional<archive::ObjectDesc>>& objects,
                         const std::vector<TestCode>& codes = {}, bool tree = false, bool rounded = false)
    {
        Load(objects, codes);
        // Loading the archive read its options chunk.
        SetOptions(tree, rounded);
        ObjectLists_BuildCollisionPairs();
        sprites = std::make_unique<CSpriteTableFixture>(StandardSprites());
        ASSERT_TRUE(sprites->result);
        Code_Function_Free();
        Function_Instance_Register();
    }
    void TearDown() override
    {
        CObjectGame::TearDown();
        RTree_Free();
        sprites.reset();
        Code_Function_Free();
        Options_SetDefaults();
    }
    CInstance* At(int32_t object, float x, float y)
    {
        CInstance* inst = room->CreateInstance(x, y, object);
        return inst;
    }
    // Calls a builtin by name with real arguments; the result as a real
    // (bools as 0 or 1).
    static double Call(const char* name, CInstance* self, std::vector<double> args = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue> values(args.size());
        std::vector<RValue*> pointers;
        for (size_t i = 0; i < args.size(); ++i) {
            RValue_SetReal(&values[i], args[i]);
            pointers.push_back(&values[i]);
        }
        RValue result;
        RValue_SetReal(&result, -12345);
        Builtin_CallById(self, self, &result, int32_t(args.size()), id, pointers.data());
        const double r = result.kind == VALUE_REAL || result.kind == VALUE_BOOL ? result.val : -12345;
        RValue_Release(&result);
        return r;
    }

    std::unique_ptr<CSpriteTableFixture> sprites;
};
