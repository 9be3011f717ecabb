/*
 * Derives a language code and a country code from the locale variables of the environment.
 * OS_GetLocaleName picks the name; the other two functions take it as text, cut it down with Stem
 * and split it at the first underscore. The language half goes to a numeric id and back to a code,
 * which folds several spellings into one answer, while the country half is returned as written.
 */
#include "Support/OS_Locale.h"

#include <cstdint>
#include <cstring>

#include "Host/Host_Environment.h"

namespace {

struct LanguageRow {
    uint16_t id;
    const char* code;
};

// Primary language ids and their codes; the first row of an id gives its
// code, so both Sorbian languages answer "dsb".
constexpr LanguageRow kLanguages[] = {
    {0x36, "af"},  {0x1C, "sq"},  {0x84, "gsw"}, {0x5E, "am"},  {0x01, "ar"},  {0x2B, "hy"},
    {0x4D, "as"},  {0x2C, "az"},  {0x6D, "ba"},  {0x2D, "eu"},  {0x23, "be"},  {0x45, "bn"},
    {0x7E, "br"},  {0x02, "bg"},  {0x92, "ku"},  {0x5C, "chr"}, {0x03, "ca"},  {0x04, "zh"},
    {0x83, "co"},  {0x1A, "hr"},  {0x05, "cs"},  {0x06, "da"},  {0x8C, "prs"}, {0x65, "dv"},
    {0x13, "nl"},  {0x09, "en"},  {0x25, "et"},  {0x38, "fo"},  {0x64, "fil"}, {0x0B, "fi"},
    {0x0C, "fr"},  {0x62, "fy"},  {0x56, "gl"},  {0x37, "ka"},  {0x07, "de"},  {0x08, "el"},
    {0x6F, "kl"},  {0x47, "gu"},  {0x68, "ha"},  {0x75, "haw"}, {0x0D, "he"},  {0x39, "hi"},
    {0x0E, "hu"},  {0x0F, "is"},  {0x70, "ig"},  {0x21, "id"},  {0x5D, "iu"},  {0x3C, "ga"},
    {0x34, "xh"},  {0x35, "zu"},  {0x10, "it"},  {0x11, "ja"},  {0x4B, "kn"},  {0x3F, "kk"},
    {0x53, "kh"},  {0x86, "qut"}, {0x87, "rw"},  {0x57, "kok"}, {0x12, "ko"},  {0x40, "ky"},
    {0x54, "lo"},  {0x26, "lv"},  {0x27, "lt"},  {0x2E, "dsb"}, {0x6E, "lb"},  {0x2F, "mk"},
    {0x3E, "ms"},  {0x4C, "ml"},  {0x3A, "mt"},  {0x81, "mi"},  {0x7A, "arn"}, {0x4E, "mr"},
    {0x7C, "moh"}, {0x50, "mn"},  {0x61, "ne"},  {0x14, "no"},  {0x82, "oc"},  {0x48, "or"},
    {0x63, "ps"},  {0x15, "pl"},  {0x16, "pt"},  {0x67, "ff"},  {0x46, "pa"},  {0x6B, "quz"},
    {0x18, "ro"},  {0x17, "rm"},  {0x19, "ru"},  {0x85, "sah"}, {0x3B, "smn"}, {0x4F, "sa"},
    {0x6C, "nso"}, {0x32, "tn"},  {0x5B, "si"},  {0x1B, "sk"},  {0x24, "sl"},  {0x0A, "es"},
    {0x41, "sw"},  {0x1D, "sv"},  {0x5A, "syr"}, {0x28, "tg"},  {0x5F, "tzm"}, {0x49, "ta"},
    {0x44, "tt"},  {0x4A, "te"},  {0x1E, "th"},  {0x51, "bo"},  {0x73, "ti"},  {0x1F, "tr"},
    {0x42, "tk"},  {0x22, "uk"},  {0x2E, "hsb"}, {0x20, "ur"},  {0x80, "ug"},  {0x43, "uz"},
    {0x03, "ca"},  {0x2A, "vi"},  {0x52, "cy"},  {0x88, "wo"},  {0x78, "ii"},  {0x6A, "yo"},
};

// Locale names that write a language otherwise than the table: Norwegian
// Bokmål and Nynorsk, and Khmer.
struct LanguageAlias {
    const char* name;
    uint16_t id;
};
// These ids lead back to the codes kLanguages holds for them: "nb" and "nn" answer "no", "km"
// answers "kh".
constexpr LanguageAlias kAliases[] = {{"nb", 0x14}, {"nn", 0x14}, {"km", 0x53}};

// The comparison is exact, so upper-case language names are not found. -1 cannot clash with an id,
// because ids are unsigned 16-bit values.
int LanguageId(const std::string& language)
{
    for (const LanguageRow& row : kLanguages)
        if (language == row.code) return row.id;
    for (const LanguageAlias& alias : kAliases)
        if (language == alias.name) return alias.id;
    return -1;
}

// The locale name without its codeset ("." on) and modifier ("@" on).
std::string Stem(const std::string& locale)
{
    // With neither mark present the search gives npos, and substr then keeps the whole name.
    // "de_DE@euro" becomes "de_DE".
    return locale.substr(0, locale.find_first_of(".@"));
}

} // namespace

std::string OS_GetLocaleName()
{
    // The order is the precedence. A variable that is set but empty does not end the search.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value;
        if (Host_LookupEnv(name, value) && !value.empty()) return value;
    }
    return {};
}

const char* OS_LanguageOfLocale(const std::string& locale)
{
    const std::string stem = Stem(locale);
    // A name without an underscore is taken whole; "C" and an empty name match no row and answer
    // "--".
    const int id = LanguageId(stem.substr(0, stem.find('_')));
    if (id < 0) return "--";
    // The second search goes by id and stops at the first row, so "hsb" finds 0x2E and answers
    // "dsb".
    for (const LanguageRow& row : kLanguages)
        if (row.id == id) return row.code;
    return "--";
}

std::string OS_RegionOfLocale(const std::string& locale)
{
    const std::string stem = Stem(locale);
    const size_t underscore = stem.find('_');
    if (underscore == std::string::npos) return {};
    return stem.substr(underscore + 1);
}
