// EnumFontFamilies and EnumFontFamiliesEx over the face table and the installed families.
#include "FontEngine.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiText.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct Style {
    const char* name;
    LONG weight;
    bool italic;
    DWORD flags;
};
constexpr Style kStyles[] = {
    { "Regular", FW_NORMAL, false, NTM_REGULAR },
    { "Bold", FW_BOLD, false, NTM_BOLD },
    { "Italic", FW_NORMAL, true, NTM_ITALIC },
    { "Bold Italic", FW_BOLD, true, NTM_BOLD | NTM_ITALIC },
};

struct Family {
    std::string name;
    BYTE charSet;
};

// The face table's names first, then the installed families under their own names.
std::vector<Family> Families()
{
    std::vector<Family> families;
    std::set<std::string> seen;
    auto lowered = [](std::string s) {
        std::transform(
            s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
        return s;
    };
    for (const gdi::FaceAlias& alias : gdi::FaceAliases()) {
        families.push_back({ alias.windowsName, alias.charSet });
        seen.insert(lowered(alias.windowsName));
    }
    for (const std::string& name : gdi::InstalledFamilies()) {
        if (name.size() < LF_FACESIZE && seen.insert(lowered(name)).second)
            families.push_back({ name, ANSI_CHARSET });
    }
    return families;
}

void CopyName(BYTE* out, size_t capacity, const std::string& name)
{
    size_t n = std::min(name.size(), capacity - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

// Reports one style of a family to the callback; returns the callback's answer.
int Report(const Family& family, const Style& style, FONTENUMPROCA proc, LPARAM lParam)
{
    LOGFONTA lf {};
    lf.lfHeight = gdi::kDefaultCellHeight;
    lf.lfWeight = style.weight;
    lf.lfItalic = style.italic;
    lf.lfCharSet = family.charSet;
    CopyName(reinterpret_cast<BYTE*>(lf.lfFaceName), LF_FACESIZE, family.name);
    std::shared_ptr<gdi::RealizedFont> font = gdi::RealizedFont::Get(lf);
    if (!font)
        return 1;
    const TEXTMETRICA& tm = font->Metrics();
    const gdi::FaceInfo& info = font->File().Info();
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = (tm.tmPitchAndFamily & 0xF0)
        | ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH);

    ENUMLOGFONTEXA elf {};
    elf.elfLogFont = lf;
    const std::string full = style.flags == NTM_REGULAR ? family.name : family.name + " " + style.name;
    CopyName(elf.elfFullName, LF_FULLFACESIZE, full);
    CopyName(elf.elfStyle, LF_FACESIZE, style.name);
    CopyName(elf.elfScript, LF_FACESIZE, family.charSet == SYMBOL_CHARSET ? "Symbol" : "Western");

    NEWTEXTMETRICEXA ntm {};
    std::memcpy(&ntm.ntmTm, &tm, sizeof tm);
    ntm.ntmTm.ntmFlags = style.flags;
    ntm.ntmTm.ntmSizeEM = info.unitsPerEm;
    ntm.ntmTm.ntmCellHeight = info.winAscent + info.winDescent;
    ntm.ntmTm.ntmAvgWidth = info.avgCharWidth;
    ntm.ntmFontSig.fsCsb[0] = family.charSet == SYMBOL_CHARSET ? 0x80000000u : 0x00000001u;
    // ENUMLOGFONTA and NEWTEXTMETRICA are the leading parts of the Ex records, so one pair serves
    // both forms.
    return proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lParam);
}

// Every style of the named family, or one entry per family when no name is given; a character
// set other than DEFAULT_CHARSET keeps the symbol faces apart from the text faces. Returns the
// last callback answer, 1 when there was nothing to report.
int Enumerate(std::string_view face, BYTE charSet, FONTENUMPROCA proc, LPARAM lParam)
{
    int answer = 1;
    for (const Family& family : Families()) {
        if (charSet != DEFAULT_CHARSET && (charSet == SYMBOL_CHARSET) != (family.charSet == SYMBOL_CHARSET))
            continue;
        if (face.empty()) {
            answer = Report(family, kStyles[0], proc, lParam);
        } else if (family.name.size() == face.size()
            && strncasecmp(family.name.data(), face.data(), face.size()) == 0) {
            for (const Style& style : kStyles) {
                answer = Report(family, style, proc, lParam);
                if (answer == 0)
                    break;
            }
            return answer;
        }
        if (answer == 0)
            break;
    }
    return answer;
}

} // namespace

int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        (void)hdc;
        if (!lpProc)
            return 0;
        return Enumerate(
            lpLogfont ? std::string_view(lpLogfont, strnlen(lpLogfont, LF_FACESIZE)) : std::string_view(),
            DEFAULT_CHARSET, lpProc, lParam);
    });
}

int WINAPI EnumFontFamiliesExA(
    HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        (void)hdc;
        (void)dwFlags;
        if (!lpLogfont || !lpProc)
            return 0;
        return Enumerate(std::string_view(lpLogfont->lfFaceName, strnlen(lpLogfont->lfFaceName, LF_FACESIZE)),
            lpLogfont->lfCharSet, lpProc, lParam);
    });
}
