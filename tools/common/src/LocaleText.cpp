#include <tools/LocaleText.h>

#include <tools/CommandLine.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <utility>

namespace tools {

namespace {

// The engine's code page as the C library names it.
std::string EnginePage()
{
    return "CP" + std::to_string(GetACP());
}

// One conversion from an encoding to another, closed when done.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : m_convert(iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_convert);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False when the C library knows one of the encodings not.
    bool IsOpen() const { return m_convert != reinterpret_cast<iconv_t>(-1); }

    // Appends `text` converted to `out`. A sequence that is invalid or has no counterpart (an
    // incomplete one at the end too) stops it: false, with the sequence's offset in `stoppedAt`.
    bool Convert(std::string_view text, std::string& out, size_t* stoppedAt)
    {
        iconv(m_convert, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data()); // iconv's signature; it does not write there
        size_t left = text.size();
        for (;;) {
            char* to = m_buffer.get();
            size_t room = kBufferSize;
            const size_t result = left > 0 ? iconv(m_convert, &in, &left, &to, &room)
                                           : iconv(m_convert, nullptr, nullptr, &to, &room);
            const int error = errno;
            out.append(m_buffer.get(), size_t(to - m_buffer.get()));
            if (result != size_t(-1) && left == 0)
                return true;
            if (result == size_t(-1) && error != E2BIG) {
                *stoppedAt = text.size() - left;
                return false;
            }
        }
    }

private:
    iconv_t m_convert;
    // The C library converts ahead into buffers of its own and, when the output is full, does
    // the piece again up to where it stopped: a small output costs many times the text.
    static constexpr size_t kBufferSize = 64 * 1024;
    std::unique_ptr<char[]> m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
};

std::string CharacterName(std::string_view utf32)
{
    uint32_t code = 0;
    for (size_t i = 0; i < 4 && i < utf32.size(); ++i)
        code |= uint32_t(uint8_t(utf32[i])) << (8 * i);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return name;
}

// The code page's character `text` starts with, converted by `toUnicode`: its length in bytes and
// its name; a byte the page leaves undefined is named as a byte.
std::pair<size_t, std::string> FirstCharacter(std::string_view text, Converter& toUnicode)
{
    constexpr size_t kLongestCharacter = 4;
    size_t stoppedAt = 0;
    for (size_t length = 1; length <= std::min(text.size(), kLongestCharacter); ++length) {
        std::string unicode;
        if (toUnicode.Convert(text.substr(0, length), unicode, &stoppedAt) && unicode.size() == 4)
            return { length, CharacterName(unicode) };
    }
    char name[16];
    std::snprintf(name, sizeof name, "byte 0x%02X", unsigned(uint8_t(text[0])));
    return { 1, name };
}

} // namespace

void UnshownCharacters::Add(std::string name)
{
    ++count;
    if (std::find(named.begin(), named.end(), name) != named.end())
        return;
    if (named.size() < kNamed)
        named.push_back(std::move(name));
    else
        more = true;
}

LocaleText::LocaleText()
{
    const locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (!user)
        return; // a locale the system lacks: as the C locale
    const std::string codeset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    if (codeset != "ANSI_X3.4-1968" && codeset != "ASCII")
        m_codeset = codeset;
}

LocaleText::LocaleText(std::string codeset)
    : m_codeset(std::move(codeset))
{
}

std::optional<std::string> LocaleText::FromInput(std::string_view input, std::string* why) const
{
    return Convert(input, false, why);
}

std::optional<std::string> LocaleText::FromFileText(std::string_view input, std::string* why) const
{
    return Convert(input, true, why);
}

std::optional<std::string> LocaleText::Convert(
    std::string_view input, bool bytesOfThePage, std::string* why) const
{
    if (m_codeset.empty())
        return std::string(input);
    Converter toUnicode("UTF-32LE", m_codeset);
    Converter toPage(EnginePage(), "UTF-32LE");
    if (!toUnicode.IsOpen() || !toPage.IsOpen())
        return std::string(input);
    std::string unicode;
    size_t stoppedAt = 0;
    if (!toUnicode.Convert(input, unicode, &stoppedAt)) {
        if (bytesOfThePage)
            return std::string(input);
        *why = "\"" + std::string(input) + "\" is not text in the locale's encoding (" + m_codeset
            + "): byte " + std::to_string(stoppedAt + 1) + " is wrong";
        return std::nullopt;
    }
    // A character at a time, to name the one the page lacks.
    std::string text;
    for (size_t at = 0; at + 4 <= unicode.size(); at += 4) {
        const std::string_view character = std::string_view(unicode).substr(at, 4);
        if (!toPage.Convert(character, text, &stoppedAt)) {
            *why = "\"" + std::string(input) + "\" holds " + CharacterName(character)
                + ", a character the documents' code page (" + std::to_string(GetACP()) + ") cannot hold";
            return std::nullopt;
        }
    }
    return text;
}

std::string LocaleText::ToOutput(std::string_view text, UnshownCharacters* unshown) const
{
    if (m_codeset.empty())
        return std::string(text);
    Converter toLocale(m_codeset, EnginePage());
    if (!toLocale.IsOpen())
        return std::string(text);
    std::string out;
    size_t stoppedAt = 0;
    std::optional<Converter> toUnicode; // to tell the character apart, once one cannot be shown
    while (!toLocale.Convert(text, out, &stoppedAt)) {
        out += '?';
        text.remove_prefix(stoppedAt);
        if (!toUnicode)
            toUnicode.emplace("UTF-32LE", EnginePage());
        auto [length, name] = FirstCharacter(text, *toUnicode);
        text.remove_prefix(length);
        if (unshown)
            unshown->Add(std::move(name));
    }
    return out;
}

LocaleOutput::LocaleOutput(LocaleText locale)
    : m_locale(std::move(locale))
{
}

std::string LocaleOutput::operator()(std::string_view text)
{
    return m_locale.ToOutput(text, &m_unshown);
}

int LocaleOutput::Said(const CommandLine& cli, int status) const
{
    if ((status != 0 && status != kSomethingLeftOut) || m_unshown.count == 0)
        return status;
    std::string message = std::to_string(m_unshown.count)
        + (m_unshown.count == 1 ? " character" : " characters") + " the locale's encoding ("
        + m_locale.Encoding() + ") cannot show, printed as \"?\":";
    for (const std::string& name : m_unshown.named)
        message += " " + name;
    if (m_unshown.more)
        message += " ...";
    cli.Fail(message);
    return kSomethingLeftOut;
}

} // namespace tools
