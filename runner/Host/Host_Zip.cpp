/*
 * Resolves the libzip functions at run time and hands them out as one table of function pointers.
 * The first call opens the library and binds the pointers; later calls return the stored result,
 * so a failure is remembered as null and not tried again.
 */
#include "Host/Host_Zip.h"

#include "Host/Host_SystemLibrary.h"

const HostZipApi* Host_Zip()
{
    static const HostZipApi* api = []() -> const HostZipApi* {
        void* library = Host_OpenSystemLibrary("libzip.so.4", "libzip.so");
        if (!library) return nullptr;
        static HostZipApi a;
        // The chain stops at the first symbol that does not bind and leaves the later pointers
        // null, so a partly filled table must not be handed out.
        const bool ok = Host_BindSymbol(library, "zip_error_init", a.error_init) &&
                        Host_BindSymbol(library, "zip_error_fini", a.error_fini) &&
                        Host_BindSymbol(library, "zip_source_buffer_create", a.source_buffer_create) &&
                        Host_BindSymbol(library, "zip_source_free", a.source_free) &&
                        Host_BindSymbol(library, "zip_open_from_source", a.open_from_source) &&
                        Host_BindSymbol(library, "zip_stat_init", a.stat_init) &&
                        Host_BindSymbol(library, "zip_stat_index", a.stat_index) &&
                        Host_BindSymbol(library, "zip_fopen_index", a.fopen_index) &&
                        Host_BindSymbol(library, "zip_fread", a.fread) &&
                        Host_BindSymbol(library, "zip_fclose", a.fclose) &&
                        Host_BindSymbol(library, "zip_get_num_entries", a.get_num_entries) &&
                        Host_BindSymbol(library, "zip_get_name", a.get_name) &&
                        Host_BindSymbol(library, "zip_close", a.close);
        return ok ? &a : nullptr;
    }();
    return api;
}
