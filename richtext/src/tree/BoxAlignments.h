// The box alignments the tree's own code places boxes by, named.
#pragma once

#include <jvword32/Types.h>

namespace richtext {

constexpr BOX_ALIGN kFloating = 0x1;
constexpr BOX_ALIGN kInline = 0x2;
constexpr BOX_ALIGN kFromLeft = 0x11;
constexpr BOX_ALIGN kRightFloat = 0x21;
constexpr BOX_ALIGN kBlockCentred = 36;
constexpr BOX_ALIGN kBlockRight = 68;

} // namespace richtext
