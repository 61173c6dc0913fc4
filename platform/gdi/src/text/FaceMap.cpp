// The face table and the fontconfig look-ups behind it.
#include "FaceMap.h"

#include "FontconfigLibrary.h"

#include <win32/GdiText.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <strings.h>
#include <tuple>
#include <vector>

namespace gdi {
namespace {

constexpr BYTE kSans = VARIABLE_PITCH | FF_SWISS;
constexpr BYTE kSerif = VARIABLE_PITCH | FF_ROMAN;
constexpr BYTE kMono = FIXED_PITCH | FF_MODERN;

// Each stand-in has the metrics of the face it replaces where such a font exists (Liberation
// for the core faces); the others take the nearest DejaVu family. The symbol faces draw their
// byte encodings through a translation table (FaceMapSymbols.cpp) with DejaVu Sans, which
// covers Greek, mathematics, arrows and dingbats.
constexpr FaceAlias kFaceTable[] = {
    { "Arial", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed", kSans, ANSI_CHARSET,
        CharEncoding::CodePage },
    { "Courier", "Liberation Mono", "DejaVu Sans Mono", kMono, ANSI_CHARSET, CharEncoding::CodePage },
    { "Courier New", "Liberation Mono", "DejaVu Sans Mono", kMono, ANSI_CHARSET, CharEncoding::CodePage },
    { "Fixedsys", "Liberation Mono", "DejaVu Sans Mono", kMono, ANSI_CHARSET, CharEncoding::CodePage },
    { "Helv", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Helvetica", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Lucida Console", "Liberation Mono", "DejaVu Sans Mono", kMono, ANSI_CHARSET, CharEncoding::CodePage },
    { "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "MS Sans Serif", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "MS Serif", "Liberation Serif", "DejaVu Serif", kSerif, ANSI_CHARSET, CharEncoding::CodePage },
    { "MS Shell Dlg", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "MS Shell Dlg 2", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Small Fonts", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Symbol", "DejaVu Sans", "DejaVu Serif", kSerif, SYMBOL_CHARSET, CharEncoding::Symbol },
    { "System", "Liberation Sans", "DejaVu Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Tahoma", "DejaVu Sans Condensed", "Liberation Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Terminal", "Liberation Mono", "DejaVu Sans Mono", kMono, OEM_CHARSET, CharEncoding::CodePage },
    { "Times", "Liberation Serif", "DejaVu Serif", kSerif, ANSI_CHARSET, CharEncoding::CodePage },
    { "Times New Roman", "Liberation Serif", "DejaVu Serif", kSerif, ANSI_CHARSET, CharEncoding::CodePage },
    { "Tms Rmn", "Liberation Serif", "DejaVu Serif", kSerif, ANSI_CHARSET, CharEncoding::CodePage },
    { "Verdana", "DejaVu Sans", "Liberation Sans", kSans, ANSI_CHARSET, CharEncoding::CodePage },
    { "Wingdings", "DejaVu Sans", "DejaVu Serif", VARIABLE_PITCH | FF_DECORATIVE, SYMBOL_CHARSET,
        CharEncoding::Wingdings },
};

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const FaceAlias* FindAlias(std::string_view name)
{
    for (const FaceAlias& alias : kFaceTable)
        if (EqualNoCase(alias.windowsName, name))
            return &alias;
    return nullptr;
}

// The table's face for a request without a usable name, chosen by pitch and family.
const FaceAlias& DefaultAlias(BYTE pitchAndFamily)
{
    BYTE family = pitchAndFamily & 0xF0;
    if (family == FF_ROMAN)
        return *FindAlias("Times New Roman");
    if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
        return *FindAlias("Courier New");
    return *FindAlias("Arial");
}

// Loads fontconfig and holds its default configuration for the life of the process, releasing
// it at exit so that leak checkers see nothing left behind; false when the library cannot be
// loaded, which leaves no installed font to find.
bool UseFontconfig()
{
    static const struct Lifetime {
        Lifetime()
            : calls(LoadFontconfig())
        {
            if (calls)
                calls->Init();
        }
        ~Lifetime()
        {
            if (calls)
                calls->Fini();
        }
        const FontconfigCalls* calls;
    } lifetime;
    return lifetime.calls != nullptr;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { Fontconfig().PatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
    std::string file;
    int index = 0;
    std::string family;
    bool familyMatches = false; // the asked family is among the match's family names
};

// fontconfig's best scalable font for a family (or generic name), weight and slant.
std::optional<Match> MatchFamily(std::string_view family, LONG weight, bool italic)
{
    if (!UseFontconfig())
        return std::nullopt;
    const FontconfigCalls& fc = Fontconfig();
    Pattern pattern(fc.PatternCreate());
    std::string familyZ(family);
    fc.PatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyZ.c_str()));
    fc.PatternAddInteger(pattern.get(), FC_WEIGHT, fc.WeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    fc.PatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.PatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    fc.ConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    fc.DefaultSubstitute(pattern.get());
    FcResult result;
    Pattern found(fc.FontMatch(nullptr, pattern.get(), &result));
    if (!found)
        return std::nullopt;
    FcChar8* file = nullptr;
    if (fc.PatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    Match match;
    match.file = reinterpret_cast<const char*>(file);
    fc.PatternGetInteger(found.get(), FC_INDEX, 0, &match.index);
    FcChar8* name = nullptr;
    for (int i = 0; fc.PatternGetString(found.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (i == 0)
            match.family = reinterpret_cast<const char*>(name);
        if (EqualNoCase(reinterpret_cast<const char*>(name), family))
            match.familyMatches = true;
    }
    return match;
}

const char* GenericFamily(BYTE pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    case FF_SCRIPT:
        return "cursive";
    case FF_DECORATIVE:
        return "fantasy";
    default:
        return (pitchAndFamily & 0x03) == FIXED_PITCH ? "monospace" : "sans-serif";
    }
}

FaceChoice ChoiceFrom(const Match& match)
{
    FaceChoice choice;
    choice.file = match.file;
    choice.index = match.index;
    return choice;
}

FaceChoice ChooseFromAlias(const FaceAlias& alias, const FaceRequest& request)
{
    std::optional<Match> match = MatchFamily(alias.family, request.weight, request.italic);
    if (!match || !match->familyMatches) {
        std::optional<Match> second = MatchFamily(alias.fallbackFamily, request.weight, request.italic);
        if (second && (second->familyMatches || !match))
            match = second;
    }
    FaceChoice choice = match ? ChoiceFrom(*match) : FaceChoice {};
    choice.faceName = alias.windowsName;
    choice.pitchAndFamily = alias.pitchAndFamily;
    choice.charSet = alias.charSet;
    choice.encoding = alias.encoding;
    return choice;
}

FaceChoice Choose(const FaceRequest& request)
{
    if (request.charSet == SYMBOL_CHARSET) {
        const FaceAlias* alias = FindAlias(request.faceName);
        if (!alias || alias->encoding == CharEncoding::CodePage)
            alias = FindAlias("Symbol");
        return ChooseFromAlias(*alias, request);
    }
    if (request.faceName.empty())
        return ChooseFromAlias(DefaultAlias(request.pitchAndFamily), request);
    if (const FaceAlias* alias = FindAlias(request.faceName))
        return ChooseFromAlias(*alias, request);

    std::optional<Match> match = MatchFamily(request.faceName, request.weight, request.italic);
    if (!match || !match->familyMatches)
        match = MatchFamily(GenericFamily(request.pitchAndFamily), request.weight, request.italic);
    if (!match)
        return ChooseFromAlias(DefaultAlias(request.pitchAndFamily), request);
    FaceChoice choice = ChoiceFrom(*match);
    choice.faceName = match->familyMatches ? std::string(request.faceName) : match->family;
    choice.pitchAndFamily = request.pitchAndFamily;
    choice.charSet = ANSI_CHARSET;
    return choice;
}

std::string Lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::span<const FaceAlias> FaceAliases()
{
    return kFaceTable;
}

FaceChoice MapFace(const FaceRequest& request)
{
    // fontconfig is slow to ask and the components create the same few fonts again and again.
    using Key = std::tuple<std::string, bool, bool, BYTE, BYTE>;
    static std::mutex mutex;
    static std::map<Key, FaceChoice> cache;
    Key key { Lowered(request.faceName), request.weight >= FW_SEMIBOLD, request.italic, request.charSet,
        request.pitchAndFamily };
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, Choose(request)).first;
    return it->second;
}

std::span<const std::string> InstalledFamilies()
{
    static const std::vector<std::string> families = [] {
        std::vector<std::string> names;
        if (!UseFontconfig())
            return names;
        const FontconfigCalls& fc = Fontconfig();
        Pattern pattern(fc.PatternCreate());
        fc.PatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcObjectSet* objects = fc.ObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = fc.FontList(nullptr, pattern.get(), objects);
        fc.ObjectSetDestroy(objects);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* name = nullptr;
                if (fc.PatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                    names.emplace_back(reinterpret_cast<const char*>(name));
            }
            fc.FontSetDestroy(set);
        }
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }();
    return families;
}

} // namespace gdi
