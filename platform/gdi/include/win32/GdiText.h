// Fonts, text metrics, text output and glyph outlines: the Win32 names, structures and
// constants of the text half of GDI.
#pragma once

#include <win32/GdiTypes.h>

// Describes fonts and text for GDI callers. A font request travels as a LOGFONTA through
// CreateFontIndirectA to a font handle; once that is selected into a device context, the metric,
// extent and output calls all work with it. Enumeration goes the other way, handing font
// descriptions to a callback. Several records are read as raw bytes or through a pointer to a
// shorter record, so field order and size matter, and the static_asserts pin many of them. The
// macros at the end map the plain names to the ANSI functions.
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

// Font weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

// Output precision.
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define OUT_SCREEN_OUTLINE_PRECIS 9
#define OUT_PS_ONLY_PRECIS 10

// Clip precision.
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
// The low four bits hold one of the numbered precisions; 0x10, 0x20 and 0x80 lie above them and
// can be ORed in.
#define CLIP_MASK 0xf
#define CLIP_LH_ANGLES 0x10
#define CLIP_TT_ALWAYS 0x20
#define CLIP_EMBEDDED 0x80

// Quality. Text is anti-aliased whatever the quality asked, on every device.
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

// Pitch (low two bits) and family (high nibble) of lfPitchAndFamily.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// Bit 3, outside both the two pitch bits and the family nibble.
#define MONO_FONT 8
#define FF_DONTCARE 0x00
// Families are numbers in the high nibble, not flags, so compare after masking with 0xF0.
// FF_MODERN | FIXED_PITCH gives 0x31.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font, as documented.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the bit of TA_RIGHT, so a test for right alignment must compare both bits: (align &
// TA_CENTER) is 2 for right and 6 for centre.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Contains the bit of TA_BOTTOM (8 + 16), so mask with TA_BASELINE and compare the result instead
// of testing the bottom bit alone.
#define TA_BASELINE 24
#define TA_RTLREADING 256
// The terms share no bits, so adding them equals ORing them: 24 + 6 + 1 + 256 = 287, or 0x11F.
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
// The string then holds glyph indices of the selected font, not character codes.
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_IGNORELANGUAGE 0x1000
// The advance array then holds pairs, an x and a y step for each character, so it must be twice as
// long.
#define ETO_PDY 0x2000

// DrawText format.
#define DT_TOP 0x00000000
// Left and top are zero and cannot be tested with &; they apply when the centre, right or bottom
// bits are absent.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures the text and adjusts the caller's rectangle to it without drawing.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// GetGlyphOutline formats and the native outline records.
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define GGO_GRAY2_BITMAP 4
#define GGO_GRAY4_BITMAP 5
#define GGO_GRAY8_BITMAP 6
// This flag and GGO_UNHINTED sit above the format numbers 0 to 6 and are ORed with one; mask them
// off before comparing the format.
#define GGO_GLYPH_INDEX 0x0080
#define GGO_UNHINTED 0x0100
// The value of dwType in a TTPOLYGONHEADER; the TT_PRIM values below go in wType of a TTPOLYCURVE.
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

// Font types passed to the enumeration callbacks, and NEWTEXTMETRIC flags.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
// These three bits have the same positions as in the fsSelection field of a font's OS/2 table: 0,
// 5 and 6.
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040

// Exported, as are the handle types, so that the font enumeration procedure one library hands
// another has one type identity in both.
struct PLATFORM_API LOGFONTA {
    // In logical units. Positive asks for a cell height, negative for a character height (the cell
    // less its internal leading), zero for a default size.
    LONG lfHeight;
    LONG lfWidth;
    // In tenths of a degree, counterclockwise from the x axis: 900 runs text straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Includes the terminating null, leaving 31 bytes for the name. An empty name lets the other
    // fields choose the font.
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA* LPLOGFONTA;
typedef LOGFONTA* PLOGFONTA;
// Five LONGs take 20 bytes, eight BYTEs reach 28, and the 32-byte name ends at 60, so there is no
// padding.
static_assert(
    sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfItalic) == 20 && offsetof(LOGFONTA, lfFaceName) == 28,
    "LOGFONTA travels in metafile records and GetObject answers");

