// SPDX-License-Identifier: MIT
// Win32 and the standard library only, so that this file builds on its own with any Windows
// toolchain.
#include "platform/FileVersion.h"

#include <windows.h>

#include <vector>

bool readFileVersion(const wchar_t *path, unsigned &major, unsigned &minor, unsigned &build,
                     unsigned &revision)
{
    if (!path)
        return false;
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0)
        return false;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return false;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", &value, &length) || !value
        || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
    major = HIWORD(info->dwFileVersionMS);
    minor = LOWORD(info->dwFileVersionMS);
    build = HIWORD(info->dwFileVersionLS);
    revision = LOWORD(info->dwFileVersionLS);
    return true;
}
