// The VM's instance lookups over the running room: its active list, the
// object table with the with-list, and the instance table by id.
#pragma once

struct VMInstanceAccess;

const VMInstanceAccess& RoomInstances_Access();
// Drops the live members kept from the last with (all).
void RoomInstances_ForgetLiveMembers();
