// A physics room game loaded in-process: a 16 x 16 sprite that every object
// uses, objects and rooms from the archive writer, frames run one by one.
#pragma once
#include <box2d/box2d.h>

#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Function/Function_Groups.h"
#include "Variable/Variable_Registration.h"
#include "Object/Collision_Tree.h"
#include "Option/GameOptions.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"
#include "Run/RoomGame.h"
#include "Sprite/SpriteTestUtil.h"

class CPhysicsRoomGame : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        Variable_InitBuiltins();
        Function_Physics_Register();
    }
    void Start(const GameDesc& g)
    {
        Load(g);
        Options_SetDefaults();
        archive::SpriteDesc square;
        square.name = "square";
        square.width = square.height = 16;
        square.bboxRight = square.bboxBottom = 15;
        square.frames.resize(1);
        sprites = std::make_unique<CSpriteTableFixture>(std::vector<std::optional<archive::SpriteDesc>>{square});
        ASSERT_TRUE(sprites->result);
        Run_StartGame();
    }
    void TearDown() override
    {
        CRoomGame::TearDown();
        // Templates and joint records live for the process; a test leaves none.
        FixtureTemplate_FreeAll();
        PhysicsJoint_FreeAll();
        RTree_Free();
        sprites.reset();
        Options_SetDefaults();
    }
    // A physics object with the square as a box of the sprite's size.
    static archive::ObjectDesc Box(const std::string& name, float density, std::vector<archive::ObjectEventDesc> events = {})
    {
        archive::ObjectDesc o{.name = name, .sprite = 0};
        o.physics = true;
        o.shape = 1;
        o.density = density;
        o.restitution = 0.1f;
        o.linearDamping = 0.1f;
        o.angularDamping = 0.1f;
        o.friction = 0.2f;
        o.points = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        o.events = std::move(events);
        return o;
    }
    static double Get(CInstance* inst, const char* name, int index = 0)
    {
        return VariableValue(inst, name, index);
    }
    // NaN when the row reads nothing.
    static double VariableValue(CInstance* inst, const char* name, int index)
    {
        RValue out;
        RValue_SetReal(&out, 0);
        const int32_t id = Variable_FindBuiltin(name);
        EXPECT_GE(id, 0) << name;
        if (!Variable_Get(inst, id, index, &out)) return std::nan("");
        const double v = out.kind == VALUE_REAL ? out.val : std::nan("");
        RValue_Release(&out);
        return v;
    }
    static bool SetVariable(CInstance* inst, const char* name, double v)
    {
        RValue in;
        RValue_SetReal(&in, v);
        return Variable_Set(inst, Variable_FindBuiltin(name), INT32_MIN, &in);
    }
    CPhysicsScene* Scene() const { return Room_Current() ? Room_Current()->physicsScene : nullptr; }

    std::unique_ptr<CSpriteTableFixture> sprites;
};
