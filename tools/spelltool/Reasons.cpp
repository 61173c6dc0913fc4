// Last-error values as the words of a message.
#include "Reasons.h"

// Tries the most telling source first: the file's attributes, then a fixed table of codes, then
// the system's own message text, and last the bare number. The caller must take the error value
// before calling, since the attribute query made here can change the thread's last error.
std::string FileErrorText(const std::string& path, DWORD error)
{
    // The platform reports a folder opened as a file as a denied access.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "is a folder";
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "no such file";
    case ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_SHARING_VIOLATION:
        return "in use";
    case ERROR_INVALID_DATA:
        return "damaged: not a dictionary, or shorter than its header says";
    case ERROR_FILENAME_EXCED_RANGE:
        return "path longer than 260 bytes";
    case ERROR_DISK_FULL:
        return "disk full";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "already exists";
    default:
        break;
    }
    char text[256] = {};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
            sizeof text, nullptr)) {
        std::string message(text);
        // System messages end with a full stop and a line break: "The handle is invalid.\r\n"
        // loses three characters and then fits inside a longer message.
        while (
            !message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
            message.pop_back();
        return message;
    }
    return "error " + std::to_string(error);
}
