// Writing an output file through a class-library file opened on a whole-file replacement.
#include <tools/ClassFileOutput.h>

#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>

#include <classlib/File.h>

#include <cerrno>

namespace tools {

namespace {

// The reason a thrown exception gives: the system's error of a file exception, else its text.
std::string ExceptionReason(const std::string& path, CException& e)
{
    // `path` is the output's own name, so the reason does not speak of the temporary file. Without
    // a system error the exception's text is used.
    if (auto* file = dynamic_cast<CFileException*>(&e); file && file->m_lOsError > 0)
        return FileErrorReason(path, static_cast<DWORD>(file->m_lOsError));
    char text[256] = {};
    return e.GetErrorMessage(text, sizeof text) ? text : "the class library gave no reason";
}

} // namespace

// Answers an empty string on success, else the message to show. `write` fills the temporary file,
// and Commit is reached only if no step left a reason.
std::string ReplaceThroughClassFile(
    const std::string& path, std::string_view toolName, const std::function<bool(CFile&)>& write)
{
    FileReplacement output(path, toolName);
    if (!output.IsReady())
        return path + ": " + output.Problem();
    const std::string& temporary = output.TemporaryPath();
    if (temporary.empty())
        return path + ": " + output.Problem();
    std::string reason;
    // Declared after `output`, so it is destroyed before it on every return.
    CFile file;
    CFileException opening;
    if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite, &opening)) {
        reason = ExceptionReason(path, opening);
    } else {
        try {
            // Cleared so that an error left by an earlier call is not given as the reason when
            // `write` answers false.
            SetLastError(ERROR_SUCCESS);
            errno = 0;
            if (!write(file))
                reason = LastErrorReason();
            // Inside the try because closing can fail too; a throw here replaces the reason
            // `write` left.
            file.Close();
        } catch (CException* e) {
            // Read before Delete, which ends the exception object.
            reason = ExceptionReason(path, *e);
            e->Delete();
            file.Abort();
        }
    }
    if (!reason.empty())
        return "cannot write " + path + ": " + reason + "; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return {};
}

} // namespace tools
