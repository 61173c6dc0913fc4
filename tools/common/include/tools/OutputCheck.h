// An output held, before anything is made, against the files its command reads and what the
// command writes: a command replaces none of its inputs unless that is its job, and writes no
// form under the extension of another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What a command writes: its words for the form, and the extensions that name it (lower case,
// without the dot), none for a form no extension names (an item file, a colour library).
struct OutputForm {
    std::string_view what; // "a PNG picture"
    std::vector<std::string_view> extensions;
    // The command picks the form by the extension: a name without one of them is refused too.
    bool chosenByExtension = false;
};

inline const OutputForm kPngPicture { "a PNG picture", { "png" } };
inline const OutputForm kPngPictureNamedPng { "a PNG picture", { "png" }, true };
inline const OutputForm kBlockDocument { "a block document", { "doc" } };
inline const OutputForm kCompoundFile { "a compound file", { "cfb" } };
inline const OutputForm kDictionary { "a spelling dictionary", { "dct" } };
inline const OutputForm kWindowsMetafile { "a Windows metafile", { "wmf" }, true };
inline const OutputForm kMetafile { "a Windows or enhanced metafile", { "wmf", "emf" }, true };

// Why `output` is not written by a command that reads `inputs`, writes `otherOutputs` besides and
// writes `form` into `output`; empty when it may be. Refused: the same file (by device and inode,
// through links) as an input or another output; an extension of another form the tools know
// than `form`'s (a name whose extension no form has is written as given); with
// chosenByExtension, a name without one of `form`'s. Names are compared by their bytes, as the
// writers make their files.
std::string WhyNotAnOutput(const std::string& output, const std::vector<std::string>& inputs,
    const OutputForm& form, const std::vector<std::string>& otherOutputs = {});

// True when `extension` (without its dot, any case) names a form the tools read or write.
bool IsKnownExtension(std::string_view extension);

} // namespace tools
