#include <gtest/gtest.h>

#include <string>

#include "Support/OS_Locale.h"

namespace OS_Locale_test {

TEST(OsLocale, LanguageAndRegionOfLocaleNames)
{
    struct Case {
        const char* locale;
        const char* language;
        const char* region;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de", "DE"},
        {"da_DK", "da", "DK"},
        {"en_GB.ISO-8859-1@euro", "en", "GB"},
        {"pt_BR.UTF-8", "pt", "BR"},
        {"fil_PH", "fil", "PH"},
        // Both Sorbian languages share one id, whose first code wins.
        {"hsb_DE.UTF-8", "dsb", "DE"},
        {"dsb_DE", "dsb", "DE"},
        // Norwegian written as Bokmål or Nynorsk, Khmer under its own code.
        {"nb_NO.UTF-8", "no", "NO"},
        {"nn_NO", "no", "NO"},
        {"km_KH", "kh", "KH"},
        // Languages the table lacks, and names of no language.
        {"sr_RS@latin", "--", "RS"},
        {"C.UTF-8", "--", ""},
        {"POSIX", "--", ""},
        {"", "--", ""},
        {"_", "--", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(OS_LanguageOfLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(OS_RegionOfLocale(c.locale), c.region) << c.locale;
    }
}

}  // namespace OS_Locale_test
