// Outputs held against the command's inputs and against the form it writes.
#include <tools/OutputCheck.h>

#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <sys/stat.h>

namespace tools {

namespace {

// The extensions of the forms the tools read or write: pictures (those of the imaging kit's
// codecs), metafiles, block documents and compound files, the texts the tools import and write,
// dictionaries, the help files and the databases.
constexpr std::string_view kKnownExtensions[] = { "png", "bmp", "dib", "rle", "gif", "jpg", "jpeg", "jpe",
    "tif", "tiff", "tga", "targa", "vda", "icb", "pcx", "wmf", "emf", "doc", "cfb", "rtf", "wri", "txt",
    "csv", "htm", "html", "pl", "asp", "dct", "tfs", "idx", "wls", "mdb", "sqlite" };

// Whether `a` and `b` are one file: by device and inode when both are there, through links; by
// where each would be made when neither is.
bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat first;
    struct stat second;
    const bool hasFirst = stat(a.c_str(), &first) == 0;
    const bool hasSecond = stat(b.c_str(), &second) == 0;
    if (hasFirst && hasSecond)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return !hasFirst && !hasSecond && kernel::FindLinkedFile(a).path == kernel::FindLinkedFile(b).path;
}

// Whether `extensions` holds `extension`, in any case.
template <typename Extensions>
bool Holds(const Extensions& extensions, std::string_view extension)
{
    return std::any_of(std::begin(extensions), std::end(extensions),
        [&](std::string_view known) { return kernel::EqualsNoCase(known, extension); });
}

// "a PNG picture (.png)", "a Windows or enhanced metafile (.wmf or .emf)".
std::string Described(const OutputForm& form)
{
    std::string text(form.what);
    for (size_t i = 0; i < form.extensions.size(); ++i) {
        text += i == 0 ? " (" : i + 1 == form.extensions.size() ? " or " : ", ";
        text += "." + std::string(form.extensions[i]);
    }
    return form.extensions.empty() ? text : text + ")";
}

} // namespace

bool IsKnownExtension(std::string_view extension)
{
    return Holds(kKnownExtensions, extension);
}

std::string WhyNotAnOutput(const std::string& output, const std::vector<std::string>& inputs,
    const OutputForm& form, const std::vector<std::string>& otherOutputs)
{
    const std::string refused = "cannot write " + output + ": ";
    for (const std::string& input : inputs)
        if (SameFile(output, input))
            return refused + "it is the input " + input + ", which it would replace";
    for (const std::string& other : otherOutputs)
        if (SameFile(output, other))
            return refused + "it is also the output " + other;
    std::string_view extension = kernel::ExtensionOf(output);
    if (extension.starts_with('.'))
        extension.remove_prefix(1);
    if (Holds(form.extensions, extension))
        return {};
    if (IsKnownExtension(extension))
        return refused + "." + std::string(extension) + " names another form; this command writes "
            + Described(form);
    if (form.chosenByExtension)
        return refused + "the name must end in the extension of what this command writes, " + Described(form);
    return {};
}

} // namespace tools
