// Delimited text tables: a file of lines of cells to a 2-D array of strings
// and back.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar i{var::i};

} // namespace

GAME_SCRIPT(csv_load)
{
    const Val separator = argc > 1 ? ARG(1) : Val(",");
    const Val name = string(ARG(0));
    const Val path = working_directory + name + ".csv";
    const Val file = file_text_open_read(path);
    // A file that does not open would never reach its end: the table is
    // undefined and the path is logged for whoever reads it.
    if (!IsNumber(file) || file < 0) {
        show_debug_message("csv_load: cannot open " + path);
        RValue_SetUndefined(result);
        return;
    }
    Val table;
    int row = 0;
    while (!file_text_eof(file)) {
        Val line = file_text_read_string(file);
        int column = 0;
        while (string_length(line) > 0) {
            if (string_count(separator, line) > 0) {
                const double p = Num(string_pos(separator, line));
                SetElement(table, Index2(row, column), string_copy(line, 1, p - 1));
                line = string_delete(line, 1, p);
                ++column;
            } else {
                SetElement(table, Index2(row, column), string_copy(line, 1, string_length(line)));
                break;
            }
        }
        file_text_readln(file);
        ++row;
    }
    file_text_close(file);
    Return(result, table);
}

GAME_SCRIPT(csv_save)
{
    const Val separator = argc > 2 ? ARG(2) : Val(",");
    const Val array = ARG(1);
    const Val name = string(ARG(0));
    const Val file = file_text_open_write(name + ".csv");
    // The row counter is the caller's i, left at the number of rows.
    i = 0;
    while (i - array_height_2d(array) < 0) {
        Val line = "";
        const Val row = i;
        const int cells = int(Num(array_length_2d(array, row)));
        for (int j = 0; j < cells; ++j) {
            const Val cell = string(ElementOf(array, Index2(int32_t(Num(row)), j)));
            line = line + cell + separator;
        }
        line = string_delete(line, string_length(line), 1);
        file_text_write_string(file, line);
        file_text_writeln(file);
        i = row + 1;
    }
    file_text_close(file);
}
