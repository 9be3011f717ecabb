// The runner's modal message box for the user.
#pragma once

// Shows the text in a modal message box; returns the box's result.
int Runner_ShowMessage(const char* text);
