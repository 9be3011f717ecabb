/*
 * Holds the products and purchases in two vectors whose indexes are the positions scripts and
 * store events use. Products come in from a script's list or decoded map and are later replaced by
 * verified records from store events. Purchases are created when one is requested or reported, and
 * emptied once consumed. Lookups turn an id, an order or a number into a position, with -1 for no
 * match, and the accessors turn that -1 into null, so the two can be chained without a check
 * between them.
 */
#include "IAP/Iap_Tables.h"

#include <cstdio>
#include <cstring>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "IAP/Iap_MapRead.h"

namespace {

// The products the store described and the purchases it reported.
struct Iap_TableState {
    // An element may be null. Removed records leave an empty position behind, because erasing one
    // would shift the positions after it that scripts still hold.
    std::vector<std::unique_ptr<IAPProduct>> products;
    std::vector<std::unique_ptr<IAPPurchase>> purchases;
};
Iap_TableState s_tables;

bool IsNumber(const RValue* value)
{
    const uint32_t kind = RValue_Kind(value);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

// A map id held by a value: any number, else -1.
int32_t MapIdOf(const RValue* value)
{
    return IsNumber(value) ? Real_TruncToInt32(RValue_ToReal(const_cast<RValue*>(value))) : -1;
}

std::unique_ptr<IAPProduct> ProductFromMap(int32_t mapId, const char* id)
{
    auto product = std::make_unique<IAPProduct>();
    // Set first as a default: an "id" text inside the map replaces it in Iap_FillProduct.
    if (id) product->id = id;
    if (mapId >= 0)
        if (const CDS_KeyMap* map = Ds_MapTable().Get(mapId)) Iap_FillProduct(*product, map);
    return product;
}

} // namespace

int32_t Iap_ProductCount()
{
    return int32_t(s_tables.products.size());
}

IAPProduct* Iap_Product(int32_t position)
{
    if (position < 0 || position >= Iap_ProductCount()) return nullptr;
    return s_tables.products[size_t(position)].get();
}

// A position outside the table means append, which lets callers pass on the -1 of a failed search.
// The result is where the product really ended up.
int32_t Iap_SetProduct(int32_t position, std::unique_ptr<IAPProduct> product)
{
    if (position < 0 || position >= Iap_ProductCount()) {
        s_tables.products.push_back(std::move(product));
        return Iap_ProductCount() - 1;
    }
    s_tables.products[size_t(position)] = std::move(product);
    return position;
}

int32_t Iap_PurchaseCount()
{
    return int32_t(s_tables.purchases.size());
}

IAPPurchase* Iap_Purchase(int32_t position)
{
    if (position < 0 || position >= Iap_PurchaseCount()) return nullptr;
    return s_tables.purchases[size_t(position)].get();
}

int32_t Iap_NewPurchase(const char* productId)
{
    auto purchase = std::make_unique<IAPPurchase>();
    if (productId) purchase->productId = productId;
    // The lowest empty position is used first. After purchase 1 of 0 to 2 is deleted, the next
    // purchase becomes 1 again, so an old position may come to name a different purchase.
    for (size_t i = 0; i < s_tables.purchases.size(); ++i)
        if (!s_tables.purchases[i]) {
            s_tables.purchases[i] = std::move(purchase);
            return int32_t(i);
        }
    s_tables.purchases.push_back(std::move(purchase));
    return Iap_PurchaseCount() - 1;
}

// The count does not change, so loops over the positions stay valid while they delete.
void Iap_DeletePurchase(int32_t position)
{
    if (position >= 0 && position < Iap_PurchaseCount()) s_tables.purchases[size_t(position)].reset();
}

int32_t Iap_FindProductById(const char* id)
{
    if (!id) return -1;
    for (size_t i = 0; i < s_tables.products.size(); ++i)
        if (s_tables.products[i] && s_tables.products[i]->id == id) return int32_t(i);
    return -1;
}

int32_t Iap_FindProduct(const RValue* value)
{
    if (IsNumber(value)) {
        const double d = RValue_ToReal(const_cast<RValue*>(value));
        // The range is checked on the double before the cast, since converting NaN or a value too
        // large for the integer would be undefined. Fractions are cut off: 2.9 names position 2,
        // while -0.5 is refused.
        if (d >= 0 && d < Iap_ProductCount()) {
            const int32_t position = int32_t(d);
            return s_tables.products[size_t(position)] ? position : -1;
        }
        return -1;
    }
    return Iap_FindProductById(RValue_GetText(value));
}

int32_t Iap_FindPurchase(const RValue* value)
{
    int32_t position = -1;
    if (IsNumber(value)) {
        const double d = RValue_ToReal(const_cast<RValue*>(value));
        if (d >= 0 && d < Iap_PurchaseCount()) position = int32_t(d);
    } else if (const char* order = RValue_GetText(value)) {
        for (size_t i = 0; i < s_tables.purchases.size() && position < 0; ++i)
            if (s_tables.purchases[i] && s_tables.purchases[i]->orderId == order) position = int32_t(i);
    }
    // A number may lie in range and still name an emptied position; that also gives -1.
    return Iap_Purchase(position) ? position : -1;
}

bool Iap_IsPurchased(const char* productId)
{
    if (!productId) return false;
    // One purchase in state 0 is enough, whatever other records of the same product say. The id
    // must match in case as well.
    for (const auto& p : s_tables.purchases)
        if (p && p->purchaseState == 0 && p->productId == productId) return true;
    return false;
}

// Only the keys found in the map overwrite fields; the others keep their values.
void Iap_FillProduct(IAPProduct& product, const CDS_KeyMap* map)
{
    if (const char* t = IapMap_Text(map, "id")) product.id = t;
    if (const char* t = IapMap_Text(map, "title")) product.title = t;
    if (const char* t = IapMap_Text(map, "description")) product.description = t;
    double price = 0;
    if (const char* t = IapMap_Text(map, "price")) {
        product.price = t;
    } else if (IapMap_Number(map, "price", &price)) {
        char text[64];
        // A numeric price gets two decimals and no currency, so 4.5 becomes "4.50". The size limit
        // cuts off huge numbers instead of overrunning the buffer.
        std::snprintf(text, sizeof text, "%.2f", price);
        product.price = text;
    }
    if (const char* t = IapMap_Text(map, "type")) product.type = t;
    else if (const char* item = IapMap_Text(map, "itemType")) product.type = item;
}

void Iap_LoadProductList(int32_t listId)
{
    DsScopedLock lock;
    // The old products go before the list is looked up, so an id that names no list still leaves
    // the table without products.
    for (auto& p : s_tables.products) p.reset();
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list) return;
    // The table grows but never shrinks here: loading a list of one over three products keeps a
    // count of three, with positions 1 and 2 empty.
    if (list->Size() > Iap_ProductCount()) s_tables.products.resize(size_t(list->Size()));
    for (int32_t i = 0; i < list->Size(); ++i) {
        const int32_t mapId = MapIdOf(list->ValueAt(i));
        // An entry that names no map leaves its position empty.
        if (mapId < 0 || !Ds_MapTable().Get(mapId)) continue;
        s_tables.products[size_t(i)] = ProductFromMap(mapId, nullptr);
    }
}

void Iap_LoadProductMap(int32_t mapId)
{
    DsScopedLock lock;
    CDS_KeyMap* decoded = Ds_MapTable().Get(mapId);
    if (!decoded) return;
    // Each key is a product id and its value the id of a map with the details. A value that is not
    // a number gives a product with nothing but its id set. The products are appended after those
    // already in the table.
    for (KeyMapNode* n = decoded->FirstNode(); n; n = decoded->NextNode(n)) {
        const char* id = RValue_GetText(&n->entry.key);
        if (!id) continue; // decoded keys are always texts
        s_tables.products.push_back(ProductFromMap(MapIdOf(&n->entry.value), id));
    }
    decoded->Clear();
    // The decoded map is used up by this call, so the caller must not use its id afterwards.
    DsMap_Destroy(mapId);
}

void Iap_ClearTables()
{
    s_tables.products.clear();
    s_tables.purchases.clear();
}
