// The platform's API for the program: kernel services, drawing, windows and
// resources, in one header. The program includes this and nothing else of
// the platform.
#pragma once

#include "platform/base/pmdef.h"
#include "platform/desktop/startup_lock.h"
#include "platform/gpi/gpi.h"
#include "platform/kernel/dos.h"
#include "platform/win/controls.h"
#include "platform/win/dialog/dlg.h"
#include "platform/win/profile.h"
#include "platform/win/resources.h"
#include "platform/win/win.h"
