// The rows of the motion, drawing and particle actions, each named by the
// action table at its place (Function_Action.cpp); declared in
// Bind_ActionMotionDraw.cpp.
#pragma once
#include "Function/Function_Action.h"

namespace action_motion {

extern const ActionRow SetRelative, Move, SetMotion, SetHSpeed, SetVSpeed, SetGravity, SetFriction, MovePoint, MoveTo,
    MoveStart, MoveRandom, Snap, Wrap, ReverseXDir, ReverseYDir, MoveContact, Bounce, Path, PathEnd, PathPosition,
    PathSpeed, LinearStep, PotentialStep;

} // namespace action_motion

namespace action_draw {

extern const ActionRow DrawVariable, DrawScore, HighscoreShow, HighscoreClear, DrawLife, DrawLifeImages, DrawHealth,
    DrawSprite, DrawBackground, DrawText, DrawTextTransformed, DrawRectangle, DrawGradientHor, DrawGradientVert,
    DrawEllipse, DrawEllipseGradient, DrawLine, DrawArrow, Color, Colour, Font, Snapshot, Effect;

} // namespace action_draw

namespace action_particle {

extern const ActionRow PartsystCreate, PartsystDestroy, PartsystClear, ParttypeCreateOld, ParttypeCreate, ParttypeColor,
    ParttypeColour, ParttypeLife, ParttypeSpeed, ParttypeGravity, ParttypeSecondary, PartemitCreate, PartemitDestroy,
    PartemitBurst, PartemitStream;

} // namespace action_particle
