// The client window's procedure.
#pragma once

#include "platform/pm.h"

MRESULT MAINWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
