// The font engine over FreeType: font files opened once, fonts realized at a device size with
// their metrics and cached glyph advances.
//
// Conventions, on which the components' layout formulas depend:
// - A positive height is the cell height (winAscent + winDescent), a negative one the em size,
//   zero the default cell height of 16 pixels.
// - tmAscent and tmDescent are winAscent and winDescent scaled and rounded (for a cell height the
//   descent takes what the rounded ascent leaves); tmInternalLeading is the cell less the em;
//   tmExternalLeading is the hhea line gap less what the win metrics already hold, never below 0.
// - Each glyph advances by a whole number of pixels: its hmtx advance scaled and rounded, plus
//   the synthetic-bold widening. Text is laid out by these advances and no kerning, so the sum of
//   the widths of the characters is the extent of the string.
// - Text is anti-aliased: glyph outlines are rasterised to 8-bit coverage with vertical-only
//   hinting, whatever lfQuality asks, on every kind of device.
#pragma once

#include "FaceMap.h"
#include "TextDecode.h"

#include <win32/GdiText.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdi {

// FreeType objects are not thread-safe: every use of a face or size holds this lock.
std::unique_lock<std::recursive_mutex> LockFontEngine();
// The engine's FreeType instance, loading FreeType at the first call; null when it cannot be
// loaded or started, and then no face opens, so no other FreeType call is ever made.
FT_Library FontLibrary();

// What a face file says about itself, in font units.
struct FaceInfo {
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int hheaAscender = 0;
    int hheaDescender = 0; // negative below the baseline
    int hheaLineGap = 0;
    int avgCharWidth = 0;
    int maxAdvance = 0;
    int weightClass = FW_NORMAL;
    PANOSE panose {};
    UINT fsSelection = 0;
    UINT fsType = 0;
    int capHeight = 0;
    int xHeight = 0;
    RECT box {}; // head table: xMin, yMax, xMax, yMin as left, top, right, bottom
    double italicAngle = 0; // degrees, negative leaning right
    int caretSlopeRise = 1;
    int caretSlopeRun = 0;
    int underlinePosition = 0; // post table: top of the underline, negative below the baseline
    int underlineThickness = 0;
    int strikeoutSize = 0;
    int strikeoutPosition = 0;
    POINT subscriptSize {}, subscriptOffset {}, superscriptSize {}, superscriptOffset {};
    int lowestRecPPEM = 0;
    bool fixedPitch = false;
    bool bold = false; // the face is a bold design (weight class 600 or more)
    bool italic = false; // the face is an italic or oblique design
    std::string family;
    std::string style;
};

// One opened font file. Its glyph advances in font units are read once, for all glyphs.
class FontFile {
public:
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The shared face of a file; null when FreeType cannot open it.
    static std::shared_ptr<FontFile> Open(const std::string& path, int index);

    FT_Face Face() const { return m_face; }
    const FaceInfo& Info() const { return m_info; }
    // The glyph for a character, 0 (the missing glyph) when the face has none.
    UINT GlyphIndex(char32_t ch) const;
    int AdvanceUnits(UINT glyph) const { return glyph < m_advances.size() ? m_advances[glyph] : 0; }

private:
    explicit FontFile(FT_Face face);
    FT_Face m_face;
    FaceInfo m_info;
    std::vector<uint16_t> m_advances;
    // The glyphs of the first 256 characters, which single-byte text draws from, looked up once.
    std::array<UINT, 256> m_lowGlyphs {};
};

// A font as the device sees it: a face at a pixel size, with everything in device pixels.
class RealizedFont {
public:
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    // The realized font for a LOGFONTA whose height and width are already in device pixels;
    // shared and cached. Null only when no font file can be opened at all.
    static std::shared_ptr<RealizedFont> Get(const LOGFONTA& deviceLogFont);

    const FaceChoice& Face() const { return m_face; }
    FontFile& File() const { return *m_file; }
    // A number no other realized font of the process has, which caches key glyphs by.
    uint64_t Serial() const { return m_serial; }
    const TEXTMETRICA& Metrics() const { return m_metrics; }
    // The em in pixels, vertically and horizontally (differs when lfWidth is given).
    double EmY() const { return m_emY; }
    double EmX() const { return m_emX; }
    // The escapement in tenths of a degree, counter-clockwise.
    LONG Escapement() const { return m_logFont.lfEscapement; }

    // How the font reads the bytes of the A functions: a symbol face's encoding, or the code
    // page of the font's character set.
    ByteEncoding Encoding() const;

    // Whole-pixel advance of a character.
    int Advance(char16_t ch) const;
    // Advances of the 256 characters a single-byte string can hold, for the measuring loop; null
    // when the font's code page is a double-byte one.
    const std::array<int, 256>* ByteAdvances() const;

    // Activates this font's size on its face and loads a glyph (engine lock held by the caller).
    FT_Error LoadGlyph(UINT glyph, FT_Int32 flags) const;
    // Applies synthetic bold and italic to an outline loaded at this size: a face without the
    // bold or italic design asked for is emboldened or slanted.
    void Synthesize(FT_Outline& outline) const;
    bool SynthesizesItalic() const { return m_synthesizeItalic; }

    // Underline and strike-out bars: offset of the bar's centre above the baseline and its
    // thickness, in pixels.
    double UnderlineOffset() const { return m_underlineOffset; }
    double UnderlineThickness() const { return m_underlineThickness; }
    double StrikeoutOffset() const { return m_strikeoutOffset; }
    double StrikeoutThickness() const { return m_strikeoutThickness; }

private:
    RealizedFont(const LOGFONTA& logFont, FaceChoice face, std::shared_ptr<FontFile> file);
    void ComputeMetrics();
    int ComputeAdvance(char16_t ch) const;

    LOGFONTA m_logFont;
    uint64_t m_serial;
    FaceChoice m_face;
    std::shared_ptr<FontFile> m_file;
    FT_Size m_size = nullptr;
    double m_emY = 0;
    double m_emX = 0;
    int m_boldExtra = 0; // pixels synthetic bold adds to each advance
    bool m_synthesizeItalic = false;
    TEXTMETRICA m_metrics {};
    mutable std::array<int, 256> m_byteAdvances {};
    // The code page they were made for, 0 before the first use and while they are made.
    mutable std::atomic<UINT> m_byteAdvancesPage { 0 };
    std::array<int, 256> m_lowAdvances {}; // characters 0 to 255, worked out once
    mutable std::mutex m_advanceMutex;
    mutable std::unordered_map<char16_t, int> m_advances; // the others, as they come
    double m_underlineOffset = 0;
    double m_underlineThickness = 1;
    double m_strikeoutOffset = 0;
    double m_strikeoutThickness = 1;
};

// The cell height used for a LOGFONTA height of zero.
constexpr LONG kDefaultCellHeight = 16;
// The largest em, in device pixels, a font is realized at: larger requests are realized at this
// size, so that no pixel size or sum of advances outgrows 32 bits.
constexpr double kMaxEmPixels = 16384;

} // namespace gdi
