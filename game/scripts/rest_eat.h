// The rest and eat icons of a crew member's main panel, which differ only in
// their numbers and gauge.
#pragma once
#include "kit/Kit.h"

namespace rest_eat {

struct Button {
    double position;  // its number in the main panel's choice
    double workId;    // the assignment it gives
    int gauge;        // the crew member's variable it refills
    int text;         // entry of the interface text table
    bool eat;
};

constexpr Button c_rest{2, 4, varnholt::var::life, 3, false};
constexpr Button c_eat{3, 5, varnholt::var::hunger, 4, true};

void Create(kit::Ctx& c, const Button& b);
void EndStep(kit::Ctx& c, const Button& b);
void Draw(kit::Ctx& c, const Button& b);

} // namespace rest_eat
