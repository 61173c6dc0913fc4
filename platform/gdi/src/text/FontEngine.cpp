// FreeType faces, realized fonts and their metrics and advances.
#include "FontEngine.h"

#include "FreeTypeLibrary.h"
#include "TextDecode.h"

#include <win32/CodePages.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

namespace gdi {
namespace {

std::recursive_mutex& EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

LONG Round(double v)
{
    return static_cast<LONG>(std::lround(v));
}

FaceInfo ReadFaceInfo(FT_Face face)
{
    FaceInfo info;
    info.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    info.hheaAscender = face->ascender;
    info.hheaDescender = face->descender;
    info.hheaLineGap = std::max(0, face->height - (face->ascender - face->descender));
    info.maxAdvance = face->max_advance_width;
    info.box = { static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
        static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin) };
    info.underlinePosition = face->underline_position;
    info.underlineThickness = face->underline_thickness;
    info.fixedPitch = FT_IS_FIXED_WIDTH(face);
    info.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    info.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    info.family = face->family_name ? face->family_name : "";
    info.style = face->style_name ? face->style_name : "";

    if (auto* hhea = static_cast<TT_HoriHeader*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        info.hheaLineGap = hhea->Line_Gap;
        info.caretSlopeRise = hhea->caret_Slope_Rise;
        info.caretSlopeRun = hhea->caret_Slope_Run;
    }
    if (auto* post = static_cast<TT_Postscript*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_POST))) {
        info.italicAngle = post->italicAngle / 65536.0;
        info.underlinePosition = post->underlinePosition;
        info.underlineThickness = post->underlineThickness;
    }
    if (auto* head = static_cast<TT_Header*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_HEAD)))
        info.lowestRecPPEM = head->Lowest_Rec_PPEM;
    info.winAscent = info.hheaAscender;
    info.winDescent = -info.hheaDescender;
    info.strikeoutSize = info.underlineThickness;
    info.strikeoutPosition = info.unitsPerEm / 4;
    auto* os2 = static_cast<TT_OS2*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            info.winAscent = os2->usWinAscent;
            info.winDescent = os2->usWinDescent;
        }
        info.avgCharWidth = os2->xAvgCharWidth;
        info.weightClass = os2->usWeightClass;
        std::memcpy(&info.panose, os2->panose, sizeof info.panose);
        info.fsSelection = os2->fsSelection;
        info.fsType = os2->fsType;
        if (os2->version >= 2) {
            info.capHeight = os2->sCapHeight;
            info.xHeight = os2->sxHeight;
        }
        info.strikeoutSize = os2->yStrikeoutSize;
        info.strikeoutPosition = os2->yStrikeoutPosition;
        info.subscriptSize = { os2->ySubscriptXSize, os2->ySubscriptYSize };
        info.subscriptOffset = { os2->ySubscriptXOffset, os2->ySubscriptYOffset };
        info.superscriptSize = { os2->ySuperscriptXSize, os2->ySuperscriptYSize };
        info.superscriptOffset = { os2->ySuperscriptXOffset, os2->ySuperscriptYOffset };
    }
    info.bold = info.bold || info.weightClass >= FW_SEMIBOLD;
    if (info.winAscent + info.winDescent <= 0) {
        info.winAscent = info.unitsPerEm * 4 / 5;
        info.winDescent = info.unitsPerEm / 5;
    }
    return info;
}

// The family nibble a face reports when the request named none: from its PANOSE class.
BYTE FamilyFromFace(const FaceInfo& info)
{
    if (info.fixedPitch)
        return FF_MODERN;
    switch (info.panose.bFamilyType) {
    case 3:
        return FF_SCRIPT;
    case 4:
    case 5:
        return FF_DECORATIVE;
    case 2:
        return info.panose.bSerifStyle >= 11 && info.panose.bSerifStyle <= 13 ? FF_SWISS : FF_ROMAN;
    default:
        return FF_SWISS;
    }
}

