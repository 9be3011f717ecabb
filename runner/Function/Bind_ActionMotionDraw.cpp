// The motion, drawing and particle actions. Each row is named in the action
// table (Function_Action.cpp), which registers the action rows in their
// order. The motion rows (module Run/ActionMotion_Script) run only with a
// calling instance; the drawing rows (Object/ActionDraw_Script and the
// shapes of Graphics/Draw_Shapes) read their positions relative to it while
// the relative switch is set; the particle rows
// (Particle/ActionParticle_Script) read a type or emitter slot in their
// guard, before the rest.
#include "Function/Bind_ActionMotionDraw.h"

#include <string>

#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "IO/HighScore.h"
#include "Object/ActionDraw_Script.h"
#include "Object/Action_Relative.h"
#include "Object/Instance.h"
#include "Particle/ActionParticle_Script.h"
#include "Platform/WholeNumber.h"
#include "Run/ActionMotion_Script.h"
#include "Run/Run_Placement.h"
#include "Sprite/Sprite_Table.h"

using namespace binding;

namespace {

// A guard that lets the call through only with a calling instance.
struct OnSelf {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance* self) { return self != nullptr; }
};

// A position read as a real, plus the caller's own while the relative
// switch is set (0 without a caller).
template <float CInstance::*Coordinate>
struct Relative {
    static constexpr bool kTakesArgument = true;
    static float Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        return float(Action_Relative(Arg_GetReal(args, index), self ? double(self->*Coordinate) : 0));
    }
};
using AtX = Relative<&CInstance::m_x>;
using AtY = Relative<&CInstance::m_y>;

// The colour kind under a name of its own (a row of action_draw is named
// Colour).
using ColourBits = binding::Colour;

// A number read as a real: on above 0.
struct Positive {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetReal(args, index) > 0; }
};

// The action text of an argument (any value as text, with the older
// format's '#' line breaks), held for the call.
struct ActionText {
    struct Held {
        std::string text;
        operator const char*() const { return text.c_str(); }
    };
    static constexpr bool kTakesArgument = true;
    static Held Read(const RValue* args, int index, int32_t) { return {Action_Text(&args[index])}; }
};

// A frame to draw: a negative one is the caller's image_index (0 without a
// caller).
struct ActionFrame {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        const int32_t frame = Arg_GetInt32(args, index);
        if (frame >= 0) return frame;
        return self ? WholeNumber_Int32(self->m_imageIndex) : 0;
    }
};

// Whether the health bar's back is drawn: its colour number, read again as
// a real, above 0.5.
struct BackShown {
    static constexpr bool kTakesArgument = false;
    static bool Read(const RValue* args, int, int32_t) { return Arg_GetReal(args, 4) > 0.5; }
};

// action_move runs only for a valid direction text (a bad one is reported),
// with a caller, and with a place marked in the text.
struct Moves {
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance* self)
    {
        const char* text = RValue_Kind(&args[0]) == VALUE_STRING ? RValue_GetText(&args[0]) : nullptr;
        return ActionMotion_DirectionsValid(text) && self && ActionMotion_DirectionsMarked(text);
    }
};

constexpr char kNoSprite[] = "Trying to draw a non-existing sprite.";
constexpr char kNoBackground[] = "Trying to draw a non-existing background.";
using DrawsSprite = IfPresent<0, Sprite_Exists, kNoSprite>;
using DrawsBackground = IfPresent<0, Background_Exists, kNoBackground>;
// The lives are drawn only with a sprite, found before the position is read.
template <int Index>
struct HasSprite {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Sprite_Exists(Arg_GetInt32(args, Index)); }
};

// The particle rows go on for one of the 16 slots (a type slot gets its
// type), or for an emitter slot that holds an emitter (else reported); the
// action system is made first either way.
struct OnTypeSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_TypeOf(Arg_GetInt32(args, 0)) >= 0;
    }
};
struct OnEmitterSlot {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_EmitterSlot(Arg_GetInt32(args, 0));
    }
};
struct OnEmitter {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return ActionParticles_EmitterMade(Arg_GetInt32(args, 0));
    }
};

} // namespace

