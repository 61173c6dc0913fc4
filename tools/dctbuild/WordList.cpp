// Word lists into dictionary form.
#include "WordList.h"

#include "Alphabet.h"
#include "Dictionary.h"

#include <tools/InputFile.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <utility>

namespace dctbuild {

namespace {

// Turns UTF-8 text into upper-cased code page 437 words and sorts out those a dictionary cannot
// hold. Single words and whole lists both pass through Classify, which converts, upper-cases and
// then tests. A list's words gather in a set, which drops repeats and orders them by byte;
// possessives are weighed only once that set is complete.
class Utf8ToOem {
public:
    Utf8ToOem()
        : m_cd(iconv_open("CP437", "UTF-8"))
    {
    }
    ~Utf8ToOem()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Utf8ToOem(const Utf8ToOem&) = delete;
    Utf8ToOem& operator=(const Utf8ToOem&) = delete;

    std::optional<std::string> Convert(const std::string& in)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        // The descriptor serves many words, and a failed conversion may leave it mid-state; this
        // resets it.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Code page 437 takes one byte a character and UTF-8 at least one, so the input's size
        // suffices: "é" is 2 bytes in and 1 out, leaving 9 of 10 to trim.
        std::string out(in.size() + 8, '\0');
        char* src = const_cast<char*>(in.data());
        char* dst = out.data();
        size_t srcLeft = in.size(), dstLeft = out.size();
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

enum class Verdict { Kept, Unstorable, TooLong };

Verdict Classify(Utf8ToOem& converter, const std::string& utf8, std::string& out)
{
    const std::optional<std::string> oem = converter.Convert(utf8);
    if (!oem || oem->empty())
        return Verdict::Unstorable;
    out = *oem;
    spell::UpperWord(out);
    if (!std::all_of(out.begin(), out.end(), spell::InAlphabet))
        return Verdict::Unstorable;
    // Measured after conversion, so accented letters count once each.
    if (out.size() > static_cast<size_t>(spell::kMaxWord))
        return Verdict::TooLong;
    return Verdict::Kept;
}

} // namespace

std::optional<std::string> ToDictionaryForm(const std::string& utf8)
{
    // Opened at the first call and shared by later ones, so calls must not overlap.
    static Utf8ToOem converter;
    std::string out;
    if (Classify(converter, utf8, out) != Verdict::Kept)
        return std::nullopt;
    return out;
}

std::optional<WordList> ReadWordList(const std::string& path, std::string& error)
{
    // The words kept take a few times the list's size: the tools' limit holds that in bounds.
    if (error = tools::WhyNotAnInput(path); !error.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    WordList list;
    Utf8ToOem converter;
    std::set<std::string> kept;
    std::string line, word;
    bool first = true;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        // The first line that is not blank uses up the flag whatever it holds; digits further down
        // are classified as a word.
        if (std::exchange(first, false) && std::all_of(line.begin(), line.end(), ::isdigit)) {
            list.statedCount = line;
            continue;
        }
        // With a stated count "and/or" becomes "and"; without one it stays whole and is
        // unstorable.
        if (const size_t flags = line.find('/'); list.statedCount && flags != std::string::npos) {
            line.resize(flags);
            ++list.flagged;
        }
        ++list.read;
        switch (Classify(converter, line, word)) {
        case Verdict::Kept:
            kept.insert(word);
            break;
        case Verdict::Unstorable:
            ++list.unstorable;
            break;
        case Verdict::TooLong:
            ++list.tooLong;
            break;
        }
    }
    // getline stops alike at the end and on a read error; only the latter sets bad.
    if (in.bad()) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // A possessive whose base word is kept is found through the base; others stay.
    for (const std::string& w : kept) {
        const size_t n = w.size();
        // CAT'S has n = 5, so its first 3 letters are looked up; n > 2 keeps the base from being
        // empty.
        if (n > 2 && w[n - 2] == '\'' && w[n - 1] == 'S' && kept.count(w.substr(0, n - 2))) {
            ++list.possessives;
            continue;
        }
        list.words.push_back(w);
    }
    return list; // std::set keeps byte order
}

} // namespace dctbuild
