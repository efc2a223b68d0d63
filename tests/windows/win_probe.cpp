// SPDX-License-Identifier: MIT
// A Windows console program that shows the wine checks what a user sees on the desktop, one line
// per thing, fields as NAME=VALUE separated by tabs:
//   win_probe windows            the visible top-level windows: handle, process, class, title, box,
//                                whether it is the active one
//   win_probe tray               the shell's notification area window, then its visible child
//                                windows (wine 10's icons, the Start button) with their boxes
//   win_probe desktop            opens the desktop and keeps it open until ended
// Boxes are in screen coordinates, x y width height.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring oneLine(std::wstring text)
{
    for (wchar_t &c : text)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return text;
}

std::wstring windowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, int(sizeof text / sizeof *text));
    return oneLine(text);
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, int(sizeof name / sizeof *name));
    return name;
}

void printWindow(HWND window)
{
    RECT box{};
    GetWindowRect(window, &box);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::wprintf(
        L"window=0x%llx\tpid=%lu\tclass=%ls\ttitle=%ls\tx=%ld\ty=%ld\tw=%ld\th=%ld\tactive=%d\n",
        static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)),
        static_cast<unsigned long>(process), className(window).c_str(), windowText(window).c_str(),
        box.left, box.top, box.right - box.left, box.bottom - box.top,
        window == GetForegroundWindow() ? 1 : 0);
}

BOOL CALLBACK onTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        printWindow(window);
    return TRUE;
}

BOOL CALLBACK onVisibleChild(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        printWindow(window);
    return TRUE;
}

int listTray()
{
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray)
        return 1;
    printWindow(tray);
    EnumChildWindows(tray, onVisibleChild, 0);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc == 2 && std::wcscmp(argv[1], L"windows") == 0)
        return EnumWindows(onTopLevel, 0) ? 0 : 1;
    if (argc == 2 && std::wcscmp(argv[1], L"tray") == 0)
        return listTray();
    if (argc == 2 && std::wcscmp(argv[1], L"desktop") == 0) {
        // The first window of a process opens the desktop, which then lasts as long as one of its
        // programs does.
        if (!GetDesktopWindow())
            return 1;
        std::wprintf(L"desktop open\n");
        std::fflush(stdout);
        Sleep(INFINITE);
    }
    std::fwprintf(stderr, L"usage: win_probe windows | tray | desktop\n");
    return 2;
}
