// The services this platform lacks (advertising, phone tiles, the Windows 8
// family, push notifications): what a call to one of them reports.
#pragma once
#include <cstdint>

// An advertising slot is 0-4; another is reported.
bool ServiceStubs_IsAdSlot(int32_t slot);
// A phone tile call taking one text: the notice when it got one, else the
// usage line; answers 0.
int32_t ServiceStubs_PhoneTileText(bool oneText, const char* usage);
// The phone tile notice alone.
void ServiceStubs_PhoneNotice();
// The notice, answering 0.
int32_t ServiceStubs_PhoneNoticeZero();
// The image cycle takes one to nine names, the first a text: the notice, or
// the usage line and an argument count report; answers 0.
int32_t ServiceStubs_PhoneCycleImages(bool valid);
// The Windows 8 and push notification notices, answering 0.
int32_t ServiceStubs_Win8Notice();
int32_t ServiceStubs_PushNotice();
