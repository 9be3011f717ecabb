// A property set from its own value plus or minus a number
// (`o.x = o.x + v`, `this.x = this.x - v`), which the VM runs as one step
// while the property is a writable number: every other case must come out
// as the instructions give it one by one. Each form of the update (the
// object from a local or self, the operand from a local or an argument, add
// or subtract) meets, at the same code, objects of other layouts, strings,
// frozen objects, accessors, prototypes, deleted properties, a target that
// is no object and, for self, an instance.
#include "Javascript/ObjectGame.h"

namespace PropertyUpdates_test {

using namespace objgame;

namespace {

const std::vector<std::string> kProperties = {"x", "y", "w", "m", "message"};

// Pushes the instance of the object model's operator: add or subtract.
void Operator(Code& c, bool add)
{
    c.e.a.Op(add ? OP_ADD : OP_SUB, vmasm::V, vmasm::V);
}

struct Form {
    const char* script;
    bool self;     // this.x (called as o.m(v)); else a local's x (called as f(o, v))
    bool byLocal;  // the operand from a local; else the argument itself
    bool add;
    // What it prints, one line each (self forms begin with the instance's).
    std::vector<std::string> lines;
};

// The script of a form.
void AddScript(Game& g, const Form& f)
{
    Code s = g.Script(f.script, f.self ? 1 : 2);
    const int32_t value = f.self ? 0 : 1;
    if (!f.self) s.e.Arg(0), s.Set("a");
    if (f.byLocal) s.e.Arg(value), s.Set("b");
    const auto object = [&](Code& c) -> Code& { return f.self ? c.Call("@@This@@", 0) : c.Get("a"); };
    object(s).Prop("x");
    if (f.byLocal) s.Get("b");
    else s.e.Arg(value);
    Operator(s, f.add);
    object(s).SetProp("x");
}

// Runs the form on local's object with the value on top.
void Apply(Code& m, const Form& f, const std::string& local)
{
    if (f.self) m.Method(local, "m", 1).Pop();
    else m.Get(local).Call(f.script, 2).Pop();
}

void Show(Code& m, const std::string& local)
{
    m.Get(local).Prop("x").PrintText();
}

// An object {x: value} in local (value pushed by push).
template <class Push>
void NewObject(Code& m, const Form& f, int32_t method, const std::string& local, Push push, bool otherLayout = false)
{
    push(m);
    m.Str("x");
    if (otherLayout) m.Num(10).Str("w");
    if (f.self) m.ScriptRef(method).Str("m");
    m.Call("@@NewObject@@", otherLayout ? (f.self ? 6 : 4) : (f.self ? 4 : 2)).Set(local);
}

const std::string kUnresolved = "Variable <unknown>.x(100000, -2147483648) cannot be resolved.";

const Form kForms[] = {
    {"scr_local_local_add", false, true, true,
     {"7", "9", "3", "11", "st", "4", "1", "42", "104", "4", "8", "3", kUnresolved, "4"}},
    {"scr_local_arg_sub", false, false, false,
     {"3", "1", "-1", "-1", "-2", "1", "42", "-102", "-2", "4", "-3", kUnresolved, "-4"}},
    {"scr_self_arg_add", true, false, true, {"7", "7", "9", "3", "11", "st", "4", "1", "42", "104", "4", "8", "3"}},
    {"scr_self_local_sub", true, true, false, {"3", "3", "1", "-1", "-1", "-2", "1", "42", "-102", "-2", "4", "-3"}},
};

} // namespace

TEST(ObjectPropertyUpdates, EveryFormGivesWhatItsStepsGiveOverChangingObjects)
{
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.script);
        Game g;
        g.properties = kProperties;
        AddScript(g, f);
        g.Script("scr_42", 0).Num(42).Ret();
        const int32_t method = g.ScriptId(f.script);
        Code m = g.Main();
        const auto num = [](double v) { return [v](Code& c) { c.Num(v); }; };
        NewObject(m, f, method, "a", num(5));
        m.Num(2), Apply(m, f, "a"), Show(m, "a");  // 7 / 3
        m.Num(2), Apply(m, f, "a"), Show(m, "a");  // 9 / 1
        // Another layout at the same code, then the first again.
        NewObject(m, f, method, "b", num(1), true);
        m.Num(2), Apply(m, f, "b"), Show(m, "b");  // 3 / -1
        m.Num(2), Apply(m, f, "a"), Show(m, "a");  // 11 / -1
        // Values that are not numbers: strings joined, a bool as a number.
        if (f.add) {
            NewObject(m, f, method, "c", [](Code& c) { c.Str("s"); });
            m.Str("t"), Apply(m, f, "c"), Show(m, "c");  // st
        }
        m.Bool(true), Apply(m, f, "b"), Show(m, "b");
        // A frozen object keeps its value.
        NewObject(m, f, method, "e", num(1));
        m.Get("e").Static("Object", "freeze", 1).Pop();
        m.Num(2), Apply(m, f, "e"), Show(m, "e");  // 1
        // An accessor without a setter: the getter's 42 stays.
        NewObject(m, f, method, "d", [&](Code& c) { c.ScriptRef(g.ScriptId("scr_42")).Num(0).Call("@@NewProperty@@", 2); });
        m.Num(2), Apply(m, f, "d"), Show(m, "d");  // 42
        // Read from the prototype, written as an own property.
        m.Get("b").Static("Object", "create", 1).Set("f");
        m.Num(100), Apply(m, f, "f"), Show(m, "f"), Show(m, "b");
        // Deleted and set again between two updates.
        m.Get("a").e.Ref(0x45, vmasm::V, 8, -9, "x", kNoIndex | kScopeInWord);
        m.e.a.Popz(vmasm::I);
        m.Num(6).Get("a").SetProp("x");
        m.Num(2), Apply(m, f, "a"), Show(m, "a");  // 8 / 4
        m.Num(0).Str("x").Call("@@NewObject@@", 2).Set("a");
        if (f.self) m.ScriptRef(method).Get("a").SetProp("m");
        m.Num(3), Apply(m, f, "a"), Show(m, "a");  // 3 / -3: a fresh object at the same code
        // A target that is no object (local forms: undefined in the local).
        if (!f.self) {
            m.Get("a").Prop("y").Set("h");
            m.TryCatch([&](Code& c) { c.Num(1), Apply(c, f, "h"); }, "h",
                       [](Code& c) { c.Get("h").Prop("message").PrintText(); });
            m.Num(1), Apply(m, f, "a"), Show(m, "a");
        }
        // Self forms on the room's instance, whose x is one of its variables.
        if (f.self) {
            Code c = g.CreateOfA();
            c.Num(5).Call("@@This@@", 0).SetProp("x");
            c.Num(2).Call(f.script, 1).Pop();
            c.Call("@@This@@", 0).Prop("x").PrintText();
        }
        const auto r = RunGame(g);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        EXPECT_EQ(Lines(r.output), f.lines) << r.output;
    }
}

