// Sprite, image, mask and bounding-box rows.
#include "Code/ValueConvert.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// The bounds of a box brought up to date first.
const CInstance* FreshBox(ZuObjectBase* self)
{
    CInstance* inst = BuiltinVar_Instance(self);
    // The box may be out of date until this call, so reading the bound fields without it could
    // give old positions. A null instance is passed back, and the four getters turn it into false.
    if (inst) inst->EnsureBoundingBox();
    return inst;
}

// A sprite measure times a scale, 0 when the sprite does not exist.
bool OutSpriteMeasure(ZuObjectBase* self, RValue* out, int32_t CSprite::* measure, float CInstance::* scale)
{
    // The two member pointers choose the measure and its matching scale, so width, height and both
    // origins share one rule. Horizontal measures must be paired with the X scale and vertical
    // ones with the Y scale.
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    const CSprite* sprite = Sprite_Exists(inst->m_spriteIndex) ? Sprite_Get(inst->m_spriteIndex) : nullptr;
    // The sign of the scale is kept: a sprite 32 wide at scale -2 gives -64. A missing sprite
    // gives 0 and still succeeds, while a missing instance fails.
    return BuiltinVar_OutReal(out, sprite ? double(sprite->*measure) * double(inst->*scale) : 0.0);
}

} // namespace

BUILTIN_VAR_GETTER(GV_BBoxLeft)
{
    (void)arrayIndex;
    const CInstance* inst = FreshBox(self);
    return inst && BuiltinVar_OutReal(out, inst->m_bboxLeft);
}

BUILTIN_VAR_GETTER(GV_BBoxRight)
{
    (void)arrayIndex;
    const CInstance* inst = FreshBox(self);
    return inst && BuiltinVar_OutReal(out, inst->m_bboxRight);
}

BUILTIN_VAR_GETTER(GV_BBoxTop)
{
    (void)arrayIndex;
    const CInstance* inst = FreshBox(self);
    return inst && BuiltinVar_OutReal(out, inst->m_bboxTop);
}

BUILTIN_VAR_GETTER(GV_BBoxBottom)
{
    (void)arrayIndex;
    const CInstance* inst = FreshBox(self);
    return inst && BuiltinVar_OutReal(out, inst->m_bboxBottom);
}

BUILTIN_VAR_SETTER(SV_SpriteIndex)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // Converts with RValue_ToInt32, whereas the mask setter rounds through single precision, so
    // the two need not agree on fractions.
    inst->SetSprite(RValue_ToInt32(value));
    return true;
}

// Answers in the same code that the setter takes: the image index while the speed is 0, and -1
// while the image animates. After assigning 3 this reads 3, and after assigning -1 it reads -1.
BUILTIN_VAR_GETTER(GV_ImageSingle)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // A NaN speed counts as animating.
    return BuiltinVar_OutReal(out, inst->m_imageSpeed == 0 ? double(inst->m_imageIndex) : -1.0);
}

BUILTIN_VAR_SETTER(SV_ImageSingle)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    const double number = BuiltinVar_Number(value);
    // Any negative number, even -0.5, starts the animation at speed 1 from the current image, and
    // a speed set earlier is not restored. Zero and above stops it on that image. The fraction is
    // kept, so 2.5 is stored as 2.5.
    if (number < 0) {
        inst->m_imageSpeed = 1;
    } else {
        inst->m_imageIndex = float(number);
        inst->m_imageSpeed = 0;
    }
    return true;
}

BUILTIN_VAR_GETTER(GV_ImageNumber)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    return inst && BuiltinVar_OutReal(out, inst->GetImageNumber());
}

BUILTIN_VAR_GETTER(GV_SpriteWidth)
{
    (void)arrayIndex;
    return OutSpriteMeasure(self, out, &CSprite::m_width, &CInstance::m_imageXScale);
}

BUILTIN_VAR_GETTER(GV_SpriteHeight)
{
    (void)arrayIndex;
    return OutSpriteMeasure(self, out, &CSprite::m_height, &CInstance::m_imageYScale);
}

BUILTIN_VAR_GETTER(GV_SpriteXOffset)
{
    (void)arrayIndex;
    return OutSpriteMeasure(self, out, &CSprite::m_xOrigin, &CInstance::m_imageXScale);
}

BUILTIN_VAR_GETTER(GV_SpriteYOffset)
{
    (void)arrayIndex;
    return OutSpriteMeasure(self, out, &CSprite::m_yOrigin, &CInstance::m_imageYScale);
}

BUILTIN_VAR_SETTER(SV_ImageXScale)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // Scales and angle go in through the instance's own methods, unlike the tint, which is written
    // straight to its field.
    inst->SetImageXScale(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_ImageYScale)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetImageYScale(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_ImageAngle)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetImageAngle(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_GETTER(GV_ImageBlend)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    return inst && BuiltinVar_OutReal(out, double(inst->m_imageBlend));
}

BUILTIN_VAR_SETTER(SV_ImageBlend)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // The number passes through single precision, which holds whole numbers exactly up to
    // 16777216. A colour of 16777215 survives, but 16777217 becomes 16777216. Negative numbers
    // wrap when converted to unsigned.
    inst->m_imageBlend = uint32_t(BuiltinVar_ToRoundedSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_MaskIndex)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    const int32_t mask = BuiltinVar_ToRoundedSingle(value);
    // The comparison uses the rounded number, so assigning 2.4 to an instance whose mask is 2 does
    // nothing and SetMask runs for real changes alone.
    if (mask != inst->m_maskIndex) inst->SetMask(mask);
    return true;
}
