// SPDX-License-Identifier: MIT
// A Windows console program that shows the wine checks what a user sees on the desktop, one line
// per thing, fields as NAME=VALUE separated by tabs:
//   win_probe windows            the visible top-level windows: handle, process, class, title, box,
//                                whether its thread moves a window, whether it takes the keys
//   win_probe tray               the shell's notification area window, then its visible child
//                                windows (wine 10's icons, the Start button) with their boxes
//   win_probe desktop            opens the desktop and keeps it open until ended
//   win_probe shot WINDOW FILE   saves what the screen shows in the box of the window (a handle as
//                                `windows` prints it) as a 24-bit BMP picture
//   win_probe close WINDOW       gives the window the system's close command, as its close box does
//   win_probe texts WINDOW       the texts of the window's controls (a message box's message, its
//                                buttons), one a line
//   win_probe wait NAME          holds the one running process of the executable NAME, says so,
//                                and ends with that process's exit code when it ends
// Boxes are in screen coordinates, x y width height.

#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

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

GUITHREADINFO threadOf(HWND window)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread))
        thread = GUITHREADINFO{};
    return thread;
}

// Whether the window's thread runs the loop that moves or sizes a window, which a press on a
// title bar starts and the release ends; keys typed meanwhile are lost.
bool moving(HWND window)
{
    return threadOf(window).flags & GUI_INMOVESIZE;
}

// The foreground window, once its thread has also put the keyboard focus in it (on the activation,
// which the thread handles after the window became the foreground one) and moves no window: keys
// typed from then on reach it.
bool takesKeys(HWND window)
{
    if (window != GetForegroundWindow())
        return false;
    const GUITHREADINFO thread = threadOf(window);
    return !(thread.flags & GUI_INMOVESIZE) && thread.hwndFocus
        && (thread.hwndFocus == window || IsChild(window, thread.hwndFocus));
}

void printWindow(HWND window)
{
    RECT box{};
    GetWindowRect(window, &box);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::wprintf(
        L"window=0x%llx\tpid=%lu\tclass=%ls\ttitle=%ls\tx=%ld\ty=%ld\tw=%ld\th=%ld\tmoving=%d\t"
        L"active=%d\n",
        static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)),
        static_cast<unsigned long>(process), className(window).c_str(), windowText(window).c_str(),
        box.left, box.top, box.right - box.left, box.bottom - box.top, moving(window) ? 1 : 0,
        takesKeys(window) ? 1 : 0);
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

// A window handle as printWindow writes it.
HWND windowFromHandle(const wchar_t *handle)
{
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoull(handle, nullptr, 16)));
}

// The screen in the window's box, as the user sees it there, written to a BMP file.
int saveShot(const wchar_t *handle, const wchar_t *path)
{
    HWND window = windowFromHandle(handle);
    RECT box{};
    if (!IsWindow(window) || !GetWindowRect(window, &box))
        return 1;
    const int width = box.right - box.left, height = box.bottom - box.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> pixels(stride * size_t(height));
    const bool read = copied
        && GetDIBits(memory, bitmap, 0, UINT(height), pixels.data(),
                     reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS)
            == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!read)
        return 1;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4d42; // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    FILE *out = _wfopen(path, L"wb");
    if (!out)
        return 1;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1
        && std::fwrite(&header, sizeof header, 1, out) == 1
        && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}

// The exit code of the one running process of the executable NAME; 1 when there is none or more.
int waitForProcess(const wchar_t *name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name) == 0) {
            found = entry.th32ProcessID;
            ++count;
        }
    CloseHandle(snapshot);
    if (count != 1) {
        std::fwprintf(stderr, L"%d processes of %ls run\n", count, name);
        return 1;
    }
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, found);
    if (!process)
        return 1;
    std::wprintf(L"holding pid=%lu\n", static_cast<unsigned long>(found));
    std::fflush(stdout);
    DWORD code = 1;
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0
        || !GetExitCodeProcess(process, &code))
        code = 1;
    CloseHandle(process);
    return static_cast<int>(code);
}

// GetWindowTextW reads no control of another process: the control is asked itself.
BOOL CALLBACK printControlText(HWND control, LPARAM)
{
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(control, WM_GETTEXT, sizeof text / sizeof *text,
                            reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied)
        && copied > 0)
        std::wprintf(L"%ls\n", oneLine(text).c_str());
    return TRUE;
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
    if (argc == 4 && std::wcscmp(argv[1], L"shot") == 0)
        return saveShot(argv[2], argv[3]);
    if (argc == 3 && std::wcscmp(argv[1], L"close") == 0) {
        HWND window = windowFromHandle(argv[2]);
        return IsWindow(window) && PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"texts") == 0) {
        HWND window = windowFromHandle(argv[2]);
        if (!IsWindow(window))
            return 1;
        EnumChildWindows(window, printControlText, 0);
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"wait") == 0)
        return waitForProcess(argv[2]);
    std::fwprintf(stderr,
                  L"usage: win_probe windows | tray | desktop | shot WINDOW FILE | close WINDOW | "
                  L"texts WINDOW | wait NAME\n");
    return 2;
}
