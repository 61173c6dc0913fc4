// The words of a dictionary file read straight from it, opened for reading only, so that a
// read-only dictionary (a main one, or a file the user may not write) can be listed too.
#pragma once

#include <win32/Kernel.h>

#include <functional>
#include <string>
#include <string_view>

// Calls onWord with each word of two or more letters (OEM code page 437, upper case), depth
// first in stored order. False with the reason as a last-error value when the file cannot be
// read or is damaged (ERROR_INVALID_DATA).
bool ListDictionaryWords(
    const std::string& path, const std::function<void(std::string_view)>& onWord, DWORD& error);

// True when the dictionary file at `path` holds only what making it put there (its first node):
// no word was ever added to it. False too when it cannot be read or is no dictionary.
bool HoldsNoAddedWord(const std::string& path);
