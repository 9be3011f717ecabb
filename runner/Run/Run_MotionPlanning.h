// Moving an instance towards a goal around other instances: the linear and
// potential-field steps, the paths made by running them on the instance and
// putting it back, and the instances marked into a planning grid. obj is a
// target (-3 every instance, an object, an instance id); with -3, checkall
// chooses every instance over the solid ones.
#pragma once
#include <cstdint>

class CInstance;
class CMotionPath;
class CGrid;

struct PotentialSettings {
    float maxRotation = 30;  // degrees turned at most in one step
    float rotationStep = 10; // degrees added per try
    float ahead = 3;         // steps ahead that must be free
    bool onSpot = true;      // turn by the maximum rotation when nothing works
};

// Numbers below 1 are stored as 1.
void MP_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot);
const PotentialSettings& MP_GetPotentialSettings();

// Whether the instance placed at (x, y) meets nothing of obj; it is put back.
bool MP_IsFree(CInstance* instance, float x, float y, int32_t obj, bool checkAll);
// Degrees from the first point to the second, 90 up the screen.
float MP_PointDirection(float x1, float y1, float x2, float y2);
// One step towards the goal; true when the goal was within the step.
bool MP_LinearStep(CInstance* instance, float xg, float yg, float step, int32_t obj, bool checkAll);
bool MP_PotentialTry(float direction, CInstance* instance, float step, int32_t obj, bool checkAll);
bool MP_PotentialStep(CInstance* instance, float xg, float yg, float step, int32_t obj, bool checkAll);
// Paths of those steps from the instance's position; true when they reach
// the goal. The instance's position and direction are restored.
bool MP_LinearPath(CInstance* instance, CMotionPath* path, float xg, float yg, float step, int32_t obj,
                   bool checkAll);
bool MP_PotentialPath(CInstance* instance, CMotionPath* path, float xg, float yg, float step, float factor,
                      int32_t obj, bool checkAll);
// Marks into the grid the cells of every live instance selected by obj
// (-1 self, -2 other too), precisely or by bounding box.
void MP_GridAddInstances(CGrid* grid, int32_t obj, bool precise, CInstance* self, CInstance* other);
