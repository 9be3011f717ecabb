// The runner's JSON reader: a resumable, character-driven state machine that
// decodes the UTF-8 input to code points and builds a tree of json-c objects.
// It is lenient on purpose: single-quoted strings and keys, comments, a comma
// before ] or }, case-insensitive null/true/false, and every number a double.
#pragma once
#include <cstdint>

struct json_object;
struct printbuf;

enum JsonTokenerState : int32_t {
    JSON_STATE_WHITESPACE = 0,
    JSON_STATE_VALUE = 1,
    JSON_STATE_DONE = 2,
    JSON_STATE_NULL = 3,
    JSON_STATE_COMMENT_START = 4,
    JSON_STATE_BLOCK_COMMENT = 5,
    JSON_STATE_LINE_COMMENT = 6,
    JSON_STATE_BLOCK_COMMENT_END = 7,
    JSON_STATE_STRING = 8,
    JSON_STATE_STRING_ESCAPE = 9,
    JSON_STATE_UNICODE_ESCAPE = 10,
    JSON_STATE_BOOLEAN = 11,
    JSON_STATE_NUMBER = 12,
    JSON_STATE_ARRAY = 13,
    JSON_STATE_ARRAY_ADD = 14,
    JSON_STATE_ARRAY_SEPARATOR = 15,
    JSON_STATE_OBJECT_KEY_START = 16,
    JSON_STATE_OBJECT_KEY = 17,
    JSON_STATE_OBJECT_KEY_END = 18,
    JSON_STATE_OBJECT_VALUE = 19,
    JSON_STATE_OBJECT_VALUE_ADD = 20,
    JSON_STATE_OBJECT_SEPARATOR = 21,
};

enum JsonTokenerError : int32_t {
    JSON_ERROR_SUCCESS = 0,
    JSON_ERROR_CONTINUE = 1,
    JSON_ERROR_DEPTH = 2,
    JSON_ERROR_EOF = 3,
    JSON_ERROR_UNEXPECTED = 4,
    JSON_ERROR_NULL = 5,
    JSON_ERROR_BOOLEAN = 6,
    JSON_ERROR_NUMBER = 7,
    JSON_ERROR_ARRAY = 8,
    JSON_ERROR_OBJECT_KEY_NAME = 9,
    JSON_ERROR_OBJECT_KEY_SEPARATOR = 10,
    JSON_ERROR_OBJECT_VALUE_SEPARATOR = 11,
    JSON_ERROR_STRING = 12,
    JSON_ERROR_COMMENT = 13,
};

constexpr int JSON_TOKENER_MAX_DEPTH = 32;

struct JsonTokenerLevel {
    int32_t state;
    int32_t savedState;  // resumed after the white-space skip
    json_object* child;  // finished value handed up by the level above
    json_object* current;
    char* key;           // pending object key, owned
};

struct JsonTokener {
    const char* text; // not used by the parse
    printbuf* scratch; // characters of the token being read
    int32_t depth;
    int32_t isReal;
    int32_t position; // characters matched of a literal, or \u digits read
    int32_t charOffset; // bytes of the input consumed
    int32_t error;
    uint32_t escapedCodePoint;
    char quote;
    JsonTokenerLevel levels[JSON_TOKENER_MAX_DEPTH];
};

JsonTokener* JsonTokener_Create();
void JsonTokener_Destroy(JsonTokener* tokener);
// Every level reset, depth and error 0.
void JsonTokener_Reset(JsonTokener* tokener);
// Parses from the start of the text; length -1 means up to the terminating
// zero. A new reference to the top value (null for the JSON null) when the
// error is 0, else null; the error and offset stay in the tokener.
json_object* JsonTokener_ParseText(JsonTokener* tokener, const char* text, int length);
// Parses a whole zero-terminated text. On an error the answer is the error
// code negated in place of an object (see JsonTokener_ErrorOf).
json_object* JsonTokener_Parse(const char* text);
// The error code carried by an answer of JsonTokener_Parse, 0 for an object.
inline int JsonTokener_ErrorOf(const json_object* answer)
{
    const intptr_t v = reinterpret_cast<intptr_t>(answer);
    return (v < 0 && v > -4000) ? int(-v) : 0;
}
// The text of an error code; "" for codes outside the table.
const char* JsonTokener_ErrorText(int error);
