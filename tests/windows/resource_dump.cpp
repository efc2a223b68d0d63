// SPDX-License-Identifier: MIT
// A Windows console program that lists the resources of an executable, one line
// "type name language size" each (type and name as decimal numbers or text, language in hex), and,
// when given a folder, writes the data of every resource there as <type>-<name>.bin.
//   resource_dump EXE [FOLDER]

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t *outputFolder = nullptr;

std::wstring nameText(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

bool writeData(const std::wstring &file, const void *data, DWORD size)
{
    FILE *out = _wfopen(file.c_str(), L"wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

BOOL CALLBACK onLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR)
{
    HRSRC resource = FindResourceExW(module, type, name, language);
    if (!resource)
        return FALSE;
    const DWORD size = SizeofResource(module, resource);
    std::wprintf(L"%ls %ls %04x %lu\n", nameText(type).c_str(), nameText(name).c_str(), language,
                 static_cast<unsigned long>(size));

    if (outputFolder) {
        const void *data = LockResource(LoadResource(module, resource));
        const std::wstring file =
            std::wstring(outputFolder) + L"\\" + nameText(type) + L"-" + nameText(name) + L".bin";
        if (!data || !writeData(file, data, size))
            return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK onName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR parameter)
{
    return EnumResourceLanguagesW(module, type, name, onLanguage, parameter);
}

BOOL CALLBACK onType(HMODULE module, LPWSTR type, LONG_PTR parameter)
{
    return EnumResourceNamesW(module, type, onName, parameter);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 2)
        return 2;
    if (argc > 2)
        outputFolder = argv[2];
    HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return 3;
    return EnumResourceTypesW(module, onType, 0) ? 0 : 1;
}
