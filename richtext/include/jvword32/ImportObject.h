// The picture record an import hands to the host's InsertObject: what kind of picture, how it is
// placed and sized, and its data as hexadecimal digits, which the host decodes.
#pragma once

#include <win32/GdiTypes.h>

typedef int IMPORT_KIND;
enum : IMPORT_KIND {
    IMPORT_FILE = 0, // a picture by file name
    IMPORT_BITMAP = 1, // a device-independent bitmap's bits
    IMPORT_METAFILE = 2, // a Windows metafile
    IMPORT_EMBEDDED = 3, // an embedded object of `objectClass`
};

struct IMPORT_OBJECT {
    IMPORT_KIND kind;
    char* objectClass;
    int goalWidth; // from twips, in the flow's logical units
    int goalHeight;
    int scaleX; // per cent, 100 when not given
    int scaleY;
    int binary; // 1 when the data is binary digits, 0 for hexadecimal digits
    int alignment; // a BOX_ALIGN value
    char* data; // zero-terminated; the importer's, valid for the call only
    BITMAPINFOHEADER header; // biSizeImage: the bytes the data spells
};
