// The result of a finished cloud request, as the asynchronous Cloud event
// hands it to scripts. A cloud service would complete its requests with it;
// this platform has none, so no cloud request ever finishes.
#pragma once

struct HTTP_REQ_CONTEXT;

constexpr int ASYNC_EVENT_CLOUD = 67;

// Builds the map from the request's id, status (httpStatus) and data
// (data, received): "id"; "errorString", the data when the status is below
// 0; "resultString", for status 0 the second text of the data (after its
// first zero byte), for a status above 0 the whole data; "status";
// "description", for status 0 the first text of the data. An entry without
// text holds the real 0. Returns the Cloud subtype.
int Cloud_BuildResultMap(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
