/*
 * Loads a crew member's look, the string values of the "look" object in that member's sprite JSON,
 * and keeps it for later calls. Ids run from 1 to 8 and are positions in kCrewNames plus one; the
 * name lookup answers 0 for an unknown name, which the loader refuses.
 */
#include "pack/CrewLooks.h"

#include <json-c/json.h>

#include <fstream>
#include <sstream>

namespace pack {

int CrewLooks_IdOf(const std::string& name)
{
    for (int k = 0; k < 8; ++k)
        if (name == kCrewNames[k]) return k + 1;
    return 0;
}

bool CrewLooks_Get(const std::string& folder, int id, const CrewLook*& out, std::string& error)
{
    if (id < 1 || id > 8) return error = "crew id " + std::to_string(id) + " is not 1 to 8", false;
    // Keyed by path, so each folder has its own looks. Map elements do not move on later inserts,
    // so pointers handed out stay valid. Failures are not stored, and a later call reads the file
    // again.
    static std::map<std::string, CrewLook> looks;
    const std::string path = folder + "/spr_" + kCrewNames[id - 1] + ".json";
    if (auto it = looks.find(path); it != looks.end()) return out = &it->second, true;
    std::ifstream file(path, std::ios::binary);
    if (!file) return error = path + ": cannot be read", false;
    std::ostringstream text;
    text << file.rdbuf();
    json_object* root = json_tokener_parse(text.str().c_str());
    json_object* look = nullptr;
    if (!root || !json_object_object_get_ex(root, "look", &look) || !json_object_is_type(look, json_type_object)) {
        if (root) json_object_put(root);
        return error = path + ": has no \"look\" object", false;
    }
    CrewLook result;
    json_object_object_foreach(look, key, value)
    {
        if (json_object_is_type(value, json_type_string)) result[key] = json_object_get_string(value);
    }
    json_object_put(root);
    out = &(looks[path] = std::move(result));
    return true;
}

} // namespace pack