// A LOGFONTA with whatever follows the face name's terminator cleared, so that equal fonts
// have equal bytes.
LOGFONTA Cleaned(const LOGFONTA& lf)
{
    LOGFONTA clean = lf;
    size_t length = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(clean.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(clean.lfFaceName, lf.lfFaceName, length);
    return clean;
}

// The cache key of a cleaned LOGFONTA: its bytes.
std::string KeyOf(const LOGFONTA& clean)
{
    return std::string(reinterpret_cast<const char*>(&clean), sizeof clean);
}

uint64_t NextSerial()
{
    static std::atomic<uint64_t> next { 1 };
    return next++;
}

} // namespace

std::unique_lock<std::recursive_mutex> LockFontEngine()
{
    return std::unique_lock(EngineMutex());
}

FT_Library FontLibrary()
{
    static FT_Library library = [] {
        const FreeTypeCalls* calls = LoadFreeType();
        FT_Library lib = nullptr;
        return calls && calls->Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

FontFile::FontFile(FT_Face face)
    : m_face(face)
    , m_info(ReadFaceInfo(face))
{
    std::vector<FT_Fixed> advances(face->num_glyphs);
    if (!advances.empty()
        && FreeType().Get_Advances(face, 0, face->num_glyphs, FT_LOAD_NO_SCALE, advances.data()) == 0) {
        m_advances.reserve(advances.size());
        for (FT_Fixed a : advances)
            m_advances.push_back(static_cast<uint16_t>(std::clamp<FT_Fixed>(a, 0, 0xFFFF)));
    }
    for (size_t ch = 0; ch < m_lowGlyphs.size(); ++ch)
        m_lowGlyphs[ch] = FreeType().Get_Char_Index(face, static_cast<FT_ULong>(ch));
}

FontFile::~FontFile()
{
    auto lock = LockFontEngine();
    FreeType().Done_Face(m_face);
}

std::shared_ptr<FontFile> FontFile::Open(const std::string& path, int index)
{
    auto lock = LockFontEngine();
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontFile>> files;
    auto& slot = files[{ path, index }];
    if (auto file = slot.lock())
        return file;
    FT_Face face = nullptr;
    if (!FontLibrary() || FreeType().New_Face(FontLibrary(), path.c_str(), index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FreeType().Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<FontFile> file(new FontFile(face));
    slot = file;
    return file;
}

UINT FontFile::GlyphIndex(char32_t ch) const
{
    return ch < m_lowGlyphs.size() ? m_lowGlyphs[ch] : FreeType().Get_Char_Index(m_face, ch);
}

RealizedFont::RealizedFont(const LOGFONTA& logFont, FaceChoice face, std::shared_ptr<FontFile> file)
    : m_logFont(logFont)
    , m_serial(NextSerial())
    , m_face(std::move(face))
    , m_file(std::move(file))
{
    ComputeMetrics();
    for (size_t ch = 0; ch < m_lowAdvances.size(); ++ch)
        m_lowAdvances[ch] = ComputeAdvance(static_cast<char16_t>(ch));
    auto lock = LockFontEngine();
    if (FreeType().New_Size(m_file->Face(), &m_size) != 0) {
        m_size = nullptr;
        return;
    }
    FreeType().Activate_Size(m_size);
    FT_Size_RequestRec request { FT_SIZE_REQUEST_TYPE_NOMINAL, static_cast<FT_Long>(std::lround(m_emX * 64)),
        static_cast<FT_Long>(std::lround(m_emY * 64)), 0, 0 };
    FreeType().Request_Size(m_file->Face(), &request);
}

RealizedFont::~RealizedFont()
{
    auto lock = LockFontEngine();
    if (m_size)
        FreeType().Done_Size(m_size);
}

std::shared_ptr<RealizedFont> RealizedFont::Get(const LOGFONTA& deviceLogFont)
{
    const LOGFONTA clean = Cleaned(deviceLogFont);
    auto lock = LockFontEngine();
    static std::map<std::string, std::shared_ptr<RealizedFont>> cache;
    // Text calls come in runs with one font (a grid's cells, a list's items): the last font
    // asked for answers them without building a key.
    static LOGFONTA lastAsked {};
    static std::shared_ptr<RealizedFont> lastFound;
    if (lastFound && std::memcmp(&clean, &lastAsked, sizeof clean) == 0)
        return lastFound;
    std::string key = KeyOf(clean);
    if (auto it = cache.find(key); it != cache.end()) {
        lastAsked = clean;
        lastFound = it->second;
        return it->second;
    }

    std::string_view name(deviceLogFont.lfFaceName, strnlen(deviceLogFont.lfFaceName, LF_FACESIZE));
    FaceRequest request { name, deviceLogFont.lfWeight, deviceLogFont.lfItalic != 0, deviceLogFont.lfCharSet,
        deviceLogFont.lfPitchAndFamily };
    FaceChoice choice = MapFace(request);
    std::shared_ptr<FontFile> file
        = choice.file.empty() ? nullptr : FontFile::Open(choice.file, choice.index);
    if (!file) {
        // The chosen file would not open: take the default face rather than fail the call.
        request.faceName = {};
        choice = MapFace(request);
        file = choice.file.empty() ? nullptr : FontFile::Open(choice.file, choice.index);
        if (!file)
            return nullptr;
    }
    // Realized fonts are small; drop the unused ones once the cache grows.
    if (cache.size() >= 512)
        std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::shared_ptr<RealizedFont> font(new RealizedFont(deviceLogFont, std::move(choice), std::move(file)));
    cache.emplace(std::move(key), font);
    lastAsked = clean;
    lastFound = font;
    return font;
}

void RealizedFont::ComputeMetrics()
{
    const FaceInfo& info = m_file->Info();
    const double upem = info.unitsPerEm;
    const double cell = info.winAscent + info.winDescent;
    const auto limit = static_cast<LONG>(kMaxEmPixels);
    LONG height
        = m_logFont.lfHeight != 0 ? std::clamp(m_logFont.lfHeight, -limit, limit) : kDefaultCellHeight;
    LONG ascent, descent;
    if (height < 0) {
        m_emY = -static_cast<double>(height);
        ascent = Round(info.winAscent * m_emY / upem);
        descent = Round(info.winDescent * m_emY / upem);
    } else {
        m_emY = height * upem / cell;
        ascent = Round(info.winAscent * height / cell);
        descent = height - ascent;
    }
    m_emY = std::clamp(m_emY, 1.0, kMaxEmPixels);
    const double scaleY = m_emY / upem;
    if (m_logFont.lfWidth != 0 && info.avgCharWidth > 0)
        m_emX = std::abs(static_cast<double>(m_logFont.lfWidth)) * upem / info.avgCharWidth;
    else
        m_emX = m_emY;
    m_emX = std::clamp(m_emX, 1.0, kMaxEmPixels);
    const double scaleX = m_emX / upem;
    const bool synthesizeBold = m_logFont.lfWeight >= FW_SEMIBOLD && !info.bold;
    m_synthesizeItalic = m_logFont.lfItalic && !info.italic;
    m_boldExtra = synthesizeBold ? std::max(1, static_cast<int>(m_emY / 24 + 0.5)) : 0;

    TEXTMETRICA& tm = m_metrics;
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(m_emY));
    const int gap
        = info.hheaLineGap - ((info.winAscent + info.winDescent) - (info.hheaAscender - info.hheaDescender));
    tm.tmExternalLeading = std::max<LONG>(0, Round(gap * scaleY));
    int average = info.avgCharWidth > 0 ? info.avgCharWidth : m_file->AdvanceUnits(m_file->GlyphIndex('x'));
    tm.tmAveCharWidth = Round(average * scaleX) + m_boldExtra;
    tm.tmMaxCharWidth = Round(info.maxAdvance * scaleX) + m_boldExtra;
    tm.tmWeight = synthesizeBold ? FW_BOLD : info.weightClass;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m_logFont.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = m_logFont.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = m_logFont.lfStrikeOut ? 0xFF : 0;
    BYTE family = m_face.pitchAndFamily & 0xF0;
    if (family == FF_DONTCARE)
        family = FamilyFromFace(info);
    tm.tmPitchAndFamily = family | TMPF_TRUETYPE | TMPF_VECTOR | (info.fixedPitch ? 0 : TMPF_FIXED_PITCH);
    if (m_face.charSet == SYMBOL_CHARSET || m_face.charSet == OEM_CHARSET)
        tm.tmCharSet = m_face.charSet;
    else
        tm.tmCharSet = m_logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : m_logFont.lfCharSet;

    m_underlineThickness = std::max(1.0, std::round(info.underlineThickness * scaleY));
    m_underlineOffset = (info.underlinePosition - info.underlineThickness / 2.0) * scaleY;
    m_strikeoutThickness = std::max(1.0, std::round(info.strikeoutSize * scaleY));
    m_strikeoutOffset = (info.strikeoutPosition - info.strikeoutSize / 2.0) * scaleY;
}

int RealizedFont::ComputeAdvance(char16_t ch) const
{
    int units = m_file->AdvanceUnits(m_file->GlyphIndex(ch));
    return static_cast<int>(std::lround(units * m_emX / m_file->Info().unitsPerEm)) + m_boldExtra;
}

int RealizedFont::Advance(char16_t ch) const
{
    if (ch < m_lowAdvances.size())
        return m_lowAdvances[ch];
    std::lock_guard lock(m_advanceMutex);
    auto it = m_advances.find(ch);
    if (it == m_advances.end())
        it = m_advances.emplace(ch, ComputeAdvance(ch)).first;
    return it->second;
}

ByteEncoding RealizedFont::Encoding() const
{
    if (m_face.encoding != CharEncoding::CodePage)
        return { m_face.encoding, 0 };
    return { CharEncoding::CodePage, CodePageOfCharset(m_metrics.tmCharSet) };
}

const std::array<int, 256>* RealizedFont::ByteAdvances() const
{
    const ByteEncoding encoding = Encoding();
    const UINT page = encoding.kind == CharEncoding::CodePage ? encoding.codePage : 1;
    // Every measured word asks: the table made for the page is taken without the lock.
    if (m_byteAdvancesPage.load(std::memory_order_acquire) == page)
        return &m_byteAdvances;
    std::lock_guard lock(m_advanceMutex);
    if (m_byteAdvancesPage.load(std::memory_order_relaxed) == page)
        return &m_byteAdvances;
    const std::array<char16_t, 256>* table = ByteTable(encoding);
    if (!table)
        return nullptr;
    m_byteAdvancesPage.store(0, std::memory_order_relaxed);
    for (int b = 0; b < 256; ++b)
        m_byteAdvances[b] = ComputeAdvance((*table)[b]);
    m_byteAdvancesPage.store(page, std::memory_order_release);
    return &m_byteAdvances;
}

FT_Error RealizedFont::LoadGlyph(UINT glyph, FT_Int32 flags) const
{
    if (!m_size)
        return FT_Err_Invalid_Size_Handle;
    FT_Error error = FreeType().Activate_Size(m_size);
    return error ? error : FreeType().Load_Glyph(m_file->Face(), glyph, flags);
}

void RealizedFont::Synthesize(FT_Outline& outline) const
{
    if (m_synthesizeItalic) {
        FT_Matrix shear { 0x10000, 0x0366A, 0, 0x10000 }; // leans about 12 degrees
        FreeType().Outline_Transform(&outline, &shear);
    }
    if (m_boldExtra > 0)
        FreeType().Outline_EmboldenXY(&outline, m_boldExtra * 64, 0);
}

} // namespace gdi
