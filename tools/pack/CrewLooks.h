// The look of each crew member (skin, hair, clothes, suit), read from the
// member's rig file, so that the portraits, the line-up and the interface
// pictures show the same person as the rig in the game room.
#pragma once
#include <map>
#include <string>

namespace pack {

// Colours as "#rrggbb" and the hair style, by the rig file's keys ("skin",
// "hair", "hair_style", "shirt1", "suit", "patch", ...).
using CrewLook = std::map<std::string, std::string>;

// The crew's names in id order: id k (1 to 8) is entry k - 1.
constexpr const char* kCrewNames[8] = {"halun", "mireva", "brek", "nyra", "olva", "dorvick", "corb", "ravmund"};

// The look of crew member id (1 to 8) from "<folder>/spr_<name>.json",
// read once per file. False with a message when the file is missing, is
// not JSON or has no "look" object.
bool CrewLooks_Get(const std::string& folder, int id, const CrewLook*& out, std::string& error);

// The id (1 to 8) of a member's name, or 0.
int CrewLooks_IdOf(const std::string& name);

} // namespace pack
