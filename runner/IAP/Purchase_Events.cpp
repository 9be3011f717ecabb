#include "IAP/Purchase_Events.h"

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "IAP/Iap_Events.h"
#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Store.h"
#include "IAP/Iap_Tables.h"
#include "IAP/Purchase_DataMap.h"

void Purchase_ProcessEvents(Purchase_Deliver deliver)
{
    DsScopedLock lock;
    for (CDS_KeyMap* event : Iap_DrainEvents()) {
        const int32_t id = DsMap_NewSlot();
        Ds_MapTable().entries[id] = event;
        Iap_HandleEvent(id);
        Purchase_SetDataMapId(id);
        if (deliver) deliver();
        Purchase_SetDataMapId(-1);
        // A script may have destroyed the map already, and its id may name
        // another map by now.
        if (Ds_MapTable().Get(id) == event) DsMap_Destroy(id);
    }
}

void Purchase_Reset()
{
    Iap_ResetRequests();
    Iap_ClearTables();
    IapStore_Set(nullptr);
    Purchase_SetDataMapId(-1);
}
