// Base types of the platform API: integer widths, handles, message parameters
// and the small geometry records every layer passes across its surface.
//
// The integer types and TRUE and FALSE come from values.h, which the
// program's core shares.
#pragma once

#include "platform/base/values.h"

using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PBYTE = BYTE*;
using PSHORT = SHORT*;
using PUSHORT = USHORT*;
using PLONG = LONG*;
using PULONG = ULONG*;
using PVOID = void*;

// Handles are 32-bit numbers that map to objects through one table per kind;
// 0 is never a valid handle.
using LHANDLE = std::uint32_t;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HPS = LHANDLE;
using HDC = LHANDLE;
using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HACCEL = LHANDLE;
using HENUM = LHANDLE;
using HSWITCH = LHANDLE;
using HMODULE = LHANDLE;
using HPROGRAM = LHANDLE;
using PID = ULONG;
using TID = ULONG;

// Message parameters and results are pointer-sized so that a parameter may
// carry a pointer (WM_MINMAXFRAME passes an SWP); two 16-bit halves or one
// 32-bit value are packed into the low 32 bits.
using MPARAM = void*;
using MRESULT = void*;

inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROMLONG(static_cast<ULONG>(s1) | (static_cast<ULONG>(s2) << 16));
}
inline MPARAM MPFROMP(const void* p) {
    return const_cast<MPARAM>(p);
}
inline MPARAM MPFROMHWND(HWND h) {
    return MPFROMLONG(h);
}
inline constexpr MPARAM MPVOID = nullptr;

inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}
inline PVOID PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return LONGFROMMP(mp);
}

inline MRESULT MRFROMLONG(ULONG l) {
    return MPFROMLONG(l);
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MRESULT MRFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROM2SHORT(s1, s2);
}
inline MRESULT MRFROMP(const void* p) {
    return MPFROMP(p);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return LONGFROMMP(mr);
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return SHORT1FROMMP(mr);
}
inline USHORT SHORT2FROMMR(MRESULT mr) {
    return SHORT2FROMMP(mr);
}

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

// A rectangle in the platform's convention: bottom-left inclusive, top-right
// exclusive, y growing upward.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

struct SIZEL {
    LONG cx;
    LONG cy;
};
using PSIZEL = SIZEL*;
