// The game's code manifest (content/manifest/code.json): every code entry
// with its fixed id, the variable names in slot order, the built-in variable
// names and the runner functions the code calls. The packer writes the
// scripts and object events into the archive from it and generates the id
// header that the game's code is written against.
#pragma once
#include <string>
#include <vector>

namespace pack {

// A script whose record points at another script's code row: scripts with
// the same (empty) body share one row of the code table.
struct SharedScript {
    int script = -1;     // its script index (past the script id block)
    std::string name;
};

struct CodeEntry {
    int id = -1;
    enum Kind { Script, Event, CreationCode } kind = Script;
    std::string name;    // script name, object name or room name
    std::string event;   // an event's trace ending ("Create_0", "Draw_64", ...)
    int eventType = 0, eventSubtype = 0;
    // Scripts only: the further scripts that run this entry's code.
    std::vector<SharedScript> sharedBy;
    std::string TraceName() const;
    std::string Identifier() const;  // the constant's name in the header
};

struct CodeManifest {
    int entryCount = 0;
    int slotCount = 0;
    std::vector<CodeEntry> entries;  // in id order
    std::vector<std::string> variables;         // slot order; padded by Code_SlotNames
    std::vector<std::string> builtinVariables;  // id -1 in the link's table
    std::vector<std::string> builtins;
};

// Reads code.json; false with a message for a malformed file, an id outside
// its block or given twice, a doubled name, an unknown event name, more
// names than slots or a name that is no C++ identifier. A script entry may
// list "shared_by": further scripts ({"script": index, "name": ...}) whose
// records point at its code id; their indices lie past the script id block
// and are each given once.
bool Code_Load(const std::string& path, CodeManifest& out, std::string& error);

// (type, subtype) of a trace ending such as "Draw_64" or "KeyPress_32";
// false for an unknown event name.
// The script records in script index order: (name, code id); an index
// without a script is empty (code id -1).
struct ScriptRecord {
    std::string name;
    int codeId = -1;
};
std::vector<ScriptRecord> Code_ScriptRecords(const CodeManifest& code);

bool Code_ParseEvent(const std::string& ending, int& type, int& subtype);

// The slot names: the listed variables, then a reserved name for every slot
// not yet given one, up to the slot count.
std::vector<std::string> Code_SlotNames(const CodeManifest& code);

// The id header's part for the code: code ids (a shared script has the code
// id of the entry it shares), slots, builtin positions and the link's
// tables (trace names, variable and builtin names).
std::string Code_HeaderText(const CodeManifest& code);

} // namespace pack
