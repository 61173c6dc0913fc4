// The window-manager surface in one include, as component code expects it.
#pragma once

#include <win32/Keyboard.h>
#include <win32/Messages.h>
#include <win32/Hooks.h>
#include <win32/Window.h>
#include <win32/Timers.h>
#include <win32/Input.h>
#include <win32/Cursors.h>
#include <win32/Resources.h>
#include <win32/Painting.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>
#include <win32/MessageBox.h>
#include <win32/Menus.h>
#include <win32/Clipboard.h>
#include <win32/Dialogs.h>
#include <win32/Controls.h>
