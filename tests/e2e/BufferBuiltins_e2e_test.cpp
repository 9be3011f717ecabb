// The buffer builtins as a game meets them: a written game makes buffers of
// each kind, writes, reads, peeks, pokes, seeks, fills, copies and resizes
// them, asks for digests and Base64 text, saves and loads a file, queues
// asynchronous saves in a group, and calls the builtins with bad sizes,
// missing buffers, missing surfaces and missing vertex buffers; every answer
// is printed as it is.
#include <regex>
#include <variant>

#include "e2e/BuiltinCalls.h"

namespace BufferBuiltins_e2e_test {

using namespace archive;

namespace {

using Arg = std::variant<double, std::string>;

// Both tests here write one long script of builtin calls, run it as a game and compare the printed
// answers with a single expected text. This type adds calls with mixed number and text arguments
// to CBuiltinCalls, and its methods return the derived type so that they can be chained. Buffers
// are addressed by the index their creation answered, and contents and positions carry over from
// call to call, so the order of the calls matters. Reports shortens the error boxes before the
// comparison. Each script ends with a call that stops the run, so nothing can be checked after it.
struct CBufferCalls : CBuiltinCalls {
    CBufferCalls& Push(const std::vector<Arg>& args)
    {
        // Arguments go on the stack last to first, which leaves the first on top: {3, 2, kS16, -2}
        // is pushed as -2, 4, 2, 3.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (const double* d = std::get_if<double>(&*it)) Num(*d);
            else Text(std::get<std::string>(*it));
        }
        return *this;
    }
    // Each Show adds the answer to the expected text, with a "!" line before it when the call
    // reports an error. Print takes the answer off the stack again.
    CBufferCalls& Show(const std::string& name, const std::vector<Arg>& args)
    {
        Push(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // For calls whose answer is not checked; it still has to be popped, or it would stay on the
    // stack under the next call's arguments.
    CBufferCalls& Do(const std::string& name, const std::vector<Arg>& args)
    {
        Push(args);
        Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // A buffer's size, position, kind and alignment.
    CBufferCalls& State(double id)
    {
        return Show("buffer_get_size", {id}).Show("buffer_tell", {id}).Show("buffer_get_type", {id}).Show(
            "buffer_get_alignment", {id});
    }
};

// The run's output with each error box cut down to "!<message>" ("!FATAL <message>"
// when the error ends the run).
std::string Reports(const std::string& output)
{
    // The pattern spells out the whole box, including the name of the room's creation code, so a
    // box of another shape stays uncut and fails the comparison. The message is taken as a single
    // line.
    static const std::regex box("ERROR!!! :: #+\n(FATAL )?ERROR in\naction number 1\nof Create Event\n"
                                "for object <undefined>:\n\n\n([^\n]*)\nat brl_RoomCC_first_Create\n#+\n-+\n\n");
    // $1 is empty when the box has no FATAL, which leaves just the "!" and the message.
    return std::regex_replace(output, box, "!$1$2\n");
}

// Buffer kinds and value types as the scripts number them.
constexpr double kFixed = 0, kGrow = 1, kWrap = 2, kFast = 3;
constexpr double kU8 = 1, kS16 = 4, kU32 = 5, kF32 = 8, kF64 = 9, kBool = 10, kString = 11, kText = 13;

} // namespace

TEST(BufferBuiltinsRun, TableAccessAndQueriesAnswerAsBefore)
{
    CBufferCalls k;
    // The opening mark cuts off what the runner prints while starting. PrintedBetweenMarks adds
    // the closing one, but a fatal error ends the run before it is printed, and then the output is
    // taken to its end.
    k.Text("@mark").Print();
    // Making buffers, and the sizes and alignments refused.
    k.Show("buffer_create", {16.0, kFixed, 1.0}).Show("buffer_create", {4.0, kGrow, 4.0});
    k.Show("buffer_create", {8.0, kWrap, 2.0}).Show("buffer_create", {8.0, kFast, 1.0});
    // Sizes 0 and -4 and alignments 0 and 1025 are each reported and answered with -1.
    k.Show("buffer_create", {0.0, kFixed, 1.0}).Show("buffer_create", {-4.0, kGrow, 1.0});
    k.Show("buffer_create", {8.0, kFixed, 0.0}).Show("buffer_create", {8.0, kFixed, 1025.0});
    k.State(0).State(1).State(2).State(3).State(99);
    // Text is accepted as an index: "1" answers for buffer 1, and "x" answers as 0 does.
    for (const Arg& a : std::vector<Arg>{0.0, 3.0, 4.0, 99.0, -1.0, std::string("1"), std::string("x")})
        k.Show("buffer_exists", {a}).Show("buffer_get_type", {a}).Show("buffer_get_alignment", {a});
    // The two string kinds have no fixed size and answer 0, as do 0 and 14.
    for (double t : {0.0, kU8, kS16, kU32, kF32, kF64, kBool, kString, 12.0, kText, 14.0}) k.Show("buffer_sizeof", {t});

    // Writing and reading back, through the fixed buffer's end.
    k.Show("buffer_write", {0.0, kU8, 200.0}).Show("buffer_write", {0.0, kS16, -300.0});
    k.Show("buffer_write", {0.0, kF32, 1.5}).Show("buffer_write", {0.0, kBool, 1.0});
    k.Show("buffer_write", {0.0, kString, std::string("hi")}).Show("buffer_write", {0.0, kU32, 7.0});
    // The writes so far take 1 + 2 + 4 + 1 bytes, 3 for "hi" with its end byte, and 4, so the
    // position is 15. The eight bytes of an f64 do not fit into the 16, so the write answers -2
    // and the position stays at 15.
    k.Show("buffer_write", {0.0, kF64, 2.0}).Show("buffer_tell", {0.0});
    k.Show("buffer_seek", {0.0, 0.0, 0.0});
    k.Show("buffer_read", {0.0, kU8}).Show("buffer_read", {0.0, kS16}).Show("buffer_read", {0.0, kF32});
    k.Show("buffer_read", {0.0, kBool}).Show("buffer_read", {0.0, kString}).Show("buffer_read", {0.0, kU32});
    // Both reads start at 15 and reach past the end. They report it, answer 0 and leave the
    // position alone, which the relative seek that follows depends on.
    k.Show("buffer_read", {0.0, kF64}).Show("buffer_read", {0.0, kU32});
    // The second argument picks the base: 1 counts from the position (15 - 4 = 11), 2 back from
    // the end (16 - 3 = 13), 0 from the start. The position 100 is not cut to the size, and a read
    // near the end of the script still starts from there.
    k.Show("buffer_seek", {0.0, 1.0, -4.0}).Show("buffer_seek", {0.0, 2.0, 3.0}).Show("buffer_seek", {0.0, 0.0, 100.0});
    k.Show("buffer_write", {99.0, kU8, 1.0}).Show("buffer_read", {99.0, kU8}).Show("buffer_seek", {99.0, 0.0, 0.0});

    // The growing buffer grows; the wrapping one wraps.
    for (double v : {1.0, 2.0, 3.0}) k.Show("buffer_write", {1.0, kU32, v});
    k.State(1);
    // Eight bytes hold two values, so 30 wraps round onto 10. The peeks then give 30 and 20, and
    // the position is 4.
    for (double v : {10.0, 20.0, 30.0}) k.Show("buffer_write", {2.0, kU32, v});
    k.State(2).Show("buffer_peek", {2.0, 0.0, kU32}).Show("buffer_peek", {2.0, 4.0, kU32});

    // Peeking, poking, filling, copying, resizing.
    k.Do("buffer_poke", {3.0, 2.0, kS16, -2.0}).Show("buffer_peek", {3.0, 2.0, kS16});
    // Peeks that reach outside the buffer answer 0 here without a report.
    k.Show("buffer_peek", {3.0, 7.0, kU32}).Show("buffer_peek", {3.0, -1.0, kU8});
    k.Show("buffer_poke", {3.0, 7.0, kU32, 1.0}).Show("buffer_poke", {99.0, 0.0, kU8, 1.0});
    k.Show("buffer_peek", {99.0, 0.0, kU8});
    k.Show("buffer_fill", {3.0, 0.0, kU8, 171.0, 8.0});
    for (double at : {0.0, 4.0, 7.0}) k.Show("buffer_peek", {3.0, at, kU8});
    k.Show("buffer_fill", {3.0, 4.0, kS16, 5.0, 100.0}).Show("buffer_peek", {3.0, 6.0, kS16});
    k.Show("buffer_fill", {99.0, 0.0, kU8, 1.0, 1.0});
    // The first four bytes still hold 171 from the u8 fill, so the copy reads back as 0xABABABAB,
    // which is 2880154539.
    k.Show("buffer_copy", {3.0, 0.0, 4.0, 0.0, 12.0}).Show("buffer_peek", {0.0, 12.0, kU32});
    k.Show("buffer_copy", {3.0, 0.0, 4.0, 3.0, 0.0}).Show("buffer_copy", {99.0, 0.0, 4.0, 0.0, 0.0});
    // A missing destination is expected with the same message as a missing source.
    k.Show("buffer_copy", {3.0, 0.0, 4.0, 99.0, 0.0});
    // Resizing to -1 changes nothing and reports nothing: size 32 and position 12 stay.
    k.Show("buffer_resize", {1.0, 32.0}).State(1).Show("buffer_resize", {1.0, -1.0}).State(1);
    // Size 0 is accepted here, unlike in buffer_create, and pulls the position back from 12 to 0.
    k.Show("buffer_resize", {1.0, 0.0}).State(1).Show("buffer_resize", {99.0, 8.0});

    // The address of a missing buffer; deleting, twice and missing.
    k.Show("buffer_get_address", {99.0});
    // The address differs between runs, so the script prints whether it is a pointer instead of
    // the value.
    k.Push({3.0}).Call("buffer_get_address", 1).Call("is_ptr", 1).Print();
    // Deleting a buffer that is already gone, or was never made, answers 0 without a report.
    k.Show("buffer_delete", {3.0}).Show("buffer_delete", {3.0}).Show("buffer_exists", {3.0});
    k.Show("buffer_delete", {99.0});

    // Wrong kinds of argument.
    k.Show("buffer_create", {std::string("x"), kFixed, 1.0}).Show("buffer_read", {0.0, std::string("u8")});
    // An unknown kind ends the run.
    k.Show("buffer_create", {8.0, 9.0, 1.0});
    // The answers stand in call order, so a call added above needs its lines inserted at the same
    // place here.
    EXPECT_EQ(Reports(PrintedBetweenMarks(k)),
              "0\n1\n2\n3\n!buffer_create: Illegal size\n-1\n!buffer_create: Illegal size\n-1\n"
              "!buffer_create: Illegal alignment size\n-1\n!buffer_create: Illegal alignment size\n-1\n16\n0\n0\n"
              "1\n4\n0\n1\n4\n8\n0\n2\n2\n8\n0\n3\n1\n!Illegal Buffer Index\n-1\n!Illegal Buffer Index\n-1\n-1\n"
              "-1\n1\n0\n1\n1\n3\n1\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n1\n1\n4\n1\n0\n1\n0\n1\n2\n4\n4\n8\n1\n0\n8\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n-2\n15\n0\n200\n-300\n1.50\n1\nhi\n7\n"
              "!Attempting to read from outside the buffer, returning 0\n0\n"
              "!Attempting to read from outside the buffer, returning 0\n0\n11\n13\n100\n!Illegal Buffer Index\n"
              "-1\n!Illegal Buffer Index\n0\n!Illegal Buffer Index\n-1\n0\n0\n0\n16\n12\n1\n4\n0\n0\n0\n8\n4\n2\n"
              "2\n30\n20\n0\n0\n0\n0\n!Illegal Buffer Index\n0\n!Illegal Buffer Index\n0\n0\n171\n171\n171\n0\n0\n"
              "!Illegal Buffer Index\n0\n0\n2880154539\n!Source and Destination buffers can't be the same\n0\n"
              "!Illegal Source Buffer Index\n0\n!Illegal Source Buffer Index\n0\n0\n32\n12\n1\n4\n0\n32\n12\n1\n4\n"
              "0\n0\n0\n1\n4\n!Illegal Buffer Index\n0\n!buffer_get_address: Illegal Buffer Index\n0\n1\n0\n0\n0\n"
              "0\n!buffer_create: Illegal size\n-1\n!Attempting to read from outside the buffer, returning 0\n0\n"
              "!FATAL Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer\n");
}

TEST(BufferBuiltinsRun, DigestsFilesAndAsyncAnswerAsBefore)
{
    CBufferCalls k;
    k.Text("@mark").Print();
    k.Show("buffer_create", {8.0, kFixed, 1.0});
    // kText writes no end byte, so the eight letters fill the buffer exactly.
    k.Show("buffer_write", {0.0, kText, std::string("abcdefgh")});
    k.Show("buffer_md5", {0.0, 0.0, 8.0}).Show("buffer_md5", {0.0, 2.0, 3.0}).Show("buffer_md5", {0.0, 4.0, 100.0});
    k.Show("buffer_sha1", {0.0, 0.0, 8.0}).Show("buffer_sha1", {0.0, -1.0, 2.0});
    // A length past the end is cut: from offset 6 two bytes are left, "gh", which encode as Z2g=.
    k.Show("buffer_base64_encode", {0.0, 0.0, 8.0}).Show("buffer_base64_encode", {0.0, 6.0, 8.0});
    k.Show("buffer_md5", {99.0, 0.0, 1.0}).Show("buffer_sha1", {99.0, 0.0, 1.0});
    k.Show("buffer_base64_encode", {99.0, 0.0, 1.0});
    // The text decodes to the bytes 1, 2, 3, 4, so the peek at 3 gives 4. The new buffer is a
    // growing one, and its size of 10 is larger than the decoded data.
    k.Show("buffer_base64_decode", {std::string("AQIDBA==")}).State(1).Show("buffer_peek", {1.0, 3.0, kU8});
    k.Show("buffer_base64_decode", {std::string("")}).Show("buffer_base64_decode", {7.0});
    // "enp6" decodes to "zzz", which overwrites offsets 5 to 7, so buffer 0 holds "abcdezzz" for
    // the saves below.
    k.Show("buffer_base64_decode_ext", {0.0, std::string("enp6"), 5.0}).Show("buffer_peek", {0.0, 5.0, kU8});
    k.Show("buffer_base64_decode_ext", {99.0, std::string("enp6"), 0.0});

    // Files: saving whole and in part, loading into new and existing buffers.
    k.Show("buffer_save", {0.0, std::string("bufbuiltins_a.bin")});
    // Three bytes from offset 2 are saved, so this file holds "cde".
    k.Show("buffer_save_ext", {0.0, std::string("bufbuiltins_b.bin"), 2.0, 3.0});
    k.Show("buffer_save", {99.0, std::string("bufbuiltins_c.bin")});
    k.Show("buffer_save_ext", {99.0, std::string("bufbuiltins_c.bin"), 0.0, 1.0});
    // The decodes above made buffers 1 to 3, so the load answers 4, while State(2) and the peek
    // look at a decoded buffer.
    k.Show("buffer_load", {std::string("bufbuiltins_a.bin")}).State(2).Show("buffer_peek", {2.0, 7.0, kU8});
    k.Show("buffer_load", {std::string("bufbuiltins_missing.bin")});
    // The file goes in from offset 1, where the peek finds 99, the letter c. The four bytes needed
    // fit, so the size stays at 10.
    k.Show("buffer_load_ext", {1.0, std::string("bufbuiltins_b.bin"), 1.0}).State(1).Show("buffer_peek", {1.0, 1.0, kU8});
    k.Show("buffer_load_ext", {99.0, std::string("bufbuiltins_b.bin"), 0.0});
    // Takes two bytes from file offset 1 to the start of the buffer: 100 and 101, the letters d
    // and e.
    k.Show("buffer_load_partial", {2.0, std::string("bufbuiltins_b.bin"), 1.0, 2.0, 0.0});
    k.Show("buffer_peek", {2.0, 0.0, kU8}).Show("buffer_peek", {2.0, 1.0, kU8});
    k.Show("buffer_load_partial", {99.0, std::string("bufbuiltins_b.bin"), 0.0, 1.0, 0.0});

    // Asynchronous saves and loads, alone and in a group, and the group options.
    k.Show("buffer_async_group_option", {std::string("subtitle"), std::string("sub")});
    // The first three options answer 1 and the remaining five calls 0, among them the unknown name
    // and the number in place of a name.
    k.Show("buffer_async_group_option", {std::string("slottitle"), std::string("slot")});
    k.Show("buffer_async_group_option", {std::string("showdialog"), 0.0});
    k.Show("buffer_async_group_option", {std::string("savepadindex"), 0.0});
    k.Show("buffer_async_group_option", {std::string("saveslotsize"), 64.0});
    k.Show("buffer_async_group_option", {std::string("vita_outofspace_msg"), 1.0});
    k.Show("buffer_async_group_option", {std::string("nothing"), 1.0});
    k.Show("buffer_async_group_option", {3.0, 1.0});
    k.Show("buffer_async_group_begin", {std::string("grp")});
    // Inside the group the save answers -1, and the request number 0 comes from ending the group.
    // The next two requests, outside a group, answer 1 and 2 themselves.
    k.Show("buffer_save_async", {0.0, std::string("bufbuiltins_d.bin"), 0.0, 8.0});
    k.Show("buffer_async_group_end", {});
    k.Show("buffer_load_async", {0.0, std::string("bufbuiltins_d.bin"), 0.0, 8.0});
    k.Show("buffer_save_async", {0.0, std::string("bufbuiltins_e.bin"), 0.0, 8.0});
    k.Show("buffer_load_async", {99.0, std::string("bufbuiltins_e.bin"), 0.0, 8.0});

    // Surfaces and vertex buffers, there and missing.
    k.Show("surface_create", {4.0, 4.0}).Show("buffer_get_surface", {0.0, 0.0, 0.0, 0.0, 0.0});
    k.Show("buffer_set_surface", {0.0, 0.0, 0.0, 0.0, 0.0});
    k.Show("buffer_get_surface", {99.0, 0.0, 0.0, 0.0, 0.0}).Show("buffer_get_surface", {0.0, 99.0, 0.0, 0.0, 0.0});
    k.Show("buffer_set_surface", {99.0, 0.0, 0.0, 0.0, 0.0}).Show("buffer_set_surface", {0.0, 99.0, 0.0, 0.0, 0.0});
    // The two calls that would make a buffer answer -1 for a missing vertex buffer, while the copy
    // into an existing one answers 0.
    k.Show("buffer_create_from_vertex_buffer", {99.0, kFixed, 1.0});
    k.Show("buffer_create_from_vertex_buffer_ext", {99.0, kFixed, 1.0, 0.0, 1.0});
    k.Show("buffer_copy_from_vertex_buffer", {99.0, 0.0, 1.0, 0.0, 0.0});
    // Ending a group never begun ends the run.
    k.Show("buffer_async_group_end", {});
    EXPECT_EQ(Reports(PrintedBetweenMarks(k)),
              "0\n0\ne8dc4081b13434b45189a720b77b6818\na256e6b336afdc38c564789c399b516c\n"
              "1f7690ebdd9b4caf8fab49ca1757bf27\n425af12a0743502b322e93a015bcf868e324d56a\n"
              "da23614e02469a0d7c7bd1bdab5c9c474b1904dc\nYWJjZGVmZ2g=\nZ2g=\n!Illegal Buffer Index\n0\n"
              "!Illegal Buffer Index\n0\n!Illegal Buffer Index\n0\n1\n10\n0\n1\n1\n4\n2\n3\n0\n122\n"
              "!Illegal Buffer Index\n0\n0\n0\n!Illegal Buffer Index\n0\n!Illegal Buffer Index\n0\n4\n4\n0\n1\n1\n"
              "0\n!Cannot load buffer file\n-1\n0\n10\n0\n1\n1\n99\n!Illegal Buffer Index\n0\n0\n100\n101\n"
              "!Illegal Buffer Index\n0\n1\n1\n1\n0\n0\n0\n0\n0\n0\n-1\n0\n1\n2\n!Illegal Buffer Index\n-1\n0\n0\n"
              "0\n!Error in buffer_get_surface(): Illegal Buffer Index\n0\n"
              "!Error in buffer_get_surface(): surface does not exist\n0\n"
              "!Error in buffer_set_surface(): Illegal Buffer Index\n0\n"
              "!Error in buffer_set_surface(): surface does not exist\n0\n"
              "!buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.\n-1\n"
              "!buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.\n-1\n"
              "!buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index\n0\n"
              "!FATAL no matching buffer_group_begin\n");
}

} // namespace BufferBuiltins_e2e_test