// Measurements of the selected font in logical units. Eleven LONGs and nine BYTEs make 53 bytes,
// padded to 56.
struct PLATFORM_API TEXTMETRICA {
    // The sum of tmAscent and tmDescent. Internal leading is already inside it; external leading
    // is extra space to add between lines.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA* LPTEXTMETRICA;
typedef TEXTMETRICA* PTEXTMETRICA;
static_assert(sizeof(TEXTMETRICA) == 56 && offsetof(TEXTMETRICA, tmFirstChar) == 44, "TEXTMETRICA layout");

// Repeats the fields of TEXTMETRICA in the same order, so a callback given a TEXTMETRICA pointer
// can read the common part before casting. The bytes end at 53, which alignment rounds up to 56
// for ntmFlags.
struct NEWTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    // This and the two fields after it are in the font's design units, not the logical units of
    // the fields above.
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
typedef NEWTEXTMETRICA* LPNEWTEXTMETRICA;
static_assert(
    sizeof(NEWTEXTMETRICA) == 72 && offsetof(NEWTEXTMETRICA, ntmFlags) == 56, "NEWTEXTMETRICA layout");

// Bit sets: 128 bits of Unicode ranges and 64 bits of code pages that the font declares it
// supports.
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

// The metrics come first, so the one callback pointer serves both this record and the shorter one.
struct NEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};

// All bytes, hence an alignment of 1, which lets it start at the odd offset 61 inside
// OUTLINETEXTMETRICA.
struct PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
};
static_assert(sizeof(PANOSE) == 10, "PANOSE is the OS/2 table's ten bytes");

// The four otmp* members hold offsets from the start of the structure to the name strings that
// follow it, as documented, not addresses.
struct OUTLINETEXTMETRICA {
    // The size in bytes of the whole answer, with the name strings behind the structure, so it can
    // exceed sizeof.
    UINT otmSize;
    TEXTMETRICA otmTextMetrics;
    // Occupies offset 60, after the 4-byte size and 56 bytes of metrics. The PANOSE then covers 61
    // to 70, and one padding byte brings otmfsSelection to 72.
    BYTE otmFiller;
    PANOSE otmPanoseNumber;
    UINT otmfsSelection;
    UINT otmfsType;
    int otmsCharSlopeRise;
    int otmsCharSlopeRun;
    // Tenths of a degree counterclockwise from vertical, so a font leaning right has a negative
    // angle.
    int otmItalicAngle;
    UINT otmEMSquare;
    int otmAscent;
    int otmDescent;
    UINT otmLineGap;
    UINT otmsCapEmHeight;
    UINT otmsXHeight;
    RECT otmrcFontBox;
    int otmMacAscent;
    int otmMacDescent;
    UINT otmMacLineGap;
    UINT otmusMinimumPPEM;
    POINT otmptSubscriptSize;
    POINT otmptSubscriptOffset;
    POINT otmptSuperscriptSize;
    POINT otmptSuperscriptOffset;
    UINT otmsStrikeoutSize;
    int otmsStrikeoutPosition;
    int otmsUnderscoreSize;
    int otmsUnderscorePosition;
    PSTR otmpFamilyName;
    PSTR otmpFaceName;
    PSTR otmpStyleName;
    PSTR otmpFullName;
};
typedef OUTLINETEXTMETRICA* LPOUTLINETEXTMETRICA;
typedef OUTLINETEXTMETRICA* POUTLINETEXTMETRICA;
// The last fixed field ends at 196; the first name field starts at 200 because 8-byte pointers
// need an offset divisible by 8. Code that writes 32-bit records must not copy the name fields as
// they stand.
static_assert(offsetof(OUTLINETEXTMETRICA, otmPanoseNumber) == 61
        && offsetof(OUTLINETEXTMETRICA, otmfsSelection) == 72
        && offsetof(OUTLINETEXTMETRICA, otmrcFontBox) == 116
        && offsetof(OUTLINETEXTMETRICA, otmpFamilyName) == 200,
    "OUTLINETEXTMETRICA keeps the 32-bit offsets up to its name fields");

// The advance of a character is A + B + C. A and C are signed since a glyph may overhang its cell:
// A = -1, B = 8, C = 1 advances by 8.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};
typedef ABC* LPABC;

// Starts with the LOGFONTA so that the callback's pointer can be cast to this type. 60 + 64 + 32
// bytes make 156.
struct ENUMLOGFONTA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
};
typedef ENUMLOGFONTA* LPENUMLOGFONTA;
static_assert(sizeof(ENUMLOGFONTA) == 156, "ENUMLOGFONTA layout");

// Has the ENUMLOGFONTA fields as its prefix and adds the script name at offset 156.
struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
typedef ENUMLOGFONTEXA* LPENUMLOGFONTEXA;

// The callback receives an ENUMLOGFONTA (ENUMLOGFONTEXA for the Ex form) and a NEWTEXTMETRICA
// (NEWTEXTMETRICEXA) through these pointer types; returning zero stops the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);

struct FIXED {
    WORD fract;
    short value;
};

// A 2 by 2 transform for glyph outlines. The identity has value 1 in eM11 and eM22 and zero
// elsewhere.
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};
typedef MAT2* LPMAT2;

