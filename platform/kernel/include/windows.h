// The Win32 surface of the platform layer in one include, as component code expects it.
// Areas beyond the kernel join when their headers are on the include path.
#pragma once

#include <win32/WinTypes.h>
#include <win32/WinError.h>
#include <win32/Memory.h>
#include <win32/Strings.h>
#include <win32/CodePages.h>
#include <win32/Modules.h>
#include <win32/Files.h>
#include <win32/Registry.h>
#include <win32/Profiles.h>

#if __has_include(<win32/User.h>)
#include <win32/User.h>
#endif
#if __has_include(<win32/Gdi.h>)
#include <win32/Gdi.h>
#endif
