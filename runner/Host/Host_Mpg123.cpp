/*
 * Loads the MP3 decoder library at the first call and fills a table with its functions. The
 * outcome, table or null, stays in a static, so later calls return the same pointer and a failed
 * load is not tried again.
 */
#include "Host/Host_Mpg123.h"

#include "Host/Host_SystemLibrary.h"

const HostMpg123Api* Host_Mpg123()
{
    // The static initialiser runs once, even when several threads make the first call together.
    static const HostMpg123Api* api = []() -> const HostMpg123Api* {
        void* library = Host_OpenSystemLibrary("libmpg123.so.0", "libmpg123.so");
        if (!library) return nullptr;
        static HostMpg123Api a;
        // The chain stops at the first symbol that fails to bind, and a half-filled table is not
        // handed out.
        const bool ok = Host_BindSymbol(library, "mpg123_init", a.init) &&
                        Host_BindSymbol(library, "mpg123_new", a.create) &&
                        Host_BindSymbol(library, "mpg123_delete", a.destroy) &&
                        Host_BindSymbol(library, "mpg123_param", a.param) &&
                        Host_BindSymbol(library, "mpg123_format_none", a.format_none) &&
                        Host_BindSymbol(library, "mpg123_rates", a.rates) &&
                        Host_BindSymbol(library, "mpg123_format", a.format) &&
                        Host_BindSymbol(library, "mpg123_open_feed", a.open_feed) &&
                        Host_BindSymbol(library, "mpg123_feed", a.feed) &&
                        Host_BindSymbol(library, "mpg123_read", a.read) &&
                        Host_BindSymbol(library, "mpg123_getformat", a.getformat) &&
                        Host_BindSymbol(library, "mpg123_plain_strerror", a.plain_strerror) &&
                        Host_BindSymbol(library, "mpg123_strerror", a.strerror);
        return ok ? &a : nullptr;
    }();
    return api;
}
