// Text crossing the tool's edge: the engine holds text in the ANSI code page (1252), while the
// command line and standard output speak the encoding of the user's locale (LC_ALL, LC_CTYPE,
// LANG). The C and POSIX locales name no encoding beyond ASCII: there bytes pass as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools {

class LocaleText {
public:
    // Reads the locale from the environment.
    LocaleText();
    // Speaks `codeset` (as iconv names it) instead, as for a file known to be in it.
    explicit LocaleText(std::string codeset);

    // The engine's text for text the user gave (a command-line argument, the text a script
    // types); nothing, with the reason in `why`, when it is not text of the locale's encoding or
    // holds a character the code page lacks.
    std::optional<std::string> FromInput(std::string_view input, std::string* why) const;
    // The engine's text for text read from a file the user gave: as FromInput, except that bytes
    // that are not text of the locale's encoding are taken as the code page's, as a file saved
    // by another program in the code page holds them.
    std::optional<std::string> FromFileText(std::string_view input, std::string* why) const;
    // The engine's text in the locale's encoding; a character the encoding lacks becomes '?'.
    std::string ToOutput(std::string_view text) const;
    // False for the C and POSIX locales, where bytes pass as they are.
    bool NamesAnEncoding() const { return !m_codeset.empty(); }

private:
    std::optional<std::string> Convert(std::string_view input, bool bytesOfThePage, std::string* why) const;

    std::string m_codeset; // the locale's encoding; empty when bytes pass as they are
};

} // namespace tools
