// Delimited text tables: a file of lines of cells to a 2-D array of strings
// and back.
#include "kit/Kit.h"

using namespace kit;

GAME_SCRIPT(csv_load)
{
    const Val separator = argc > 1 ? ARG(1) : Val(",");
    const Val name(c.Call(fn::string, {ARG(0)}));
    const Val path = Add(Add(c.B(bvar::working_directory).v, name.v).v, Val(".csv").v);
    const Val file(c.Call(fn::file_text_open_read, {path}));
    // A file that does not open would never reach its end: the table is
    // undefined and the path is logged for whoever reads it.
    if (!IsNumber(file.v) || Lt(file.v, 0)) {
        c.Call(fn::show_debug_message, {Add(Val("csv_load: cannot open ").v, path.v)});
        RValue_SetUndefined(result);
        return;
    }
    Val table;
    int row = 0;
    while (!True(c.Call(fn::file_text_eof, {file}))) {
        Val line(c.Call(fn::file_text_read_string, {file}));
        int column = 0;
        while (Gt(c.Call(fn::string_length, {line}), 0)) {
            if (Gt(c.Call(fn::string_count, {separator, line}), 0)) {
                const double p = Num(c.Call(fn::string_pos, {separator, line}));
                SetElement(table.v, Index2(row, column), c.Call(fn::string_copy, {line, 1, p - 1}));
                line = Val(c.Call(fn::string_delete, {line, 1, p}));
                ++column;
            } else {
                SetElement(table.v, Index2(row, column),
                           c.Call(fn::string_copy, {line, 1, Val(c.Call(fn::string_length, {line}))}));
                break;
            }
        }
        c.Call(fn::file_text_readln, {file});
        ++row;
    }
    c.Call(fn::file_text_close, {file});
    RValue_Copy(result, &table.v);
}

GAME_SCRIPT(csv_save)
{
    const Val separator = argc > 2 ? ARG(2) : Val(",");
    const Val array = ARG(1);
    const Val name(c.Call(fn::string, {ARG(0)}));
    const Val file(c.Call(fn::file_text_open_write, {Add(name.v, Val(".csv").v)}));
    // The row counter is the caller's i, left at the number of rows.
    c.Set(var::i, Val(0).v);
    while (Lt(Sub(c.V(var::i), Val(c.Call(fn::array_height_2d, {array})).v).v, 0)) {
        Val line("");
        const Val row(c.V(var::i));
        const int cells = int(Num(c.Call(fn::array_length_2d, {array, row})));
        for (int j = 0; j < cells; ++j) {
            const Val cell(c.Call(fn::string, {ElementOf(array.v, Index2(int32_t(Num(row.v)), j))}));
            line = Add(Add(line.v, cell.v).v, separator.v);
        }
        line = Val(c.Call(fn::string_delete, {line, Val(c.Call(fn::string_length, {line})), 1}));
        c.Call(fn::file_text_write_string, {file, line});
        c.Call(fn::file_text_writeln, {file});
        c.Set(var::i, Add(row.v, Val(1).v).v);
    }
    c.Call(fn::file_text_close, {file});
}
