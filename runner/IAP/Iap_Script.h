// What the purchase builtins do with the product table, the purchases and
// the store requests.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// Asks the store to buy the product args[0] names (its id or position),
// with args[1] as the payload: the new purchase's position, or -1 after a
// console line when there is no such product (the payload is then not read).
int32_t Iap_Acquire(const RValue* args);
// Whether the product exists; a missing one is reported on the console (an
// id as its text, a position as its number).
bool Iap_ConsumableProduct(const RValue* product);
// Asks the store to consume a known product.
void Iap_Consume(const RValue* product);
// Whether the product the value names (its id as text) was bought; no value
// is no product.
bool Iap_IsPurchasedValue(const RValue* product);
// Adds every product's id to the list (nothing when there is no such list).
void Iap_EnumerateProducts(int32_t listId);
// Asks the store to restore every purchase.
void Iap_RestoreAll();
// Fills the map with the product's record, asking the store for its details
// first while it is unverified: 1, or 0 when there is no such product.
int32_t Iap_ProductDetails(const RValue* product, int32_t mapId);
// Fills the map args[1] names with the purchase args[0] names: 1, or 0 when
// there is no such purchase (the map is then not read).
int32_t Iap_PurchaseDetails(const RValue* args);
// The retired purchase builtins: their error.
void Iap_Retired();