struct POINTFX {
    FIXED x;
    FIXED y;
};
typedef POINTFX* LPPOINTFX;

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    // The upper left corner of the black box relative to the glyph's origin, with y measured
    // upward from the baseline.
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
};
typedef GLYPHMETRICS* LPGLYPHMETRICS;
static_assert(sizeof(GLYPHMETRICS) == 20, "GLYPHMETRICS layout");

// Starts one contour of a GGO_NATIVE or GGO_BEZIER outline. cb counts this header and the curve
// records after it, so the next contour begins cb bytes from here.
struct TTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
};
typedef TTPOLYGONHEADER* LPTTPOLYGONHEADER;
static_assert(
    sizeof(TTPOLYGONHEADER) == 16 && offsetof(TTPOLYGONHEADER, pfxStart) == 8, "TTPOLYGONHEADER layout");

// A variable-length record: cpfx points follow the 4-byte head, so step by 4 + 8 * cpfx bytes, not
// by sizeof. Three points take 28 bytes.
struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};
typedef TTPOLYCURVE* LPTTPOLYCURVE;
static_assert(
    sizeof(TTPOLYCURVE) == 12 && offsetof(TTPOLYCURVE, cpfx) == 2 && offsetof(TTPOLYCURVE, apfx) == 4,
    "TTPOLYCURVE layout");

// Fonts.
PLATFORM_API HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
    DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
PLATFORM_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);
// Despite its name, lpLogfont is a family name string; null asks for one font from each family.
PLATFORM_API int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
// Takes a real LOGFONTA, whose character set and face name select what is listed.
PLATFORM_API int WINAPI EnumFontFamiliesExA(
    HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags);

// Metrics and measurement.
PLATFORM_API BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
// With a null potm it returns the byte count to allocate, name strings included.
PLATFORM_API UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cjCopy, LPOUTLINETEXTMETRICA potm);
PLATFORM_API int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName);
PLATFORM_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
PLATFORM_API BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
// lpnDx receives running totals, not single advances, and needs cchString entries. Advances of 5,
// 6 and 7 give 5, 11 and 18; with nMaxExtent 12, lpnFit is 2.
PLATFORM_API BOOL WINAPI GetTextExtentExPointA(
    HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize);
// The wide forms count UTF-16 units.
PLATFORM_API BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
PLATFORM_API BOOL WINAPI GetTextExtentExPointW(
    HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize);
// Both ends of the range are included, so the buffer needs iLast - iFirst + 1 entries: 26 for 'A'
// to 'Z'.
PLATFORM_API BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
PLATFORM_API BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
PLATFORM_API BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC);
// A null buffer or zero size asks for the size needed. Failure is GDI_ERROR, since zero can be a
// valid size, as for a blank glyph.
PLATFORM_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm,
    DWORD cjBuffer, LPVOID pvBuffer, const MAT2* lpmat2);

// Output.
PLATFORM_API BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
PLATFORM_API BOOL WINAPI ExtTextOutA(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx);
// Wide text, for metafiles that hold it: UTF-16 in the selected font; lpDx gives one advance per
// unit.
PLATFORM_API BOOL WINAPI ExtTextOutW(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx);
// A cchText of -1 means the text is null-terminated. The result is the text height, which callers
// use to stack blocks.
PLATFORM_API int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

// The components are built without UNICODE: the plain names are the ANSI forms.
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;
typedef PLOGFONTA PLOGFONT;
typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;
typedef NEWTEXTMETRICA NEWTEXTMETRIC;
typedef NEWTEXTMETRICEXA NEWTEXTMETRICEX;
typedef OUTLINETEXTMETRICA OUTLINETEXTMETRIC;
typedef LPOUTLINETEXTMETRICA LPOUTLINETEXTMETRIC;
typedef ENUMLOGFONTA ENUMLOGFONT;
typedef ENUMLOGFONTEXA ENUMLOGFONTEX;
typedef FONTENUMPROCA FONTENUMPROC;
// These macros replace the bare identifier wherever it appears after this header, class members
// included, so a method named TextOut is consistently compiled as TextOutA only where the header
// is seen.
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define EnumFontFamilies EnumFontFamiliesA
#define EnumFontFamiliesEx EnumFontFamiliesExA
#define GetTextMetrics GetTextMetricsA
#define GetOutlineTextMetrics GetOutlineTextMetricsA
#define GetTextFace GetTextFaceA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define GetTextExtentExPoint GetTextExtentExPointA
#define GetCharWidth GetCharWidthA
#define GetCharWidth32 GetCharWidth32A
#define GetCharABCWidths GetCharABCWidthsA
#define GetGlyphOutline GetGlyphOutlineA
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define DrawText DrawTextA
