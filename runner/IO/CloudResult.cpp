/*
 * Turns a finished cloud request into a new script map. The map is created and its id handed out
 * before the request is looked at, so a null request still leaves the caller an empty map. After
 * that the sign of the status decides which of the two texts cut from the data fills which entry.
 */
#include "IO/CloudResult.h"

#include <string>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncRequest.h"

namespace {

void AddText(int32_t map, const char* key, const std::string* text)
{
    if (text)
        DsMap_AddString(map, key, text->c_str());
    else
        DsMap_AddReal(map, key, 0.0);
}

} // namespace

int Cloud_BuildResultMap(HTTP_REQ_CONTEXT* request, void*, int* mapId)
{
    const int32_t map = DsMap_CreateEmpty();
    if (mapId) *mapId = map;
    if (!request) return ASYNC_EVENT_CLOUD;
    const int32_t status = request->httpStatus;
    // The data read as texts: the bytes up to the first zero (or the end),
    // and those after it up to the next.
    const size_t length =
        request->data && request->received > 0 ? size_t(request->received) : size_t(0);
    // The two spare zeros end both texts whatever the data holds. The bytes "ok", 0, "body" give
    // "ok" and "body"; "ok" alone has length 2, so the second text starts at index 3, the last
    // spare zero, and is empty.
    std::vector<char> bytes(length + 2, 0);
    for (size_t i = 0; i < length; ++i) bytes[i] = char(request->data[i]);
    const std::string first(bytes.data());
    const std::string second(bytes.data() + first.size() + 1);

    DsMap_AddReal(map, "id", double(request->id));
    AddText(map, "errorString", status < 0 ? &first : nullptr);
    AddText(map, "resultString", status == 0 ? &second : status > 0 ? &first : nullptr);
    DsMap_AddReal(map, "status", double(status));
    AddText(map, "description", status == 0 ? &first : nullptr);
    return ASYNC_EVENT_CLOUD;
}
