// Text crossing the tool's edge: the engine holds text in the ANSI code page (1252 unless
// PRAVANE_ACP names another), while the command line and standard output speak the encoding of
// the user's locale (LC_ALL, LC_CTYPE, LANG). The page's side goes through the platform's own
// conversions, so that the tools read every page as the engine does. The C and POSIX locales
// name no encoding beyond ASCII: there bytes pass as they are. Where the locale's encoding has
// no converter, making a LocaleText ends the tool with status 1, naming it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class CommandLine;

// The characters an output printed as '?' because the locale's encoding cannot show them.
struct UnshownCharacters {
    // The characters named at most; the count goes on past them.
    static constexpr size_t kNamed = 8;

    uint64_t count = 0;
    // The first distinct ones: "U+20AC", or "byte 0x81" for a byte the code page leaves undefined.
    std::vector<std::string> named;
    bool more = false; // other characters than those named

    void Add(std::string name);
};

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
    // The engine's text in the locale's encoding; a character the encoding lacks becomes '?',
    // counted in `unshown` when given.
    std::string ToOutput(std::string_view text, UnshownCharacters* unshown = nullptr) const;
    // False for the C and POSIX locales, where bytes pass as they are.
    bool NamesAnEncoding() const { return !m_codeset.empty(); }
    // The locale's encoding as iconv names it; empty where bytes pass as they are.
    const std::string& Encoding() const { return m_codeset; }

private:
    std::optional<std::string> Convert(std::string_view input, bool bytesOfThePage, std::string* why) const;

    std::string m_codeset; // the locale's encoding; empty when bytes pass as they are
};

// The engine's text a command prints to standard output, in the locale's encoding, with the
// characters printed as '?' counted to be said when the command is done: output saved to a file
// is not to be taken for the document's text.
class LocaleOutput {
public:
    LocaleOutput() = default;
    // Prints in `locale`'s encoding instead.
    explicit LocaleOutput(LocaleText locale);

    // The engine's `text` in the locale's encoding, a character the encoding lacks as '?'.
    std::string operator()(std::string_view text);
    // `status` when the command failed or every character could be shown; else says on standard
    // error how many were printed as '?' and names the first ones, and gives kSomethingLeftOut.
    int Said(const CommandLine& cli, int status) const;

private:
    LocaleText m_locale;
    UnshownCharacters m_unshown;
};

} // namespace tools
