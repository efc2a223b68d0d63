// SPDX-License-Identifier: MIT
// A Windows console program that prints an executable's version block as the shell reads it: the
// fixed part, the translation and the strings of the table "040904b0".
//   version_info_dump EXE

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each DWORD packs two 16-bit parts, the more significant in its high word: high 0x00010002 with
// low 0x00030004 prints 1.2.3.4.
void printFourParts(const char *label, DWORD high, DWORD low)
{
    std::printf("%s %u.%u.%u.%u\n", label, unsigned(HIWORD(high)), unsigned(LOWORD(high)),
                unsigned(HIWORD(low)), unsigned(LOWORD(low)));
}

} // namespace

// The exit code tells which step failed: 2 for a wrong argument count, 3 when the version block
// cannot be loaded, 4 for the fixed part, 5 for the translation. Output printed before a failure
// stays.
int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2)
        return 2;
    const wchar_t *path = argv[1];
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0)
        return 3;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return 3;

    void *value = nullptr;
    UINT valueLength = 0;
    // The query hands back a pointer into block, so nothing is freed and block must outlive every
    // use of value. The length is checked before the cast, so a short block is never read as the
    // full structure.
    if (!VerQueryValueW(block.data(), L"\\", &value, &valueLength)
        || valueLength < sizeof(VS_FIXEDFILEINFO))
        return 4;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    printFourParts("FileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    printFourParts("ProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    std::printf("FileFlagsMask 0x%lx\n", static_cast<unsigned long>(fixed->dwFileFlagsMask));
    std::printf("FileFlags 0x%lx\n", static_cast<unsigned long>(fixed->dwFileFlags));
    std::printf("FileOS 0x%lx\n", static_cast<unsigned long>(fixed->dwFileOS));
    std::printf("FileType 0x%lx\n", static_cast<unsigned long>(fixed->dwFileType));
    std::printf("FileSubtype 0x%lx\n", static_cast<unsigned long>(fixed->dwFileSubtype));
    std::printf("FileDate 0x%08lx%08lx\n", static_cast<unsigned long>(fixed->dwFileDateMS),
                static_cast<unsigned long>(fixed->dwFileDateLS));

    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &valueLength))
        return 5;
    const auto *translations = static_cast<const WORD *>(value);
    // The length is in bytes here, and each translation is a language and code page pair of WORDs:
    // 8 bytes make 4 WORDs, so i takes 0 and 2. Testing i + 1 drops an unpaired last WORD and
    // prints nothing for length 0.
    for (UINT i = 0; i + 1 < valueLength / sizeof(WORD); i += 2)
        std::printf("Translation %04x %04x\n", unsigned(translations[i]),
                    unsigned(translations[i + 1]));

    const wchar_t *const names[] = {L"CompanyName",    L"FileDescription",  L"FileVersion",
                                    L"LegalCopyright", L"OriginalFilename", L"ProductName",
                                    L"ProductVersion"};
    for (const wchar_t *name : names) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        // A string that is absent or has length zero is reported as missing, and the exit code
        // stays 0. The table is fixed, whatever translations were printed above.
        if (VerQueryValueW(block.data(), query.c_str(), &value, &valueLength) && valueLength > 0)
            std::printf("%ls=%ls\n", name, static_cast<const wchar_t *>(value));
        else
            std::printf("%ls missing\n", name);
    }
    return 0;
}
