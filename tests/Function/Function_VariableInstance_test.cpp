// Instance variables and alarms by name and number, on instances of a
// loaded game.
#include "Object/ObjectFixture.h"

#include "Code/Builtin_Table.h"
#include "Code/Code_Variable.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Function/Function_Groups.h"
#include "Variable/Variable_Registration.h"

namespace Function_VariableInstance_test {

using archive::ObjectDesc;

namespace {

class VariableInstanceBuiltins : public CObjectGame {
protected:
    void SetUp() override
    {
        Code_Function_Free();
        Function_Misc_Register();
        Variable_InitBuiltins();
        Code_Variable_Init(0, 4, 0);
        // The game's code names an instance variable: instances get a slot
        // block.
        Code_Variable_SetSlot("hp", -1, 0);
        Load({ObjectDesc{.name = "A"}}, {});
    }
    void TearDown() override
    {
        CObjectGame::TearDown();
        for (RValue& v : m_owned) RValue_Release(&v);
        RValue_Release(&m_result);
        Code_Variable_Init(0, 0, 0);
        Variable_InitBuiltins();
        Code_Function_Free();
    }
    RValue S(const char* text)
    {
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }
    RValue R(double d) { return vt::Real(d); }
    // The result stays valid until the next call.
    RValue& Call(const char* name, CInstance* self, std::vector<RValue> args)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        RValue_Release(&m_result);
        RValue_SetUndefined(&m_result);
        Builtin_CallById(self, self, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }
    std::vector<RValue> m_owned;
    RValue m_result{};
};

} // namespace

TEST_F(VariableInstanceBuiltins, ReadWriteAndListByInstanceId)
{
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    const double idA = a->m_id, idB = b->m_id;

    Call("variable_instance_set", nullptr, {R(idA), S("hp"), R(12)});
    EXPECT_EQ(Call("variable_instance_get", nullptr, {R(idA), S("hp")}).val, 12.0);
    // Known name, never set on b; unknown name; no such instance; self is not an id.
    EXPECT_EQ(Call("variable_instance_get", nullptr, {R(idB), S("hp")}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_instance_get", nullptr, {R(idA), S("mana")}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_instance_get", nullptr, {R(999), S("hp")}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_instance_get", a, {R(-1), S("x")}).kind, uint32_t(VALUE_UNDEFINED));

    // Built-ins go through their rows.
    Call("variable_instance_set", nullptr, {R(idB), S("x"), R(40)});
    EXPECT_EQ(b->m_x, 40.0f);
    EXPECT_EQ(Call("variable_instance_get", nullptr, {R(idB), S("x")}).val, 40.0);

    // exists walks the target: an id, self, or every instance of the object.
    const struct {
        double target;
        const char* name;
        bool exists;
    } cases[] = {{idA, "hp", true}, {idB, "hp", false}, {0, "hp", true},     {-1, "hp", false},
                 {idB, "x", true},  {idA, "nope", false}, {-3, "hp", true}, {999, "x", false}};
    for (const auto& c : cases) {
        RValue& r = Call("variable_instance_exists", b, {R(c.target), S(c.name)});
        EXPECT_EQ(r.kind, uint32_t(VALUE_BOOL)) << c.target << " " << c.name;
        EXPECT_EQ(r.val != 0, c.exists) << c.target << " " << c.name;
    }
    a->m_deactivated = 1;
    EXPECT_EQ(Call("variable_instance_exists", b, {R(idA), S("hp")}).val, 0.0);
    a->m_deactivated = 0;

    // Only named-property maps are listed; these instances keep their
    // variables in slot blocks.
    RValue& names = Call("variable_instance_get_names", nullptr, {R(idA)});
    ASSERT_EQ(names.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(RValue_ArrayElementPtr(&names, 0), nullptr);
    RValue& none = Call("variable_instance_get_names", nullptr, {R(999)});
    ASSERT_EQ(none.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(RValue_ArrayElementPtr(&none, 0), nullptr);
}

TEST_F(VariableInstanceBuiltins, AlarmsOfTheCallingInstance)
{
    CInstance* a = Make(0);
    Call("alarm_set", a, {R(3), R(7)});
    EXPECT_EQ(a->GetAlarm(3), 7);
    EXPECT_EQ(Call("alarm_get", a, {R(3)}).val, 7.0);
    Call("alarm_set", a, {R(12), R(5)}); // outside 0 .. 11: nothing
    EXPECT_EQ(Call("alarm_get", a, {R(12)}).val, -1.0);
    EXPECT_EQ(Call("alarm_get", a, {R(-1)}).val, -1.0);
    EXPECT_EQ(Call("alarm_get", nullptr, {R(0)}).val, -1.0);
}

}  // namespace Function_VariableInstance_test
