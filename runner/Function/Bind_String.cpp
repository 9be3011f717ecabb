// The string builtins, one declaration each, in the order of their ids:
// formatting, characters and codes, lengths and positions, cutting and
// joining, case, filters, replacing and counting. string_format and
// string_hash_to_newline are hand-written (Function_String.cpp), and so are
// string_length, string_pos, string_copy and string_char_at, which read a
// string's record (Function_StringRecord.cpp) and neither change nor keep
// their arguments: the VM hands them the stack's own entries, and their
// direct forms answer string arguments without the handler.
#include "Function/Bind.h"
#include "Function/Function_String.h"
#include "Support/TextEdit.h"

using namespace binding;

void StringBuiltins_Bind()
{
    Builtin_Register("string_format", &F_StringFormat, 3, 0);
    Bind<Text_Chr>("chr", 1, 0);
    Bind<Text_AnsiChar>("ansi_char", 1, 0);
    Bind<Text_Ord, Always, ArgText>("ord", 1, 0);
    Builtin_Register("string_length", &F_StringLength, 1, 0);
    Builtin_SetLastDirect(&StringDirect_Length);
    Builtin_Register("string_pos", &F_StringPos, 2, 0);
    Builtin_SetLastDirect(&StringDirect_Pos);
    Builtin_Register("string_copy", &F_StringCopy, 3, 0);
    Builtin_SetLastDirect(&StringDirect_Copy);
    Builtin_Register("string_char_at", &F_StringCharAt, 2, 0);
    Builtin_SetLastDirect(&StringDirect_CharAt);
    Bind<Text_OrdAt, Always, ArgText, Int>("string_ord_at", 2, 0);
    Bind<Text_ByteLength, Always, ArgText>("string_byte_length", 1, 0);
    Bind<Text_ByteAt, Always, ArgText, Int>("string_byte_at", 2, 0);
    Bind<Text_SetByteAt, Always, ArgText, Int, Int>("string_set_byte_at", 3, 0);
    Bind<Text_Delete, Always, ArgText, Int, Int>("string_delete", 3, 0);
    Bind<Text_Insert, Always, ArgText, ArgText, Int>("string_insert", 3, 0);
    Bind<Text_Lower, Always, ArgText>("string_lower", 1, 0);
    Bind<Text_Upper, Always, ArgText>("string_upper", 1, 0);
    Bind<Text_Repeat, Always, ArgText, Int>("string_repeat", 2, 0);
    Bind<Text_Letters, Always, ArgText>("string_letters", 1, 0);
    Bind<Text_Digits, Always, ArgText>("string_digits", 1, 0);
    Bind<Text_LettersDigits, Always, ArgText>("string_lettersdigits", 1, 0);
    Bind<Text_Replace, Always, ArgText, ArgText, ArgText>("string_replace", 3, 0);
    Bind<Text_ReplaceAll, Always, ArgText, ArgText, ArgText>("string_replace_all", 3, 0);
    Bind<Text_Count, Always, ArgText, ArgText>("string_count", 2, 0);
    Builtin_Register("string_hash_to_newline", &F_StringHashToNewline, 1, 0);
}
