// The classes a document may embed: a picture, a Windows metafile kept whole in its storage's
// "CONTENTS" stream, and a text note, its ANSI text in "CONTENTS". Both are in-process objects
// offering IOleObject, IViewObject2, IDataObject and IPersistStorage; the verbs open the
// object's own window (the note's text can be edited there).
#pragma once

#include <win32/OleView.h>

namespace oleclasses {

inline constexpr CLSID kPictureClass
    = { 0x5A2C0101, 0x7E1D, 0x4B61, { 0x9A, 0x10, 0x50, 0x52, 0x41, 0x56, 0x00, 0x01 } };
inline constexpr CLSID kNoteClass
    = { 0x5A2C0102, 0x7E1D, 0x4B61, { 0x9A, 0x10, 0x50, 0x52, 0x41, 0x56, 0x00, 0x02 } };

// Puts both classes on the allow-list (and registers their window class); counted, so every
// library that needs them calls it once and balances it with UnregisterEmbeddedClasses.
PLATFORM_API HRESULT RegisterEmbeddedClasses();
PLATFORM_API void UnregisterEmbeddedClasses();

// The class's name as a person reads it ("Picture", "Note"); null for other classes.
PLATFORM_API const char* EmbeddedClassName(REFCLSID clsid);

} // namespace oleclasses