// Motion: speeds, directions, positions, snapping, wrapping, contact,
// bouncing, paths and planning steps.
namespace action_motion {

using action::Bind;

constinit const ActionRow SetRelative =
    Bind<Action_SetRelative>("action_set_relative", 1, 0);
constinit const ActionRow Move =
    Bind<ActionMotion_Move, Moves, Self, Text, Real>("action_move", 2, 0);
constinit const ActionRow SetMotion =
    Bind<ActionMotion_SetMotion, OnSelf, Self, Float, Float>("action_set_motion", 2, 0);
constinit const ActionRow SetHSpeed =
    Bind<ActionMotion_SetHSpeed, OnSelf, Self, Real>("action_set_hspeed", 1, 0);
constinit const ActionRow SetVSpeed =
    Bind<ActionMotion_SetVSpeed, OnSelf, Self, Real>("action_set_vspeed", 1, 0);
constinit const ActionRow SetGravity =
    Bind<ActionMotion_SetGravity, OnSelf, Self, Real, Real>("action_set_gravity", 2, 0);
constinit const ActionRow SetFriction =
    Bind<ActionMotion_SetFriction, OnSelf, Self, Real>("action_set_friction", 1, 0);
constinit const ActionRow MovePoint =
    Bind<Motion_TowardsPoint, OnSelf, Self, AtX, AtY, Float>("action_move_point", 3, 0);
constinit const ActionRow MoveTo =
    Bind<ActionMotion_MoveTo, OnSelf, Self, AtX, AtY>("action_move_to", 2, 0);
constinit const ActionRow MoveStart =
    Bind<ActionMotion_MoveStart, OnSelf, Self>("action_move_start", 0, 0);
constinit const ActionRow MoveRandom =
    Bind<Motion_Random, OnSelf, Self, Int, Int, Fixed<99>>("action_move_random", 2, 0);
constinit const ActionRow Snap =
    Bind<Motion_Snap, OnSelf, Self, Float, Float>("action_snap", 2, 0);
constinit const ActionRow Wrap =
    Bind<ActionMotion_Wrap, Always, Self, Int>("action_wrap", 1, 0);
constinit const ActionRow ReverseXDir =
    Bind<ActionMotion_ReverseX, OnSelf, Self>("action_reverse_xdir", 0, 0);
constinit const ActionRow ReverseYDir =
    Bind<ActionMotion_ReverseY, OnSelf, Self>("action_reverse_ydir", 0, 0);
constinit const ActionRow MoveContact =
    Bind<Motion_Contact, OnSelf, Self, Float, Float, Bool>("action_move_contact", 3, 0);
constinit const ActionRow Bounce =
    Bind<Motion_Bounce, OnSelf, Self, Bool, Bool>("action_bounce", 2, 0);
constinit const ActionRow Path =
    Bind<ActionMotion_StartPath, OnSelf, Self, Int, Float, Int, Bool>("action_path", 4, 0);
constinit const ActionRow PathEnd =
    Bind<ActionMotion_EndPath, OnSelf, Self>("action_path_end", 0, 0);
constinit const ActionRow PathPosition =
    Bind<ActionMotion_SetPathPosition, OnSelf, Self, Real>("action_path_position", 1, 0);
constinit const ActionRow PathSpeed =
    Bind<ActionMotion_SetPathSpeed, OnSelf, Self, Real>("action_path_speed", 1, 0);
constinit const ActionRow LinearStep =
    Bind<ActionMotion_LinearStep, OnSelf, Self, AtX, AtY, Float, Bool>("action_linear_step", 4, 0);
constinit const ActionRow PotentialStep =
    Bind<ActionMotion_PotentialStep, OnSelf, Self, AtX, AtY, Float, Positive>("action_potential_step", 4, 0);

} // namespace action_motion

