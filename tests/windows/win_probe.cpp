// SPDX-License-Identifier: MIT
// A Windows console program that shows the wine checks what a user sees on the desktop, one line
// per thing, fields as NAME=VALUE separated by tabs:
//   win_probe windows            the visible top-level windows: handle, process, class, title, box
//   win_probe tray               the shell's notification area windows and their boxes
//   win_probe accessible HANDLE  the accessibility tree of a window: role, name, value, state, box
//   win_probe desktop            opens the desktop and keeps it open until ended
// Boxes are in screen coordinates, x y width height.

#include <windows.h>

#include <oleacc.h>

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
    std::wprintf(L"window=0x%llx\tpid=%lu\tclass=%ls\ttitle=%ls\tx=%ld\ty=%ld\tw=%ld\th=%ld\n",
                 static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)),
                 static_cast<unsigned long>(process), className(window).c_str(),
                 windowText(window).c_str(), box.left, box.top, box.right - box.left,
                 box.bottom - box.top);
}

BOOL CALLBACK onTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        printWindow(window);
    return TRUE;
}

BOOL CALLBACK onChild(HWND window, LPARAM)
{
    printWindow(window);
    return TRUE;
}

int listTray()
{
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray)
        return 1;
    printWindow(tray);
    EnumChildWindows(tray, onChild, 0);
    return 0;
}

std::wstring accessibleText(IAccessible *object, VARIANT child,
                            HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *))
{
    BSTR text = nullptr;
    std::wstring result;
    if (SUCCEEDED((object->*get)(child, &text)) && text)
        result = oneLine(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return result;
}

void printAccessible(IAccessible *object, VARIANT child, int depth)
{
    VARIANT role;
    VariantInit(&role);
    long roleNumber = 0;
    if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4)
        roleNumber = role.lVal;
    VARIANT state;
    VariantInit(&state);
    long stateBits = 0;
    if (SUCCEEDED(object->get_accState(child, &state)) && state.vt == VT_I4)
        stateBits = state.lVal;
    long x = 0, y = 0, w = 0, h = 0;
    object->accLocation(&x, &y, &w, &h, child);
    std::wprintf(L"depth=%d\trole=%ld\tname=%ls\tvalue=%ls\tstate=0x%lx\tx=%ld\ty=%ld\tw=%ld\th=%ld\n",
                 depth, roleNumber, accessibleText(object, child, &IAccessible::get_accName).c_str(),
                 accessibleText(object, child, &IAccessible::get_accValue).c_str(), stateBits, x,
                 y, w, h);
}

void walk(IAccessible *object, int depth)
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    printAccessible(object, self, depth);
    if (depth > 32)
        return;

    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0)
        return;
    for (long i = 1; i <= count; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        IDispatch *dispatch = nullptr;
        if (SUCCEEDED(object->get_accChild(child, &dispatch)) && dispatch) {
            IAccessible *inner = nullptr;
            if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible,
                                                   reinterpret_cast<void **>(&inner)))) {
                walk(inner, depth + 1);
                inner->Release();
            }
            dispatch->Release();
        } else {
            printAccessible(object, child, depth + 1);
        }
    }
}

int listAccessible(const wchar_t *handle)
{
    HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoull(handle, nullptr, 0)));
    if (!IsWindow(window))
        return 1;
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void **>(&object)))
        || !object)
        return 3;
    walk(object, 0);
    object->Release();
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
    if (argc == 3 && std::wcscmp(argv[1], L"accessible") == 0) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const int status = listAccessible(argv[2]);
        CoUninitialize();
        return status;
    }
    std::fwprintf(stderr, L"usage: win_probe windows | tray | accessible HANDLE | desktop\n");
    return 2;
}
