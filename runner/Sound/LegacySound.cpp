// The legacy sound table: SOND records and AUDO entries when the game does
// not use the audio system, and the sounds' loading on first use.
#include "Sound/LegacySound.h"

#include <string>
#include <vector>

#include "Archive/ArchiveDamage.h"
#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Sound/Audio.h"
#include "Sound/SoundList.h"

namespace {

// Nine fields of four bytes; the last one starts at 32 and ends at 36.
constexpr size_t kRecordSize = 36;
constexpr int32_t kKindMusic = 1;
constexpr int32_t kKindMusicFile = 3;

// The legacy sounds and their names, by index.
struct SoundListState {
    std::vector<CLegacySound*> sounds;
    std::vector<std::string> names;
};

// Both lists have the same length and are indexed alike, so they must grow and clear together.
// Sound_Init fills them, Wave_Init then binds the audio entries, and Sound_Prepare loads the
// sounds marked for preloading; the others load in GetHardwareId. A null pointer is an empty slot,
// kept so that the indices of other sounds do not shift.
SoundListState s_list;

// The comparison is case-sensitive. A text shorter than the prefix simply does not match.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

// A negative id means not loaded, so a load that failed is tried again on the next call.
int32_t CLegacySound::GetHardwareId()
{
    if (hardwareId < 0 && !Switches_Get().noAudio) Load();
    return hardwareId;
}

// The kind and extension choose the source. An .mp3 of nonzero kind, or a sound of kind 3, is
// allocated by name with no image; other sounds of kinds 0 to 2 need bytes, from the archive entry
// or else from the loaded file.
int32_t CLegacySound::Load()
{
    const char* name = fileName.c_str();
    if (kind != 0 && StartsWith(extension, ".mp3")) {
        hardwareId = LegacySlot_Alloc(kind, nullptr, 0, name);
    } else if (kind >= 0 && kind <= 2) {
        if (entry) {
            uint32_t length = 0;
            CArchiveReader(entry, 4).U32(0, &length);
            // The audio starts after the four-byte length word. The length is not checked again,
            // because Wave_Init binds only entries that lie wholly inside the chunk.
            hardwareId = LegacySlot_Alloc(kind, entry + 4, length, name);
        } else if (!data.empty()) {
            hardwareId = LegacySlot_Alloc(kind, data.data(), data.size(), name);
        } else {
            return hardwareId;
        }
    } else if (kind == kKindMusicFile) {
        hardwareId = LegacySlot_Alloc(kKindMusic, nullptr, 0, name);
    }
    // A new slot knows nothing of the sound's own volume, so it is set here, at once (0
    // milliseconds).
    if (hardwareId >= 0) LegacySound_SetVolume(hardwareId, volume, 0);
    return hardwareId;
}

// The record is reset before anything is read, so file must not point into this sound's own
// strings. The reset also forgets hardwareId without freeing the slot, which is why the callers
// here load into a new object.
bool CLegacySound::LoadFile(const char* file, int32_t newKind, bool newPreload)
{
    *this = CLegacySound{};
    if (!file || !*file) return false;
    size_t length = 0;
    void* block = LoadSave_SaveFileExists(file) ? LoadSave_ReadSaveFile(file, &length)
                  : LoadSave_BundleFileExists(file) ? LoadSave_ReadBundleFile(file, &length)
                                                    : nullptr;
    if (!block) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    // The bytes are copied so that the block can be freed at once, while a later Load still finds
    // them in data.
    data.assign(bytes, bytes + length);
    MemoryManager_Free(block);
    const std::string path = file;
    // Either kind of slash ends the folder part. From "music/boss.v2.mp3" the name is
    // "boss.v2.mp3" and the extension, from the last dot on, is ".mp3".
    const size_t slash = path.find_last_of("/\\");
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = fileName.find_last_of('.');
    if (dot != std::string::npos) extension = fileName.substr(dot);
    kind = newKind;
    preload = newPreload;
    if (preload && !Switches_Get().noAudio) Load();
    return true;
}

int32_t Sound_Add(const char* file, int32_t kind, bool preload)
{
    auto* sound = new CLegacySound();
    s_list.sounds.push_back(sound);
    // The name is the path as it was passed, folders included, and SoundList_Find has to be given
    // the same text.
    s_list.names.emplace_back(file ? file : "");
    return sound->LoadFile(file, kind, preload) ? int32_t(s_list.sounds.size() - 1) : -1;
}

bool SoundList_Replace(int32_t index, const char* file, int32_t kind, bool preload)
{
    if (!SoundList_Exists(index)) return false;
    // The new sound is loaded apart from the table, so a failed load leaves the old one untouched.
    // Only after success is the old slot freed and the record swapped.
    auto* sound = new CLegacySound();
    if (!sound->LoadFile(file, kind, preload)) {
        delete sound;
        return false;
    }
    CLegacySound*& slot = s_list.sounds[size_t(index)];
    LegacySlot_Free(slot->hardwareId);
    delete slot;
    slot = sound;
    return true;
}

bool Sound_Delete(int32_t index)
{
    if (!SoundList_Exists(index)) return false;
    CLegacySound*& slot = s_list.sounds[size_t(index)];
    LegacySlot_Free(slot->hardwareId);
    delete slot;
    // The entry stays in the list as null, so later sounds keep their indices and Sound_GetCount
    // does not change.
    slot = nullptr;
    s_list.names[size_t(index)].clear();
    return true;
}

void Sound_ClearAll()
{
    SoundList_Clear();
}

// Only records and names are removed here; the hardware slots are left to LegacySlots_Free.
void SoundList_Clear()
{
    for (CLegacySound* sound : s_list.sounds) delete sound;
    s_list.sounds.clear();
    s_list.names.clear();
}

// Records must lie inside the chunk; one that does not leaves its slot empty
// and is named as left out. A list that does not fit in the chunk fails the
// load.
bool Sound_Init(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    OutputConsoleOutput("Sound_Init()\n");
    SoundList_Clear();
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    // Checking the whole offset list first also bounds count by the chunk's size, before the
    // tables are sized by it.
    if (!c.U32(0, &count) || !c.Has(4, size_t(count) * 4)) {
        DebugConsoleOutput("Sound list is damaged\n");
        return false;
    }
    const CArchiveReader& current = Archive_Current();
    // String offsets are resolved through the current archive, so they mean something only when
    // the chunk comes from that same image. Otherwise the names stay empty.
    const bool sameImage = archive && current.Base() == archive;
    const size_t begin = size_t(chunk - archive);
    s_list.sounds.assign(count, nullptr);
    s_list.names.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        c.U32(4 + 4 * size_t(i), &record);
        if (record == 0) continue;
        // Offsets count from the start of the archive. The second test keeps the subtraction in
        // the third from wrapping below zero. With a chunk at 1000 of size 200, record 1164 just
        // fits, while 1170 leaves 30 bytes and is left out.
        if (record < begin || record > begin + size || kRecordSize > begin + size - record) {
            DebugConsoleOutput("Sound record %u is damaged\n", i);
            ArchiveDamage_LeaveOut("sound " + std::to_string(i) + ": its record does not fit in the SOND chunk");
            continue;
        }
        CArchiveReader r(archive + record, kRecordSize);
        uint32_t nameAt = 0, kind = 0, extensionAt = 0, fileAt = 0, effects = 0, preload = 0;
        float volume = 1.0f, pan = 0.0f;
        int32_t audo = -1;
        r.U32(0, &nameAt);
        r.U32(4, &kind);
        r.U32(8, &extensionAt);
        r.U32(12, &fileAt);
        r.U32(16, &effects);
        r.F32(20, &volume);
        r.F32(24, &pan);
        r.U32(28, &preload);
        r.I32(32, &audo);
        auto* sound = new CLegacySound();
        sound->kind = int32_t(kind);
        sound->effects = int32_t(effects);
        sound->volume = volume;
        sound->pan = pan;
        sound->preload = preload != 0;
        // Stored unchecked; Wave_Init tests it against the audio list.
        sound->audoIndex = audo;
        if (sameImage) {
            sound->extension = current.StringOrEmpty(extensionAt);
            sound->fileName = current.StringOrEmpty(fileAt);
            s_list.names[i] = current.StringOrEmpty(nameAt);
        }
        s_list.sounds[i] = sound;
    }
    return true;
}

