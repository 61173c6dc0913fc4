// The question TransformMF puts to the user about a metafile's peculiarities.
#pragma once

#include <string>

namespace metagfx {

// The message box text: the header lines, one line per peculiarity flag, the question.
std::string TransformQuestion(int flags);

} // namespace metagfx
