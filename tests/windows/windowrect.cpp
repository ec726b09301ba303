// The test's own look at a top-level window under Wine, as Windows itself reports it: finds the
// window by its title (the first argument) and prints its outer rectangle (GetWindowRect,
// screen coordinates) and its client area's size (GetClientRect) on one line:
//   window LEFT TOP RIGHT BOTTOM client WIDTH HEIGHT
// Exit code 1 when no such window is found, or it is not shown yet (a window being made is found
// before it has its place). Never part of the shipped program.
#include <cstdio>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: windowrect TITLE\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    RECT outer {};
    RECT client {};
    if (!window || !IsWindowVisible(window) || !GetWindowRect(window, &outer)
        || !GetClientRect(window, &client)) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    std::printf("window %ld %ld %ld %ld client %ld %ld\n", outer.left, outer.top, outer.right,
        outer.bottom, client.right - client.left, client.bottom - client.top);
    return 0;
}