// Runs that differ from the update in one place (another local's object is
// read, or another property written) are not one step, and a branch into
// the middle of an update runs the rest of it alone. (Each runs more than
// once: an access site takes its fast form from its second run on.)
TEST(ObjectPropertyUpdates, NearShapesAndABranchIntoTheMiddleRunStepByStep)
{
    Game g;
    g.properties = kProperties;
    // scr_near(a, b, c): a.x = b.x + c; a.y = a.x + c
    Code s = g.Script("scr_near", 3);
    s.e.Arg(0), s.Set("a"), s.e.Arg(1), s.Set("b"), s.e.Arg(2), s.Set("c");
    s.Get("b").Prop("x").Get("c").e.Add();
    s.Get("a").SetProp("x");
    s.Get("a").Prop("x").Get("c").e.Add();
    s.Get("a").SetProp("y");
    Code m = g.Main();
    m.Num(1).Str("x").Num(10).Str("y").Call("@@NewObject@@", 4).Set("a");
    m.Num(100).Str("x").Call("@@NewObject@@", 2).Set("b");
    for (double c : {5, 7}) {
        m.Num(c).Get("b").Get("a").Call("scr_near", 3).Pop();
        Show(m, "a"), Show(m, "b"), m.Get("a").Prop("y").PrintText();
    }
    // e.x = e.x + 5 four times; the second time its store is also reached
    // with 1000 on the stack.
    m.Num(0).Str("x").Call("@@NewObject@@", 2).Set("e");
    m.Num(5).Set("c");
    m.Num(0).Set("d");
    m.e.a.Label("top");
    m.Get("e").Prop("x").Get("c").e.Add();
    m.e.a.Label("store");
    m.Get("e").SetProp("x");
    Show(m, "e");
    m.Get("d").Num(1).e.Add();
    m.Set("d");
    m.Get("d").Num(2);
    m.e.a.Set(12, vmasm::V, vmasm::V).BrFalse("next");
    m.Num(1000);
    m.e.a.Br("store");
    m.e.a.Label("next");
    m.Get("d").Num(4);
    m.e.a.Set(1, vmasm::V, vmasm::V).BrTrue("top");
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"105", "100", "110", "107", "100", "114",  //
                                                        "5", "10", "1000", "1005"}))
        << r.output;
}

} // namespace PropertyUpdates_test
