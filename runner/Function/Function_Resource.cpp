// The resource families after the sprites, in their fixed builtin order.
// Some entries exist only in games of the older or of the newer format.
#include "Archive/GameHeader.h"
#include "Function/Function_Groups.h"

void Function_Resource_Register()
{
    Function_SoundResource_Register();
    Function_Font_Register();
    Function_Text_Register();
    Function_Script_Register();
    Function_PathResource_Register();
    Function_Timeline_Register();
    Function_ObjectType_Register(Archive_NewerFormat());
    Function_RoomResource_Register(Archive_NewerFormat());
    Function_Sprite_RegisterAssetLookups();
}
