// The timeline resource builtins as a game meets them: a written game adds
// timelines, names them, fills, replaces and clears their moments, reads
// their size and last moment, deletes one (twice), and calls every builtin on
// a timeline that does not exist; every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace TimelineBuiltins_e2e_test {

using namespace archive;

namespace {

// Writes a game whose script calls timeline builtins one after another, runs it, and compares the
// printed text as a whole. Show adds one call and the printing of its answer, then returns the
// object, so chained calls run in the order they are written; Shape uses Show to print three
// answers about one timeline. The calls share the game's timelines, so each expected answer
// depends on the calls before it.
struct CTimelineCalls : CBuiltinCalls {
    CTimelineCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    CTimelineCalls& Shape(double timeline)
    {
        // An empty timeline prints 1, 0, 0 here and a missing one 0, -1, -1, so the last two
        // answers also tell the cases apart.
        return Show("timeline_exists", {timeline}).Show("timeline_size", {timeline}).Show("timeline_max_moment", {timeline});
    }
};

} // namespace

TEST(TimelineBuiltinsRun, TimelinesAnswerAsBefore)
{
    CTimelineCalls k;
    k.Text("@mark").Print();
    k.Show("timeline_add", {}).Show("timeline_add", {});
    k.Show("timeline_get_name", {0}).Show("timeline_name", {1}).Show("timeline_get_name", {9});
    k.Shape(0);
    k.Show("timeline_moment_add_script", {0, 30, 4}).Show("timeline_moment_add_script", {0, 10, 5});
    // Moment 10 is added twice but counts once: after 30, 10, 20 and 10 the answers are 1, 3, 30.
    // The last moment is the highest one, not the newest.
    k.Show("timeline_moment_add_script", {0, 20, 6}).Show("timeline_moment_add_script", {0, 10, 7}).Shape(0);
    k.Show("timeline_moment_clear", {0, 30}).Shape(0);
    k.Show("timeline_moment_clear", {0, 99}).Shape(0);
    // Prints a deprecation notice and answers 0; the size stays 2 and the last moment 20.
    k.Show("timeline_moment_add", {0, 40, 1}).Shape(0);
    k.Show("timeline_clear", {0}).Shape(0);
    k.Show("timeline_moment_add_script", {1, 5, 1}).Shape(1);
    // The second delete prints an error box and still answers 0, and the run goes on to the calls
    // below.
    k.Show("timeline_delete", {1}).Shape(1).Show("timeline_delete", {1});
    // The new timeline gets id 2, not the deleted 1, so id 1 must still answer as missing.
    k.Show("timeline_add", {}).Shape(1).Show("timeline_get_name", {1});
    // A timeline that does not exist.
    for (double t : {9, -1}) {
        k.Show("timeline_moment_clear", {t, 1}).Show("timeline_clear", {t});
        k.Show("timeline_moment_add_script", {t, 1, 1}).Shape(t).Show("timeline_delete", {t});
    }
    // The text "0" is taken as timeline 0, which was cleared but not deleted, so the answer is 1.
    k.Text("0").Call("timeline_exists", 1).Print();
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n1\n__newtimeline0\n__newtimeline1\n<undefined>\n1\n0\n0\n0\n0\n0\n0\n1\n3\n30\n0\n1\n2\n20\n0\n"
              "1\n2\n20\ntimeline_moment_add :: deprecated function\n0\n1\n2\n20\n0\n1\n0\n0\n0\n1\n1\n5\n1\n0\n"
              "-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing timeline.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "2\n0\n-1\n-1\n<undefined>\n0\n0\n0\n0\n-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing timeline.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n0\n-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing timeline.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n");
}

} // namespace TimelineBuiltins_e2e_test
