// The MPEG audio decoder library, loaded when the first MP3 file is decoded:
// few games hold one, and linked it was mapped and bound at every start.
#pragma once
#include <mpg123.h>

struct HostMpg123Api {
    decltype(&mpg123_init) init;
    decltype(&mpg123_new) create;
    decltype(&mpg123_delete) destroy;
    decltype(&mpg123_param) param;
    decltype(&mpg123_format_none) format_none;
    decltype(&mpg123_rates) rates;
    decltype(&mpg123_format) format;
    decltype(&mpg123_open_feed) open_feed;
    decltype(&mpg123_feed) feed;
    decltype(&mpg123_read) read;
    decltype(&mpg123_getformat) getformat;
    decltype(&mpg123_plain_strerror) plain_strerror;
    decltype(&mpg123_strerror) strerror;
};

// Null when the library is missing or lacks an entry point.
const HostMpg123Api* Host_Mpg123();
