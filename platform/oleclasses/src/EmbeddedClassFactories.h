// The factories of the embeddable classes, each handing over its first reference.
#pragma once

#include <win32/ObjBase.h>

namespace oleclasses {

IClassFactory* MakePictureFactory();
IClassFactory* MakeNoteFactory();

} // namespace oleclasses
