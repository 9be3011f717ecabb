// The overlay's unlock sequences: taps on a 10 x 10 grid over the window.
#pragma once

// One frame's tap at room position (mx, my) against the first (banner) or
// second (switches) sequence; true when it completes the sequence.
bool DebugOverlay_MatchTap(bool second, int mx, int my);
int DebugOverlay_TapProgress();
void DebugOverlay_ResetTaps();