// Binds each sound to its entry: the index must name a slot of the table and
// the entry (length word and bytes) must lie inside the chunk. An entry
// list that does not fit in the chunk binds nothing and answers false.
bool Wave_Init(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    OutputConsoleOutput("Wave_Init()\n");
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    const bool listed = c.U32(0, &count) && c.Has(4, size_t(count) * 4);
    if (!listed) {
        DebugConsoleOutput("The audio list does not fit in its chunk\n");
        // With a count of 0 no index passes the bound in the loop, so no offset is read from the
        // damaged list.
        count = 0;
    }
    const size_t begin = size_t(chunk - archive);
    // Walks the table that Sound_Init built, so it has to run after it.
    for (size_t i = 0; i < s_list.sounds.size(); ++i) {
        CLegacySound* sound = s_list.sounds[i];
        if (!sound) continue;
        sound->entry = nullptr;
        if (sound->audoIndex < 0) continue;
        uint32_t offset = 0, length = 0;
        if (uint32_t(sound->audoIndex) < count) c.U32(4 + 4 * size_t(sound->audoIndex), &offset);
        // Room for the length word is checked before the word is read. With a chunk at 1000 of
        // size 200, an entry at 1100 may hold at most 96 bytes: 1200 - 1100 - 4.
        const bool inside = offset >= begin && offset <= begin + size && begin + size - offset >= 4;
        if (inside) CArchiveReader(archive + offset, 4).U32(0, &length);
        if (!inside || length > begin + size - offset - 4) {
            OutputConsoleOutput("Sound %s has no audio data: its audio entry %d is missing or damaged\n",
                                s_list.names[i].c_str(), sound->audoIndex);
            continue;
        }
        // Points at the length word inside the archive image, not at a copy, so the image must
        // outlive the sound's last Load.
        sound->entry = archive + offset;
    }
    return listed;
}

