// An angle in degrees brought into 0..360 (360 itself becomes 0).
#pragma once

// The result of adding or subtracting 360 until the angle lies in 0..360,
// found in bounded time: for every finite value it is the angle's remainder
// of 360, a negative one lifted by one single-precision addition of 360 as
// the stepwise form does. Infinity and NaN have no remainder and give 0.
float Angle_Wrap360(float degrees);
