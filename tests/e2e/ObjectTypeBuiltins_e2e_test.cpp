// The object definition builtins as a game meets them: a written game adds
// definitions, names them, reads and changes their sprite, mask, flags and
// parents (a cycle, a missing parent, clearing), clears an event, deletes a
// definition twice, and calls every builtin on a definition that does not
// exist and with arguments of the wrong kind; every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace ObjectTypeBuiltins_e2e_test {

using namespace archive;

namespace {

struct CObjectCalls : CBuiltinCalls {
    CObjectCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Every getter of one definition.
    CObjectCalls& Fields(double object)
    {
        for (const char* name : {"object_exists", "object_get_sprite", "object_get_solid", "object_get_visible",
                                 "object_get_persistent", "object_get_mask", "object_get_parent",
                                 "object_get_physics"})
            Show(name, {object});
        return *this;
    }
};

} // namespace

TEST(ObjectTypeBuiltinsRun, DefinitionsAnswerAsBefore)
{
    CObjectCalls k;
    k.Text("@mark").Print();
    k.Show("object_add", {}).Show("object_add", {}).Show("object_add", {});
    k.Show("object_get_name", {0}).Show("object_name", {1}).Show("object_get_name", {9});
    k.Fields(0);
    k.Show("object_set_sprite", {0, 4}).Show("object_set_mask", {0, 5}).Show("object_set_solid", {0, 1});
    k.Show("object_set_visible", {0, 0}).Show("object_set_persistent", {0, 1}).Show("object_set_collisions", {0, 1});
    k.Fields(0);
    k.Show("object_set_solid", {0, 0}).Show("object_set_visible", {0, 1}).Fields(0);

    // Parents: set, an ancestor test, a cycle, itself, a missing one, cleared.
    k.Show("object_set_parent", {1, 0}).Show("object_set_parent", {2, 1}).Show("object_get_parent", {2});
    for (double a : {0, 1, 2, 9}) k.Show("object_is_ancestor", {2, a});
    k.Show("object_is_ancestor", {0, 2}).Show("object_is_ancestor", {9, 0});
    k.Show("object_set_parent", {0, 2}).Show("object_get_parent", {0});
    k.Show("object_set_parent", {1, 1}).Show("object_get_parent", {1});
    k.Show("object_set_parent", {1, 9}).Show("object_get_parent", {1});
    k.Show("object_set_parent", {1, -1}).Show("object_get_parent", {1}).Show("object_is_ancestor", {2, 0});
    k.Show("object_set_parent", {9, 0});

    // Events: clearing one that is absent or cannot be held, the deprecated add.
    for (const std::vector<double>& e : std::vector<std::vector<double>>{{0, 0, 0}, {0, -1, 0}, {0, 99, 0}, {0, 0, -1},
                                                                         {9, 0, 0}})
        k.Show("object_event_clear", e);
    k.Show("object_event_add", {0, 0, 0, 0});

    // Deleting, twice, and a definition that does not exist.
    k.Show("object_delete", {2}).Show("object_exists", {2}).Show("object_delete", {2});
    for (double o : {2, -1}) {
        k.Fields(o);
        k.Show("object_set_sprite", {o, 4}).Show("object_set_mask", {o, 5}).Show("object_set_solid", {o, 1});
        k.Show("object_set_visible", {o, 1}).Show("object_set_persistent", {o, 1});
        k.Show("object_set_collisions", {o, 1});
    }

    // Arguments of the wrong kind are read only once the definition is found;
    // the last one read ends the run.
    k.Text("yes").Nums({9}).Call("object_set_solid", 2).Print();
    k.Text("yes").Nums({9}).Call("object_set_visible", 2).Print();
    k.Text("s").Nums({9}).Call("object_set_sprite", 2).Print();
    k.Text("s").Nums({0}).Call("object_set_sprite", 2).Print();
    k.Show("object_get_sprite", {0});
    k.Text("p").Nums({9}).Call("object_is_ancestor", 2).Print();
    k.Text("0").Call("object_exists", 1).Print();
    k.Text("yes").Nums({0}).Call("object_set_solid", 2).Print();
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n1\n2\n__newobject0\n__newobject1\n<undefined>\n1\n-1\n0\n1\n0\n-1\n-1\n0\n0\n0\n0\n0\n0\n0\n"
              "1\n4\n1\n0\n1\n5\n-1\n0\n0\n0\n1\n4\n0\n1\n1\n5\n-1\n0\n0\n0\n1\n1\n1\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Creating a cycle in the parent relation.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n0\n-1\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Setting a non-existing parent.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n0\n0\n0\n-1\n0\n0\n0\n0\n0\n0\n0\nobject_event_add :: deprecated function\n0\n1\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing object.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n0\n0\n-1\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n-1\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "object_set_solid argument 2 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

// The older format's depth of a definition.
TEST(ObjectTypeBuiltinsRun, OlderFormatDepthsAnswerAsBefore)
{
    CObjectCalls k;
    k.Text("@mark").Print();
    k.Show("object_add", {}).Show("object_get_depth", {0}).Show("object_set_depth", {0, -5});
    k.Show("object_get_depth", {0}).Show("object_set_depth", {9, 1}).Show("object_get_depth", {9});
    k.Text("@mark").Print();
    HeaderDesc h;
    h.majorVersion = 1;
    EXPECT_EQ(BetweenMarks(k.Run(h).output, "@mark"), "0\n0\n0\n-5\n0\n-1\n");
}

} // namespace ObjectTypeBuiltins_e2e_test
