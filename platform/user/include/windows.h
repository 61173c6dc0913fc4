// The Win32 surface as component code includes it: the kernel, GDI and the window manager.
// The common controls (<win32/CommCtrl.h>) are included apart, as on the platform.
#pragma once

#include <win32/Kernel.h>
#include <win32/Gdi.h>
#include <win32/User.h>