// Drawing: texts, the score, lives and health, the high-score table,
// sprites, backgrounds, shapes, the colour and font, snapshots and effects.
namespace action_draw {

using action::Bind;

constinit const ActionRow DrawVariable =
    Bind<ActionDraw_Text, Always, ActionText, AtX, AtY>("action_draw_variable", 3, 0);
constinit const ActionRow DrawScore =
    Bind<ActionDraw_Score, Always, AtX, AtY, ActionText>("action_draw_score", 3, 0);
constinit const ActionRow HighscoreShow =
    Bind<ActionDraw_HighScores>("action_highscore_show", 11, 0);
constinit const ActionRow HighscoreClear =
    Bind<HighScore_Clear>("action_highscore_clear", 0, 0);
constinit const ActionRow DrawLife =
    Bind<ActionDraw_Lives, Always, AtX, AtY, ActionText>("action_draw_life", 3, 0);
constinit const ActionRow DrawLifeImages =
    Bind<ActionDraw_LivesImages, HasSprite<2>, AtX, AtY, Int>("action_draw_life_images", 3, 0);
constinit const ActionRow DrawHealth =
    Bind<ActionDraw_Health, Always, AtX, AtY, AtX, AtY, Int, Int, BackShown>("action_draw_health", 6, 0);
constinit const ActionRow DrawSprite =
    Bind<ActionDraw_Sprite, DrawsSprite, Int, AtX, AtY, ActionFrame>("action_draw_sprite", 4, 0);
constinit const ActionRow DrawBackground =
    Bind<ActionDraw_Background, DrawsBackground, Int, AtX, AtY, Positive>("action_draw_background", 4, 0);
constinit const ActionRow DrawText =
    Bind<ActionDraw_Text, Always, ActionText, AtX, AtY>("action_draw_text", 3, 0);
constinit const ActionRow DrawTextTransformed =
    Bind<ActionDraw_TextTransformed, Always, ActionText, AtX, AtY, Float, Float, Float>(
        "action_draw_text_transformed", 6, 1);
constinit const ActionRow DrawRectangle =
    Bind<Draw_Rectangle, Always, AtX, AtY, AtX, AtY, Positive>("action_draw_rectangle", 5, 0);
constinit const ActionRow DrawGradientHor =
    Bind<ActionDraw_GradientHorizontal, Always, AtX, AtY, AtX, AtY, ColourBits, ColourBits>(
        "action_draw_gradient_hor", 6, 1);
constinit const ActionRow DrawGradientVert =
    Bind<ActionDraw_GradientVertical, Always, AtX, AtY, AtX, AtY, ColourBits, ColourBits>(
        "action_draw_gradient_vert", 6, 1);
constinit const ActionRow DrawEllipse =
    Bind<Draw_Ellipse, Always, AtX, AtY, AtX, AtY, Bool>("action_draw_ellipse", 5, 0);
constinit const ActionRow DrawEllipseGradient =
    Bind<Draw_EllipseColour, Always, AtX, AtY, AtX, AtY, ColourBits, ColourBits, Fixed<false>>(
        "action_draw_ellipse_gradient", 6, 1);
constinit const ActionRow DrawLine =
    Bind<Draw_Line, Always, AtX, AtY, AtX, AtY>("action_draw_line", 4, 0);
constinit const ActionRow DrawArrow =
    Bind<Draw_Arrow, Always, AtX, AtY, AtX, AtY, Float>("action_draw_arrow", 5, 0);
constinit const ActionRow Color =
    Bind<Draw_SetColour, Always, ColourBits>("action_color", 1, 0);
constinit const ActionRow Colour =
    Bind<Draw_SetColour, Always, ColourBits>("action_colour", 1, 0);
constinit const ActionRow Font =
    Bind<ActionDraw_Font>("action_font", 2, 0);
constinit const ActionRow Snapshot =
    Bind<ActionDraw_Snapshot, Always, ActionText>("action_snapshot", 1, 1);
constinit const ActionRow Effect =
    Bind<ActionDraw_Effect, Always, Int, AtX, AtY, Int, Int, Bool>("action_effect", 6, 1);

} // namespace action_draw

// Particles: the action system, its type slots and its emitter slots.
namespace action_particle {

using action::Bind;

constinit const ActionRow PartsystCreate =
    Bind<ActionParticles_CreateSystem>("action_partsyst_create", 1, 1);
constinit const ActionRow PartsystDestroy =
    Bind<ActionParticles_DestroySystem>("action_partsyst_destroy", 0, 1);
constinit const ActionRow PartsystClear =
    Bind<ActionParticles_ClearSystem>("action_partsyst_clear", 0, 1);
constinit const ActionRow ParttypeCreateOld =
    Bind<ActionParticles_TypeCreateOld, OnTypeSlot>("action_parttype_create_old", 6, 1);
constinit const ActionRow ParttypeCreate =
    Bind<ActionParticles_TypeCreate, OnTypeSlot>("action_parttype_create", 6, 1);
constinit const ActionRow ParttypeColor =
    Bind<ActionParticles_TypeColour, OnTypeSlot>("action_parttype_color", 6, 1);
constinit const ActionRow ParttypeColour =
    Bind<ActionParticles_TypeColour, OnTypeSlot>("action_parttype_colour", 6, 1);
constinit const ActionRow ParttypeLife =
    Bind<ActionParticles_TypeLife, OnTypeSlot>("action_parttype_life", 3, 1);
constinit const ActionRow ParttypeSpeed =
    Bind<ActionParticles_TypeSpeed, OnTypeSlot>("action_parttype_speed", 6, 1);
constinit const ActionRow ParttypeGravity =
    Bind<ActionParticles_TypeGravity, OnTypeSlot>("action_parttype_gravity", 3, 1);
constinit const ActionRow ParttypeSecondary =
    Bind<ActionParticles_TypeSecondary, OnTypeSlot>("action_parttype_secondary", 5, 1);
constinit const ActionRow PartemitCreate =
    Bind<ActionParticles_EmitterCreate, OnEmitterSlot>("action_partemit_create", 6, 1);
constinit const ActionRow PartemitDestroy =
    Bind<ActionParticles_EmitterDestroy>("action_partemit_destroy", 1, 1);
constinit const ActionRow PartemitBurst =
    Bind<ActionParticles_Burst, OnEmitter>("action_partemit_burst", 3, 1);
constinit const ActionRow PartemitStream =
    Bind<ActionParticles_Stream, OnEmitter>("action_partemit_stream", 3, 1);

} // namespace action_particle
