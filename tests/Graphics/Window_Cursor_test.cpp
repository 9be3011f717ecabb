// Cursor kinds pick the host's shapes; kinds outside the table are only
// remembered.
#include <gtest/gtest.h>

#include "Graphics/Window.h"
#include "Host/Host_Video.h"

namespace Window_Cursor_test {

TEST(WindowCursor, KindsPickTheirShapes)
{
    // A shape of -1 marks a kind without an entry: 1 lies just above the listed range and -23 just
    // below its end at -22.
    const struct {
        int kind, shape;
    } cases[] = {
        {0, HostCursor_Arrow},     {-1, HostCursor_None},  {-2, HostCursor_Arrow}, {-4, HostCursor_Beam},
        {-5, HostCursor_None},     {-12, HostCursor_Hand}, {-18, HostCursor_No},   {-19, HostCursor_AppStarting},
        {-20, HostCursor_Help},    {-21, HostCursor_Hand}, {-22, HostCursor_SizeAll},
        {-23, -1},                 {1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Window_CursorShape(c.kind), c.shape) << c.kind;
    // This kind has no shape, so reading it back shows that it is kept as given.
    Window_SetCursor(-23);
    EXPECT_EQ(Window_GetCursor(), -23);
}

}  // namespace Window_Cursor_test
