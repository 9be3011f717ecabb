// Walks of the property names of an object: its map entries in table order,
// then the elements of an array or arguments object ("0", "1", ...), names
// beginning "[[" left out. A for-in walk goes on up the prototype chain with
// the names the starting object does not shadow.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Code/ZuObjectBase.h"

// Own property names: every one, or the enumerable ones only.
void JS_OwnPropertyNames(ZuObjectBase* object, bool enumerableOnly, std::vector<std::string>* names);

class PropertyIterator {
public:
    // mode bit 0: enumerable properties only.
    PropertyIterator(ZuObjectBase* object, uint32_t mode, bool walkPrototypes);
    // The next name; false when the walk is over.
    bool Next(std::string* name);

private:
    std::vector<std::string> m_names;
    size_t m_position = 0;
};
