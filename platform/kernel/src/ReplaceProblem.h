// The words for a failed whole-file replacement, shared by its single-file and folder forms.
#pragma once

#include <pravane/kernel/FileReplace.h>

#include <string>

namespace kernel {

// "cannot sync the new contents of /a/b: Input/output error"; empty for ReplaceStep::None.
std::string ReplaceProblem(ReplaceStep step, const std::string& target, int error);

} // namespace kernel
