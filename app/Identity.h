// SPDX-License-Identifier: MIT
#pragma once

// The program's name and its maker's, as the settings store, the lock and the dialogs know them.
// platform/ does not include this file: it is handed the name, or reads it from the application.
inline constexpr char kApplicationName[] = "Quillmere";
inline constexpr char kOrganizationName[] = "Brackenfold";

// The maker's web address: the link of both dialogs and, by its host, the organisation domain.
// The maker is fictional, so the address lies under a reserved name that no one else can own.
inline constexpr char kMakerUrl[] = "https://brackenfold.example/";

// The name of the installed desktop entry (quillmere.desktop), without ".desktop": Wayland
// compositors and docks find the program's name and icon through its windows' app_id.
inline constexpr char kDesktopEntryName[] = "quillmere";
