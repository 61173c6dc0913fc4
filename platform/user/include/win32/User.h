// The window-manager surface in one include, as component code expects it.
#pragma once

#include <win32/Keyboard.h>
