// The scheduling priority of the running program.
#pragma once

// The nice value that stands for a priority level: -3 idle, -2 lowest,
// -1 below normal, 1 above normal, 2 high, 3 real-time; any other level is
// normal (0).
int Host_ProgramPriority_Nice(int level);
// Gives the calling thread the level's nice value. Raising the priority
// needs the right to do so; without it the priority stays as it was. True
// when the priority was set.
bool Host_ProgramPriority_Set(int level);
