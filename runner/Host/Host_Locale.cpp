#include "Host/Host_Locale.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>
#include <wctype.h>

#include <cstring>

namespace {

// The user's default ("" from the environment). A locale whose character
// set is not UTF-8 maps no character beyond ASCII, so its character classes
// come from the built-in UTF-8 locale when there is one.
locale_t MakeUserLocale()
{
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!user) user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (user && std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") != 0) {
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", user);
        if (utf8) user = utf8;
    }
    return user;
}

locale_t UserLocale()
{
    static const locale_t s_locale = MakeUserLocale();
    return s_locale;
}

} // namespace

uint32_t Host_Locale_ToLower(uint32_t c)
{
    locale_t l = UserLocale();
    if (!l) return c;
    return iswupper_l(wint_t(c), l) ? uint32_t(towlower_l(wint_t(c), l)) : c;
}

uint32_t Host_Locale_ToUpper(uint32_t c)
{
    locale_t l = UserLocale();
    if (!l) return c;
    return iswlower_l(wint_t(c), l) ? uint32_t(towupper_l(wint_t(c), l)) : c;
}

size_t Host_Locale_FormatTime(char* out, size_t size, const char* format, const std::tm* tm)
{
    if (!out || size == 0) return 0;
    out[0] = '\0';
    locale_t l = UserLocale();
    if (!l) return strftime(out, size, format, tm);
    return strftime_l(out, size, format, tm, l);
}
