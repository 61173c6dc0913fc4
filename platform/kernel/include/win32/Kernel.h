// The kernel surface of the platform layer in one include.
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
#include <win32/SystemTime.h>
