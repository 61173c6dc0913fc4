// Shared set-up of the text tests: a memory DC over a white 32-bit top-down DIB whose pixels the
// tests read, and the FreeType face of an installed font file for reference values.
#pragma once

#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// Rectangles compare and print field by field in the text tests' expectations. Internal to each
// file, so that no other test file sees a second definition.
[[maybe_unused]] static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& rc, std::ostream* os)
{
    *os << '{' << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << '}';
}

// A white width × height pixel canvas with the font the test selects.
class TextDC : public testkit::PixelCanvas {
public:
    TextDC(int width, int height)
        : PixelCanvas(width, height)
    {
    }

    // Creates and selects a font, replacing the one this fixture selected before.
    void UseFont(const LOGFONTA& lf)
    {
        m_fontSelection.reset();
        m_font.Reset(CreateFontIndirectA(&lf));
        m_fontSelection.emplace(dc(), m_font);
    }
    void UseFont(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false)
    {
        UseFont(MakeLogFont(face, height, weight, italic));
    }
    static LOGFONTA MakeLogFont(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false)
    {
        LOGFONTA lf {};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return lf;
    }

private:
    gdi::GdiObject<HFONT> m_font;
    std::optional<gdi::ScopedSelect> m_fontSelection;
};

// The installed file fontconfig picks for a family and style, opened with FreeType.
class ReferenceFace {
public:
    ReferenceFace(const char* family, const char* style = "Regular")
    {
        FT_Init_FreeType(&m_library);
        FcPattern* pattern = FcPatternBuild(
            nullptr, FC_FAMILY, FcTypeString, family, FC_STYLE, FcTypeString, style, nullptr);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            m_path = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (m_path.empty() || FT_New_Face(m_library, m_path.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    ~ReferenceFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    ReferenceFace(const ReferenceFace&) = delete;
    ReferenceFace& operator=(const ReferenceFace&) = delete;

    FT_Face face() const { return m_face; }
    const std::string& Path() const { return m_path; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::string m_path;
};
