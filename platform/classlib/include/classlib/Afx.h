// The class library's window-independent core in one include, with the Win32 surface beneath it,
// as component code expects it.
#pragma once

#include <windows.h>

#include <classlib/AfxTypes.h>
#include <classlib/Object.h>
#include <classlib/String.h>
#include <classlib/Geometry.h>
#include <classlib/Exceptions.h>
#include <classlib/File.h>
#include <classlib/StdioFile.h>
#include <classlib/MemFile.h>
#include <classlib/FileFind.h>
#include <classlib/Archive.h>
#include <classlib/Array.h>
#include <classlib/List.h>
#include <classlib/Map.h>
