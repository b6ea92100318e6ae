/*
 * Zero-terminated copy and append; the destination needs room for the terminating zero.
 */
#include "shell/app.h"

void CopyString(PCSZ pszSource, PSZ pszDest) {
    while ((*pszDest++ = *pszSource++) != 0) {
    }
}

void AppendString(PCSZ pszSource, PSZ pszDest) {
    while (*pszDest) {
        ++pszDest;
    }
    CopyString(pszSource, pszDest);
}
