// fontconfig, loaded at the first face look-up rather than with every program: many runs draw
// no text, and mapping and binding it (with FreeType, expat and brotli) costs every start.
#pragma once

#include <fontconfig/fontconfig.h>

namespace gdi {

// The calls the face map makes, named as fontconfig names them without "Fc".
struct FontconfigCalls {
    decltype(&FcInit) Init;
    decltype(&FcFini) Fini;
    decltype(&FcPatternCreate) PatternCreate;
    decltype(&FcPatternDestroy) PatternDestroy;
    decltype(&FcPatternAddString) PatternAddString;
    decltype(&FcPatternAddInteger) PatternAddInteger;
    decltype(&FcPatternAddBool) PatternAddBool;
    decltype(&FcPatternGetString) PatternGetString;
    decltype(&FcPatternGetInteger) PatternGetInteger;
    decltype(&FcConfigSubstitute) ConfigSubstitute;
    decltype(&FcDefaultSubstitute) DefaultSubstitute;
    decltype(&FcFontMatch) FontMatch;
    decltype(&FcFontList) FontList;
    decltype(&FcFontSetDestroy) FontSetDestroy;
    decltype(&FcObjectSetBuild) ObjectSetBuild;
    decltype(&FcObjectSetDestroy) ObjectSetDestroy;
    decltype(&FcWeightFromOpenType) WeightFromOpenType;
};

// Loads the library once; null when it or one of its calls cannot be found, which is reported
// once on the standard error.
const FontconfigCalls* LoadFontconfig();
// The calls, once LoadFontconfig has given them.
const FontconfigCalls& Fontconfig();

} // namespace gdi
