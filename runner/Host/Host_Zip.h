// The zip library, loaded when an archive is first unpacked: few games
// unpack one, and loading it with the libraries it needs at start-up cost
// every run a few milliseconds of relocation.
#pragma once
#include <zip.h>

struct HostZipApi {
    void (*error_init)(zip_error_t*);
    void (*error_fini)(zip_error_t*);
    zip_source_t* (*source_buffer_create)(const void*, zip_uint64_t, int, zip_error_t*);
    void (*source_free)(zip_source_t*);
    zip_t* (*open_from_source)(zip_source_t*, int, zip_error_t*);
    void (*stat_init)(zip_stat_t*);
    int (*stat_index)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*);
    zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t);
    int (*fclose)(zip_file_t*);
    zip_int64_t (*get_num_entries)(zip_t*, zip_flags_t);
    const char* (*get_name)(zip_t*, zip_uint64_t, zip_flags_t);
    int (*close)(zip_t*);
};

// Null when the library is missing or lacks an entry point.
const HostZipApi* Host_Zip();
