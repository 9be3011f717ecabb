/*
 * Walks the system's interface list and stops at the first entry that is up, running and not
 * loopback.
 */
#include "Host/Host_Network.h"

#include <ifaddrs.h>
#include <net/if.h>

bool Host_IsNetworkConnected()
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const struct ifaddrs* i = list; i && !connected; i = i->ifa_next) {
        // ifa_addr is null for an interface without an address.
        if (!i->ifa_addr) continue;
        const unsigned flags = i->ifa_flags;
        connected = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
}
