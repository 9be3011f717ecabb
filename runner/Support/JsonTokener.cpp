/*
 * Parses JSON text into json-c objects with a state machine that keeps one level per nesting
 * depth. A reader decodes the characters; the current level's state decides what each one means,
 * and a finished nested value is passed to its parent level, which adds it to its array or object.
 * The scratch buffer, quote, position and number flag are shared by all levels, which works
 * because just one token is in progress at a time. Levels keep their state between calls, so a
 * text can arrive in pieces, and JsonTokener_Reset is needed before an unrelated text.
 */
#include "Support/JsonTokener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <json-c/json_object.h>
#include <json-c/printbuf.h>

#include "Platform/MemoryManager.h"

namespace {

// JsonTokener_ErrorText indexes this table by error code, so its order must match the codes.
const char* const kErrorTexts[] = {
    "success",
    "continue",
    "nesting to deep",
    "unexpected end of data",
    "unexpected character",
    "null expected",
    "boolean expected",
    "number expected",
    "array value separator ',' expected",
    "quoted object property name expected",
    "object property name separator ':' expected",
    "object value separator ',' expected",
    "invalid string sequence",
    "expected comment",
};

bool IsSpace(uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsNumberChar(uint32_t c)
{
    // The zero test is needed because strchr also finds the terminating zero of its string. The
    // limit of 128 matters because strchr narrows its argument to char: U+0130 would otherwise
    // pass as '0'.
    return c != 0 && c < 128 && std::strchr("0123456789.+-eE", int(c)) != nullptr;
}

int HexDigit(uint32_t c)
{
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    return -1;
}

char* CopyText(const char* text, size_t length)
{
    // The block is not requested zero-filled, so the end byte is written by hand. The level that
    // receives the copy owns it and frees it with MemoryManager_Free.
    char* copy = static_cast<char*>(MM_Alloc(length + 1, false));
    if (length) std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Releases what the level owns and makes it ready to skip space and then read a value. The
// pointers must be null or owned on entry, as each non-null one is released here.
void ResetLevel(JsonTokener* t, int depth)
{
    JsonTokenerLevel& level = t->levels[depth];
    level.state = JSON_STATE_WHITESPACE;
    level.savedState = JSON_STATE_VALUE;
    if (level.current) json_object_put(level.current);
    level.current = nullptr;
    if (level.child) json_object_put(level.child);
    level.child = nullptr;
    if (level.key) MemoryManager_Free(level.key);
    level.key = nullptr;
}

// Skips white space (and comments), then resumes in the given state.
void SkipSpaceThen(JsonTokenerLevel& level, int32_t next)
{
    level.savedState = next;
    level.state = JSON_STATE_WHITESPACE;
}

// Opens a fresh level for a nested value; false, with the depth error, when
// the nesting is already as deep as it may go.
bool EnterNestedValue(JsonTokener* t)
{
    // The levels are a fixed array, so the last usable index is JSON_TOKENER_MAX_DEPTH - 1. The
    // caller sets its own next state before calling, since that is where parsing resumes once the
    // nested value is done.
    if (t->depth >= JSON_TOKENER_MAX_DEPTH - 1) {
        t->error = JSON_ERROR_DEPTH;
        return false;
    }
    ++t->depth;
    ResetLevel(t, t->depth);
    return true;
}

// Compares the scratch with a literal, ignoring ASCII case, over n characters.
bool ScratchMatches(const printbuf* scratch, const char* literal, int n)
{
    for (int i = 0; i < n; ++i) {
        // A scratch shorter than n fails, which is how a text that ends within a literal is
        // noticed: "nul" holds three characters when four are compared.
        if (i >= scratch->bpos) return false;
        char c = scratch->buf[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != literal[i]) return false;
    }
    return true;
}

// Three bytes are enough because the only caller passes the value of four hex digits, at most
// 0xFFFF. For example 0xE9 becomes the bytes C3 A9.
void AppendUtf8(printbuf* scratch, uint32_t cp)
{
    char bytes[3];
    int n;
    if (cp < 0x80) {
        bytes[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        bytes[0] = char(0xC0 | (cp >> 6));
        bytes[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else {
        bytes[0] = char(0xE0 | ((cp >> 12) & 0x0F));
        bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    }
    printbuf_memappend(scratch, bytes, n);
}

// Walks the input one decoded character at a time. The decoder trusts the
// lead byte for how many continuation bytes to take, but never reads past a
// zero byte or the given length: a truncated sequence yields what it has.
class CJsonReader {
public:
    CJsonReader(const char* text, int length)
        : m_text(reinterpret_cast<const uint8_t*>(text)), m_p(m_text),
          m_length(length)
    {
        Decode();
    }

    uint32_t Char() const { return m_c; }
    const char* Pointer() const { return reinterpret_cast<const char*>(m_p); }
    int32_t Offset() const { return int32_t(m_p - m_text); }
    // Bytes of the current character.
    int CharBytes() const { return m_advance; }

    // Moves to the next character; false once the given length is reached.
    bool Advance()
    {
        // A zero byte has a width of 1, so with a negative length this would step past the end of
        // the text. Callers must therefore check Char() for zero before advancing.
        m_p += m_advance;
        if (m_length >= 0 && Offset() >= m_length) {
            m_c = 0;
            m_advance = 0;
            return false;
        }
        Decode();
        return true;
    }

private:
    void Decode()
    {
        // A negative length means no limit but the zero byte. With a length of 0 no byte of the
        // text is read at all.
        const int64_t available = m_length >= 0 ? int64_t(m_length) - Offset() : INT64_MAX;
        if (available <= 0) {
            m_c = 0;
            m_advance = 0;
            return;
        }
        const uint8_t lead = m_p[0];
        if (lead < 0x80) {
            m_c = lead;
            m_advance = 1;
            return;
        }
        int follow;
        uint32_t c;
        if (!(lead & 0x20)) {
            follow = 1;
            c = lead & 0x1F;
        } else if (!(lead & 0x10)) {
            follow = 2;
            c = lead & 0x0F;
        } else {
            follow = 3;
            c = lead & 0x07;
        }
        int consumed = 1;
        for (int i = 1; i <= follow; ++i) {
            // Both tests come before the byte is used, so a sequence cut off by the length or by a
            // zero byte stops at what has been read.
            if (consumed >= available || m_p[i] == 0) break;
            c = (c << 6) | (m_p[i] & 0x3F);
            ++consumed;
        }
        const int byValue = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        m_c = c;
        // The step is the smaller of the bytes the value needs and the bytes taken. For C3 A9 both
        // are 2; for a lone E2 before a zero byte just one byte was taken, so the step is 1.
        m_advance = byValue < consumed ? byValue : consumed;
    }

    const uint8_t* m_text;
    // First byte of the current character, whose value is m_c and whose width is m_advance. At the
    // given length both become 0, so a zero character stands for either kind of end.
    const uint8_t* m_p;
    int m_length;
    uint32_t m_c = 0;
    int m_advance = 0;
};

// Appends characters to the scratch until one that `stop` accepts, which is
// left unread and not appended. False when the text ends first (at a zero
// byte, or at the given length, which sets lengthReached); what was passed is
// appended all the same.
template <class Stop>
bool AppendRun(CJsonReader& r, printbuf* pb, bool* lengthReached, Stop stop)
{
    // The run is appended in one piece from here, so each exit has to append before it returns. A
    // string cut off by the length thus keeps its first part in the scratch for the next call.
    const char* start = r.Pointer();
    while (!stop(r.Char())) {
        if (r.Char() == 0) {
            printbuf_memappend(pb, start, int(r.Pointer() - start));
            return false;
        }
        if (!r.Advance()) {
            printbuf_memappend(pb, start, int(r.Pointer() - start));
            *lengthReached = true;
            return false;
        }
    }
    printbuf_memappend(pb, start, int(r.Pointer() - start));
    return true;
}

bool ConvertNumber(JsonTokener* t, double* out)
{
    const char* text = t->scratch->buf;
    char* end = nullptr;
    errno = 0;
    // Without a point or exponent the text is read as a 64-bit integer, and strtoll clamps values
    // beyond that range. A text with no digits, such as a lone "-", leaves end at the start and
    // fails.
    if (!t->isReal) {
        long long v = std::strtoll(text, &end, 10);
        if (end == text) return false;
        *out = double(v);
    } else {
        double v = std::strtod(text, &end);
        if (end == text) return false;
        *out = v;
    }
    return true;
}

} // namespace

JsonTokener* JsonTokener_Create()
{
    // Zero-filling is required: the reset below releases every non-null pointer it finds in the
    // levels.
    auto* t = static_cast<JsonTokener*>(MM_Alloc(sizeof(JsonTokener), true));
    t->scratch = printbuf_new();
    JsonTokener_Reset(t);
    return t;
}

void JsonTokener_Reset(JsonTokener* tokener)
{
    if (!tokener) return;
    for (int i = 0; i < JSON_TOKENER_MAX_DEPTH; ++i) ResetLevel(tokener, i);
    tokener->depth = 0;
    tokener->error = JSON_ERROR_SUCCESS;
}

void JsonTokener_Destroy(JsonTokener* tokener)
{
    if (!tokener) return;
    // The reset releases the objects and keys held by the levels, which would be lost once the
    // block itself is freed.
    JsonTokener_Reset(tokener);
    if (tokener->scratch) printbuf_free(tokener->scratch);
    MemoryManager_Free(tokener);
}

const char* JsonTokener_ErrorText(int error)
{
    if (error < 0 || error >= int(sizeof kErrorTexts / sizeof kErrorTexts[0])) return "";
    return kErrorTexts[error];
}

// Continues from the state the levels are in and returns a new reference that the caller must
// release. A null result is ambiguous, since the JSON value null is also a null pointer; t->error
// tells the two apart. A negative length means the text ends at its zero byte.
json_object* JsonTokener_ParseText(JsonTokener* t, const char* text, int length)
{
    if (!t) return nullptr;
    t->charOffset = 0;
    t->error = JSON_ERROR_SUCCESS;
    if (!text) text = "";

    CJsonReader r(text, length);
    printbuf* pb = t->scratch;
    // With no input the loop is skipped, and a freshly reset tokener reports that it needs more
    // text.
    bool lengthReached = length == 0;

    while (!lengthReached) {
        // Fetched anew on each pass because opening or finishing a nested value changes the depth.
        JsonTokenerLevel& L = t->levels[t->depth];
        const uint32_t c = r.Char();

        // Leaving the switch with break consumes the current character; continue looks at the same
        // character again in the new state. Choosing the wrong one skips or repeats a character.
        switch (L.state) {
        case JSON_STATE_WHITESPACE:
            // This loop moves the reader, so from here on c is out of date and r.Char() must be
            // used.
            while (IsSpace(r.Char())) {
                if (!r.Advance()) {
                    lengthReached = true;
                    goto out;
                }
            }
            if (r.Char() == '/') {
                // Reusing the scratch is possible because white space is skipped between tokens,
                // when no unfinished text is in it. savedState is left alone, so parsing resumes
                // at the right place after the comment.
                printbuf_reset(pb);
                printbuf_memappend(pb, "/", 1);
                L.state = JSON_STATE_COMMENT_START;
                break;
            }
            L.state = L.savedState;
            continue;

        case JSON_STATE_VALUE:
            if (c == '"' || c == '\'') {
                t->quote = char(c);
                printbuf_reset(pb);
                L.state = JSON_STATE_STRING;
                break;
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                printbuf_reset(pb);
                t->isReal = 0;
                L.state = JSON_STATE_NUMBER;
                continue;
            }
            if (c == 'T' || c == 't' || c == 'F' || c == 'f') {
                printbuf_reset(pb);
                t->position = 0;
                L.state = JSON_STATE_BOOLEAN;
                continue;
            }
            if (c == 'N' || c == 'n') {
                printbuf_reset(pb);
                t->position = 0;
                L.state = JSON_STATE_NULL;
                continue;
            }
            if (c == '[') {
                L.current = json_object_new_array();
                SkipSpaceThen(L, JSON_STATE_ARRAY);
                break;
            }
            if (c == '{') {
                L.current = json_object_new_object();
                SkipSpaceThen(L, JSON_STATE_OBJECT_KEY_START);
                break;
            }
            t->error = JSON_ERROR_UNEXPECTED;
            goto out;

        case JSON_STATE_DONE:
            // The outermost value is complete, so whatever follows is left unread. For "1 x" the
            // result is 1 and charOffset is 2.
            if (t->depth == 0) goto out;
            {
                // The extra reference must be taken before ResetLevel drops the level's own, or
                // the finished value could be destroyed. The parent is already in its add state,
                // so it takes the child on the next pass without consuming a character.
                json_object* finished = json_object_get(L.current);
                ResetLevel(t, t->depth);
                --t->depth;
                JsonTokenerLevel& parent = t->levels[t->depth];
                if (parent.child) json_object_put(parent.child);
                parent.child = finished;
            }
            continue;

        case JSON_STATE_NULL:
        case JSON_STATE_BOOLEAN: {
            // The terminating zero is not appended, so that a literal cut short fails the length
            // check in ScratchMatches.
            if (c != 0) printbuf_memappend(pb, r.Pointer(), r.CharBytes());
            const bool isNull = L.state == JSON_STATE_NULL;
            const int n = t->position + 1;
            if (isNull) {
                if (!ScratchMatches(pb, "null", n < 4 ? n : 4)) {
                    t->error = JSON_ERROR_NULL;
                    goto out;
                }
                // At position 4 all four letters have matched and c is the character after them.
                // It is left unconsumed, because it may be a separator or bracket that the parent
                // needs.
                if (t->position == 4) {
                    L.current = nullptr;
                    SkipSpaceThen(L, JSON_STATE_DONE);
                    continue;
                }
            } else if (ScratchMatches(pb, "true", n < 4 ? n : 4)) {
                if (t->position == 4) {
                    L.current = json_object_new_boolean(1);
                    SkipSpaceThen(L, JSON_STATE_DONE);
                    continue;
                }
            } else if (ScratchMatches(pb, "false", n < 5 ? n : 5)) {
                if (t->position == 5) {
                    L.current = json_object_new_boolean(0);
                    SkipSpaceThen(L, JSON_STATE_DONE);
                    continue;
                }
            } else {
                t->error = JSON_ERROR_BOOLEAN;
                goto out;
            }
            ++t->position;
            break;
        }

        case JSON_STATE_COMMENT_START:
            if (c == '*') {
                printbuf_memappend(pb, "*", 1);
                L.state = JSON_STATE_BLOCK_COMMENT;
                break;
            }
            if (c == '/') {
                printbuf_memappend(pb, "/", 1);
                L.state = JSON_STATE_LINE_COMMENT;
                break;
            }
            t->error = JSON_ERROR_COMMENT;
            goto out;

        case JSON_STATE_BLOCK_COMMENT:
            if (!AppendRun(r, pb, &lengthReached, [](uint32_t ch) { return ch == '*'; }))
                goto out;
            printbuf_memappend(pb, r.Pointer(), 1);
            L.state = JSON_STATE_BLOCK_COMMENT_END;
            break;

        case JSON_STATE_LINE_COMMENT:
            if (!AppendRun(r, pb, &lengthReached, [](uint32_t ch) { return ch == '\n'; }))
                goto out;
            printbuf_memappend(pb, r.Pointer(), 1);
            L.state = JSON_STATE_WHITESPACE;
            break;

        case JSON_STATE_BLOCK_COMMENT_END:
            printbuf_memappend(pb, r.Pointer(), r.CharBytes());
            L.state = c == '/' ? JSON_STATE_WHITESPACE : JSON_STATE_BLOCK_COMMENT;
            break;

        case JSON_STATE_STRING:
        case JSON_STATE_OBJECT_KEY: {
            // Only the quote that opened the string ends it, so "it's" in double quotes needs no
            // escape.
            const uint32_t quote = uint8_t(t->quote);
            if (!AppendRun(r, pb, &lengthReached,
                           [quote](uint32_t ch) { return ch == quote || ch == '\\'; }))
                goto out;
            if (r.Char() == '\\') {
                // Strings and object keys share the escape states, so the one being read is
                // remembered here and restored after the escape.
                L.savedState = L.state;
                L.state = JSON_STATE_STRING_ESCAPE;
                break;
            }
            if (L.state == JSON_STATE_STRING) {
                L.current = json_object_new_string_len(pb->buf, pb->bpos);
                L.savedState = JSON_STATE_DONE;
            } else {
                if (L.key) MemoryManager_Free(L.key);
                // Unlike a string value, a key ends at its first zero byte, because its length
                // comes from strlen.
                L.key = CopyText(pb->buf, std::strlen(pb->buf));
                L.savedState = JSON_STATE_OBJECT_KEY_END;
            }
            L.state = JSON_STATE_WHITESPACE;
            break;
        }

        case JSON_STATE_STRING_ESCAPE:
            switch (c) {
            case '"':
            case '/':
            case '\\': {
                const char ch = char(c);
                printbuf_memappend(pb, &ch, 1);
                L.state = L.savedState;
                break;
            }
            case 'b': printbuf_memappend(pb, "\b", 1); L.state = L.savedState; break;
            case 'n': printbuf_memappend(pb, "\n", 1); L.state = L.savedState; break;
            case 'r': printbuf_memappend(pb, "\r", 1); L.state = L.savedState; break;
            case 't': printbuf_memappend(pb, "\t", 1); L.state = L.savedState; break;
            case 'u':
                t->escapedCodePoint = 0;
                t->position = 0;
                L.state = JSON_STATE_UNICODE_ESCAPE;
                break;
            default:
                t->error = JSON_ERROR_STRING;
                goto out;
            }
            break;

        case JSON_STATE_UNICODE_ESCAPE: {
            const int digit = HexDigit(c);
            if (digit < 0) {
                t->error = JSON_ERROR_STRING;
                goto out;
            }
            t->escapedCodePoint |= uint32_t(digit) << (12 - 4 * t->position);
            if (++t->position == 4) {
                AppendUtf8(pb, t->escapedCodePoint);
                L.state = L.savedState;
            }
            break;
        }

        case JSON_STATE_NUMBER: {
            const char* start = r.Pointer();
            while (IsNumberChar(r.Char())) {
                if (r.Char() == '.' || r.Char() == 'e' || r.Char() == 'E') t->isReal = 1;
                if (!r.Advance()) {
                    // More digits may follow in the next piece, so the number is stored but not
                    // converted. "1" with length 1 therefore asks for more input, while "1 " with
                    // length 2 succeeds.
                    printbuf_memappend(pb, start, int(r.Pointer() - start));
                    lengthReached = true;
                    goto out;
                }
            }
            printbuf_memappend(pb, start, int(r.Pointer() - start));
            double value = 0.0;
            if (!ConvertNumber(t, &value)) {
                t->error = JSON_ERROR_NUMBER;
                goto out;
            }
            // Whole numbers become doubles too, so integers beyond 2^53 may lose their last
            // digits.
            L.current = json_object_new_double(value);
            SkipSpaceThen(L, JSON_STATE_DONE);
            continue;
        }

        case JSON_STATE_ARRAY:
            // This state serves both after '[' and after a comma, so "[1,]" is accepted and has
            // one element.
            if (c == ']') {
                SkipSpaceThen(L, JSON_STATE_DONE);
                break;
            }
            // Set before the nested level opens, because this level runs again only when its child
            // is ready. In "[1]" the nested level reads 1 and stops at ']'; this level then adds
            // the 1 and sees the same ']' as its separator.
            L.state = JSON_STATE_ARRAY_ADD;
            if (!EnterNestedValue(t)) goto out;
            continue;

        case JSON_STATE_ARRAY_ADD:
            json_object_array_add(L.current, L.child);
            // The array has taken over the child's reference, so the pointer is cleared without
            // releasing it; otherwise ResetLevel would release it a second time.
            L.child = nullptr;
            SkipSpaceThen(L, JSON_STATE_ARRAY_SEPARATOR);
            continue;

        case JSON_STATE_ARRAY_SEPARATOR:
            if (c == ']') {
                SkipSpaceThen(L, JSON_STATE_DONE);
                break;
            }
            if (c == ',') {
                SkipSpaceThen(L, JSON_STATE_ARRAY);
                break;
            }
            t->error = JSON_ERROR_ARRAY;
            goto out;

        case JSON_STATE_OBJECT_KEY_START:
            if (c == '"' || c == '\'') {
                t->quote = char(c);
                printbuf_reset(pb);
                L.state = JSON_STATE_OBJECT_KEY;
                break;
            }
            // As with arrays, this state also follows a comma, so an object may end after a
            // trailing comma.
            if (c == '}') {
                SkipSpaceThen(L, JSON_STATE_DONE);
                break;
            }
            t->error = JSON_ERROR_OBJECT_KEY_NAME;
            goto out;

        case JSON_STATE_OBJECT_KEY_END:
            if (c == ':') {
                SkipSpaceThen(L, JSON_STATE_OBJECT_VALUE);
                break;
            }
            t->error = JSON_ERROR_OBJECT_KEY_SEPARATOR;
            goto out;

        case JSON_STATE_OBJECT_VALUE:
            L.state = JSON_STATE_OBJECT_VALUE_ADD;
            if (!EnterNestedValue(t)) goto out;
            continue;

        case JSON_STATE_OBJECT_VALUE_ADD:
            // json-c copies the key and takes over the child's reference, so the key is freed
            // below while the child is merely forgotten. A repeated key replaces the earlier
            // value.
            json_object_object_add(L.current, L.key ? L.key : "", L.child);
            L.child = nullptr;
            if (L.key) MemoryManager_Free(L.key);
            L.key = nullptr;
            SkipSpaceThen(L, JSON_STATE_OBJECT_SEPARATOR);
            continue;

        case JSON_STATE_OBJECT_SEPARATOR:
            if (c == '}') {
                SkipSpaceThen(L, JSON_STATE_DONE);
                break;
            }
            if (c == ',') {
                SkipSpaceThen(L, JSON_STATE_OBJECT_KEY_START);
                break;
            }
            t->error = JSON_ERROR_OBJECT_VALUE_SEPARATOR;
            goto out;

        default:
            t->error = JSON_ERROR_UNEXPECTED;
            goto out;
        }

        // The character has been handled: the terminating zero is seen once.
        if (r.Char() == 0) goto out;
        // Reaching the length ends the loop, but the state set above is kept, and the result below
        // is judged from it.
        if (!r.Advance()) lengthReached = true;
    }

out:
    // On an error this is the byte offset of the character where parsing stopped.
    t->charOffset = r.Offset();
    {
        const JsonTokenerLevel& L = t->levels[t->depth];
        if (lengthReached) {
            // When the length runs out, success requires the outermost value to be finished.
            // Anything else asks for more text and leaves the levels as they are for the next
            // call.
            t->error = (t->depth == 0 && L.state == JSON_STATE_WHITESPACE &&
                        L.savedState == JSON_STATE_DONE)
                           ? JSON_ERROR_SUCCESS
                           : JSON_ERROR_CONTINUE;
        } else if (r.Char() == 0 && L.state != JSON_STATE_DONE && L.savedState != JSON_STATE_DONE) {
            // The text ended inside a value. Errors that only say the end
            // came where something else was expected become "unexpected end";
            // a malformed literal, number, escape or comment keeps its own.
            switch (t->error) {
            // For example "[1" first fails for lack of a separator and is reported as an
            // unexpected end, while "[1 x" keeps the separator error.
            case JSON_ERROR_SUCCESS:
            case JSON_ERROR_UNEXPECTED:
            case JSON_ERROR_ARRAY:
            case JSON_ERROR_OBJECT_KEY_NAME:
            case JSON_ERROR_OBJECT_KEY_SEPARATOR:
            case JSON_ERROR_OBJECT_VALUE_SEPARATOR: t->error = JSON_ERROR_EOF; break;
            default: break;
            }
        }
        if (t->error != JSON_ERROR_SUCCESS) return nullptr;
        // The level keeps its own reference until it is reset, so the caller's reference outlives
        // the tokener.
        return json_object_get(L.current);
    }
}

json_object* JsonTokener_Parse(const char* text)
{
    JsonTokener* t = JsonTokener_Create();
    json_object* result = JsonTokener_ParseText(t, text, -1);
    // The code is read before the tokener is freed.
    const int error = t->error;
    JsonTokener_Destroy(t);
    // A failure is returned as the negated error code in pointer form. Callers must rule this out
    // before using or releasing the result; a null pointer means the text was the JSON value null.
    if (error != JSON_ERROR_SUCCESS) return reinterpret_cast<json_object*>(intptr_t(-error));
    return result;
}
