// The user profile: application → key → bytes, in one text file.
//
//   [PM Zelk!]
//   PMZELK!=200029000300ffffffff5a00...
//
// One "[application]" line, then one "key=hex" line per key, the value's
// bytes as lower-case hex pairs; "%XX" escapes '%', '=', '[', ']' and control
// characters inside names. The file is PM_PROFILE, or
// $XDG_CONFIG_HOME/pmzelk/user-profile ($HOME/.config when the variable is
// unset). Writes go to a temporary file that is synced and renamed over the
// old one, under an advisory lock, so a crash never loses the previous
// contents; other applications' entries, and lines we cannot read, are kept.
// An unreadable, binary or malformed file, or line, reads as "no entry"; a
// write never replaces a file it could not read whole: it fails instead. A
// profile that is a symbolic link is written through it (profile.cpp).
#pragma once

#include "platform/base/pmdef.h"

inline constexpr HAB HINI_USERPROFILE = 0xFFFFFFFF; // hab arguments are not looked at

// Copies the entry into pBuffer (at most *pulBufferLength bytes) and sets
// *pulBufferLength to the number copied. FALSE when there is no such entry.
BOOL WinQueryProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength);
// The length of the entry in *pulReqLen. FALSE when there is no such entry.
BOOL WinQueryProfileSize(HAB hab, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// Stores the entry (a null pData removes it). FALSE when it could not be stored.
BOOL WinWriteProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData);

struct PRFENTRY {
    PCSZ pszKey;
    const void* pData; // null: remove the key
    ULONG cbData;
};
// Writes every entry of pszApp in one update of the profile file: all of them
// or none. FALSE, with the file as it was, when any key is missing or empty or
// the file could not be written. No entries: TRUE, and the file is not
// touched.
BOOL WinWriteProfileEntries(HAB hab, PCSZ pszApp, const PRFENTRY* aEntries, ULONG cEntries);
