// The class library in one include, with the Win32 surface beneath it,
// as component code expects it.
#pragma once

#include <windows.h>

#include <classlib/AfxTypes.h>
#include <classlib/Object.h>
#include <classlib/String.h>
#include <classlib/Geometry.h>
#include <classlib/Time.h>
#include <classlib/Exceptions.h>
#include <classlib/File.h>
#include <classlib/StdioFile.h>
#include <classlib/MemFile.h>
#include <classlib/FileFind.h>
#include <classlib/Archive.h>
#include <classlib/Array.h>
#include <classlib/List.h>
#include <classlib/Map.h>

// The window side: command targets and message maps, windows, controls, graphics and the
// application's resources.
#include <classlib/CmdTarget.h>
#include <classlib/Wnd.h>
#include <classlib/Controls.h>
#include <classlib/CheckListBox.h>
#include <classlib/CommonControls.h>
#include <classlib/Menu.h>
#include <classlib/GdiObject.h>
#include <classlib/Dc.h>
#include <classlib/WinApp.h>
#include <classlib/Dialog.h>
#include <classlib/PropertySheet.h>
#include <classlib/DataExchange.h>
#include <classlib/ColorDialog.h>
#include <classlib/FileDialog.h>
#include <classlib/FindReplaceDialog.h>
#include <classlib/FrameWnd.h>
#include <classlib/ControlBar.h>
#include <classlib/Docking.h>
#include <classlib/ControlHost.h>
