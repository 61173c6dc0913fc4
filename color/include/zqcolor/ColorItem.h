// DColorItem: the colour value the components share. Besides the colour it remembers where it
// was picked: the colour library's name and the colour's position in that library ("Default"
// is the 125-colour cube, where the position is the cube index).
#pragma once

#include <zqcolor/Export.h>

#include <classlib/String.h>
#include <win32/WinTypes.h>

class CArchive;
class DRIFF;

// The crossed "none" swatch of a multiple-selection palette: no colour.
constexpr COLORREF kNoColor = 0xFFFFFFFF;
// A second reserved value, never snapped and shown by a colour button like kNoColor.
constexpr COLORREF kReservedColor = 0xFFFFFFFE;

// The name of the built-in library, the colour cube.
inline constexpr char kDefaultLibrary[] = "Default";

class ZQCOLOR_API DColorItem {
public:
    // Black of the cube: index 0, library "Default".
    DColorItem();
    // Each component snapped to the nearest cube level (values outside 0..255 clamp).
    DColorItem(int red, int green, int blue);
    // With snap set, the cube colour nearest to `color` (its high byte dropped); without, the
    // colour as given and its cube index, or index 0 when it is not a cube colour. The reserved
    // values stay as they are, at index 0.
    DColorItem(COLORREF color, int snap);
    DColorItem(const DColorItem& item) = default;
    DColorItem& operator=(const DColorItem& item) = default;
    ~DColorItem() = default;

    // Equal when library name (case counts), colour and index are.
    int operator==(const DColorItem& item) const;
    int operator!=(const DColorItem& item) const;
    operator COLORREF() const { return m_crColor; }

    // The blocks "Posi", "Colr" and "Name" at the current level of the block file. Open leaves a
    // member whose block is missing or unreadable as it was and returns 1; Save returns 0 at the
    // first block it could not write.
    int Open(DRIFF& riff);
    int Save(DRIFF& riff, int unused = 0);

    // The archive form: index and colour as 32-bit numbers, then the library name as a string.
    // Archive and file exceptions pass to the caller.
    void Serialize(CArchive& ar);
    void StoreToMemory(CArchive& ar);
    void RestoreFromMemory(CArchive& ar);

    // The values "Index", "Color" and "Library" under `key` of `root`, or under the dialog's
    // key. Each stops at the first value that fails and returns 0; values read before it stay.
    int WriteKey(ULONG root, const char* key);
    int ReadKey(ULONG root, const char* key);
    int WriteDialogKey(const char* dialog, const char* unused, ULONG root);
    int ReadDialogKey(const char* dialog, const char* unused, ULONG root);

    int m_nIndex;
    COLORREF m_crColor;
    CString m_strLibrary;
};

namespace zqcolor {

// The cube: five levels per component, blue fastest.
inline constexpr int kCubeSize = 125;
inline constexpr int kCubeLevels[5] = { 0, 64, 128, 192, 255 };

// The colour at a cube index (0..124).
ZQCOLOR_API COLORREF CubeColor(int index);
// The cube index of an exact cube colour, or -1.
ZQCOLOR_API int CubeIndexOf(COLORREF color);

} // namespace zqcolor
