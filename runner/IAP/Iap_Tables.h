// The product table the script declares and the purchase table the store
// fills. Both live for the whole process; a position may be empty.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/RValue.h"

class CDS_KeyMap;

struct IAPProduct {
    std::string id;
    std::optional<std::string> title, description, price, type;
    uint8_t verified = 0;  // 1 once the store sent the product's data
};

struct IAPPurchase {
    std::string orderId, productId, receipt, purchaseToken, developerPayload;
    int32_t response = 0;
    int32_t purchaseTime = 0;
    int32_t purchaseState = -2;  // -2 new, 0 purchased
};

int32_t Iap_ProductCount();
// The product at a position, or null for an empty or outside one.
IAPProduct* Iap_Product(int32_t position);
// Puts a product at a position (replacing what was there), or appends it
// when the position is -1; its position.
int32_t Iap_SetProduct(int32_t position, std::unique_ptr<IAPProduct> product);

int32_t Iap_PurchaseCount();
IAPPurchase* Iap_Purchase(int32_t position);
// A new purchase of the product in the first empty position, else appended.
int32_t Iap_NewPurchase(const char* productId);
void Iap_DeletePurchase(int32_t position);

// A real names a position from 0 to count - 1; anything else is taken as a
// product id compared byte for byte. -1 when nothing matches.
int32_t Iap_FindProduct(const RValue* value);
int32_t Iap_FindProductById(const char* id);
// A real names a position, a string an order id; -1 unless the position
// holds a purchase.
int32_t Iap_FindPurchase(const RValue* value);
// A purchase of the product id (byte for byte) in state 0 exists.
bool Iap_IsPurchased(const char* productId);

// Fills a product's fields from a ds_map of product data.
void Iap_FillProduct(IAPProduct& product, const CDS_KeyMap* map);
// Replaces the table with the products of a ds_list of ds_map ids.
void Iap_LoadProductList(int32_t listId);
// Appends one product per key of a decoded map, each filled from the map
// its value names; the decoded map is cleared and destroyed.
void Iap_LoadProductMap(int32_t mapId);

// Empties both tables (tests and a new process).
void Iap_ClearTables();
