// Why a file could not be used, in a few words for a message: "no such file", "is a folder",
// "permission denied", ...
#pragma once

#include <win32/Kernel.h>

#include <string>

std::string FileErrorText(const std::string& path, DWORD error);
