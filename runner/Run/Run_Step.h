// The step: the event phases of one frame.
#pragma once

void Run_Step();
