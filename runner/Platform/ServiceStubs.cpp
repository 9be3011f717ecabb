/*
 * Answers calls to services the platform lacks by printing a console notice and returning 0, so a
 * script call completes without effect. Misuse is told apart from lack of support: bad arguments
 * get a usage line instead of the notice, and some cases also raise a runtime error report.
 */
#include "Platform/ServiceStubs.h"

#include "Debug/Console.h"
#include "Debug/Error_Report.h"

namespace {

constexpr int kAdSlots = 5;
constexpr const char* kNoPhone = "Windows Phone functionality not supported on this platform\n";

} // namespace

bool ServiceStubs_IsAdSlot(int32_t slot)
{
    // Slots 0 and 4 pass; -1 and 5 are reported and give false.
    if (slot >= 0 && slot < kAdSlots) return true;
    Error_ReportRuntime("Illegal advertising slot number", false);
    return false;
}

int32_t ServiceStubs_PhoneTileText(bool oneText, const char* usage)
{
    if (oneText)
        OutputConsoleOutput("%s", kNoPhone);
    else
        OutputConsoleOutput("incorrect arguments to %s\n", usage);
    return 0;
}

void ServiceStubs_PhoneNotice()
{
    OutputConsoleOutput("%s", kNoPhone);
}

int32_t ServiceStubs_PhoneNoticeZero()
{
    ServiceStubs_PhoneNotice();
    return 0;
}

int32_t ServiceStubs_PhoneCycleImages(bool valid)
{
    if (valid) {
        OutputConsoleOutput("%s", kNoPhone);
        return 0;
    }
    OutputConsoleOutput(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    // Unlike the one-text tile call, a bad call here also raises an error report.
    Error_ReportRuntime("Illegal argument count", false);
    return 0;
}

int32_t ServiceStubs_Win8Notice()
{
    OutputConsoleOutput("Windows8 functionality not supported\n");
    return 0;
}

int32_t ServiceStubs_PushNotice()
{
    OutputConsoleOutput("Push notification functionality not supported on this platform\n");
    return 0;
}
