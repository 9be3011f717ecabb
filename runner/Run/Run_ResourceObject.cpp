/*
 * Builds one plain script object that maps resource names to their indices and hangs it on the
 * global object. Each resource table goes through AddFamily, which walks its indices and passes
 * the existing entries to AddName. The tables are read as they stand at the call, so they must be
 * loaded before it.
 */
#include "Run/Run_ResourceObject.h"

#include "Background/Background_Table.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ZuObjectBase.h"
#include "Font/Font_Table.h"
#include "Graphics/Shader.h"
#include "Javascript/JS_Object.h"
#include "Object/Object_Table.h"
#include "Path/Path_Table.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sprite/Sprite_Table.h"
#include "Timeline/TimeLine_Table.h"

namespace {

// Each property is enumerable only: scripts read it and cannot change it.
constexpr uint32_t kResourceFlags = 1;

void AddName(ZuObjectBase* object, const char* name, int32_t index)
{
    // A null or empty name gets no property, so a nameless resource is left out.
    if (name && *name) object->SetNamedReal(name, index, kResourceFlags);
}

template <class Exists, class Name>
void AddFamily(ZuObjectBase* object, int32_t count, Exists exists, Name name)
{
    // The value is the table index, not a running number: with a count of 3 and index 1 missing,
    // the properties hold 0 and 2. name(i) runs only after exists(i) has passed, which the shader
    // lambda needs because it dereferences its result.
    for (int32_t i = 0; i < count; ++i)
        if (exists(i)) AddName(object, name(i), i);
}

} // namespace

void JS_CreateResourceObject()
{
    ZuObjectBase* global = GlobalScriptObject();
    if (!global) return;
    RValue value;
    ZuObjectBase* object = JS_NewPlainObject(&value);
    AddFamily(object, Object_GetCount(), Object_Exists, Object_GetName);
    AddFamily(object, Sprite_Count(), Sprite_Exists, Sprite_GetName);
    AddFamily(object, Sound_GetCount(), SoundList_Exists, SoundList_GetName);
    // For this table a non-null name serves as the existence test.
    AddFamily(object, Audio_GetSoundCount(), [](int32_t i) { return Audio_GetSoundName(i) != nullptr; },
              Audio_GetSoundName);
    AddFamily(object, Background_GetCount(), Background_Exists, Background_GetName);
    AddFamily(object, Path_GetCount(), Path_Exists, Path_GetName);
    AddFamily(object, Font_GetCount(), Font_Exists, Font_GetName);
    AddFamily(object, TimeLine_GetCount(), TimeLine_Exists, TimeLine_GetName);
    AddFamily(object, Script_GetCount(), Script_Exists, Script_GetName);
    AddFamily(object, Room_GetCount(), Room_Exists, Room_GetName);
    AddFamily(object, Shader_Count(), [](int32_t i) { return Shader_Exists(i); },
              [](int32_t i) { return Shader_Get(i)->name; });
    global->SetNamedObject("resource", object, kResourceFlags);
}