// Looks at the index in the record, not at whether Wave_Init could bind it.
bool SoundList_NamesArchiveAudio()
{
    for (const CLegacySound* sound : s_list.sounds)
        if (sound && sound->audoIndex >= 0) return true;
    return false;
}

// A sound that fails to load does not change the answer; GetHardwareId tries it again when it is
// needed.
bool Sound_Prepare()
{
    if (Switches_Get().noAudio) return true;
    for (CLegacySound* sound : s_list.sounds)
        if (sound && sound->preload) sound->Load();
    return true;
}

int32_t Sound_GetCount()
{
    // Empty slots are counted too, so an index below this still needs SoundList_Exists.
    return int32_t(s_list.sounds.size());
}

bool SoundList_Exists(int32_t index)
{
    return index >= 0 && size_t(index) < s_list.sounds.size() && s_list.sounds[size_t(index)];
}

CLegacySound* SoundList_Get(int32_t index)
{
    return SoundList_Exists(index) ? s_list.sounds[size_t(index)] : nullptr;
}

const char* SoundList_GetName(int32_t index)
{
    // The pointer leads into the table's own string and is good only until that name or the list
    // changes.
    return SoundList_Exists(index) ? s_list.names[size_t(index)].c_str() : "<undefined>";
}

// An exact, case-sensitive match; of several equal names the lowest index wins. Empty slots are
// skipped, whatever their name.
int32_t SoundList_Find(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < s_list.sounds.size(); ++i)
        if (s_list.sounds[i] && s_list.names[i] == name) return int32_t(i);
    return -1;
}
