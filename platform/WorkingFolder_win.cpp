// SPDX-License-Identifier: MIT
#include "platform/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// A path from a call that fills a buffer and returns the length it wrote: a length as large as the
// buffer means the path did not fit (the size it needs, or, from GetModuleFileNameW, the buffer's
// own size). Nothing when the call fails.
template<typename Call>
QString pathFrom(Call call)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        buffer.resize(std::max<size_t>(length, buffer.size() * 2));
    }
}

} // namespace

void leaveSystemWorkingFolder()
{
    const QString start =
        pathFrom([](wchar_t *buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    // SysWOW64 is there only on 64-bit Windows; elsewhere its call fails and the entry is empty.
    const QStringList systemFolders{
        pathFrom([](wchar_t *buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }),
        pathFrom([](wchar_t *buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }),
        pathFrom(
            [](wchar_t *buffer, DWORD size) { return GetSystemWow64DirectoryW(buffer, size); }),
    };
    const QString executable = pathFrom(
        [](wchar_t *buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    const QString executableFolder =
        executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
    const QString folder = workingFolderFor(start, systemFolders, executableFolder);
    if (folder != start)
        QDir::setCurrent(folder);
}
