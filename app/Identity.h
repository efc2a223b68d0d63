#pragma once

// The maker's web address: the link of both dialogs and, by its host, the organisation domain.
// The maker is fictional, so the address lies under a reserved name that no one else can own.
inline constexpr char kMakerUrl[] = "https://brackenfold.example/";
