// What the caller of a file import gives: a work buffer for the readers and, for Write files, the
// part of the text to import.
#pragma once

#include <win32/WinTypes.h>

struct SELECTTEXT {
    char* buffer; // the readers' work buffer, the caller's
    int size; // its size in bytes; chunks hold at most size - 1 characters
    WORD first; // Write files: the first character to import
    WORD last; // Write files: after the last one; not above first imports the whole text
};
