// Non-fatal runtime errors of the graphics core.
#pragma once

void Graphics_ReportError(const char* message);
