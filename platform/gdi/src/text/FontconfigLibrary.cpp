// fontconfig loaded at its first use, by its library name, and kept for the life of the process.
#include "FontconfigLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>
#include <cstdio>

namespace gdi {

namespace {

// fontconfig's library name, which changes only with an incompatible interface.
constexpr char kFontconfigLibrary[] = "libfontconfig.so.1";

void BindFontconfig(kernel::LateLibrary& library, FontconfigCalls& calls)
{
    library.Bind(calls.Init, "FcInit");
    library.Bind(calls.Fini, "FcFini");
    library.Bind(calls.PatternCreate, "FcPatternCreate");
    library.Bind(calls.PatternDestroy, "FcPatternDestroy");
    library.Bind(calls.PatternAddString, "FcPatternAddString");
    library.Bind(calls.PatternAddInteger, "FcPatternAddInteger");
    library.Bind(calls.PatternAddBool, "FcPatternAddBool");
    library.Bind(calls.PatternGetString, "FcPatternGetString");
    library.Bind(calls.PatternGetInteger, "FcPatternGetInteger");
    library.Bind(calls.ConfigSubstitute, "FcConfigSubstitute");
    library.Bind(calls.DefaultSubstitute, "FcDefaultSubstitute");
    library.Bind(calls.FontMatch, "FcFontMatch");
    library.Bind(calls.FontList, "FcFontList");
    library.Bind(calls.FontSetDestroy, "FcFontSetDestroy");
    library.Bind(calls.ObjectSetBuild, "FcObjectSetBuild");
    library.Bind(calls.ObjectSetDestroy, "FcObjectSetDestroy");
    library.Bind(calls.WeightFromOpenType, "FcWeightFromOpenType");
    if (!library.Complete()) {
        // Faces are then found by no name, so text calls fail as with no font installed.
        std::fprintf(
            stderr, "gdi: %s or one of its calls cannot be loaded: text has no font\n", kFontconfigLibrary);
    }
}

} // namespace

const FontconfigCalls* LoadFontconfig()
{
    return kernel::LoadCallsOnce<FontconfigCalls, BindFontconfig>(kFontconfigLibrary);
}

const FontconfigCalls& Fontconfig()
{
    const FontconfigCalls* calls = LoadFontconfig();
    assert(calls);
    return *calls;
}

} // namespace gdi
