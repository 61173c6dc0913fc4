// dctbuild: builds main spelling dictionaries (.dct) from UTF-8 word lists.
//   dctbuild WORDLIST OUT.dct
//   dctbuild WORDLIST OUT1.dct OUT2.dct   (the sorted words split in two, each file within the
//                                          node limit)
#include "DictionaryBuilder.h"
#include "WordList.h"

#include "Alphabet.h"

#include <cstdio>
#include <filesystem>

namespace {

using Words = std::vector<std::string>;

Words Slice(const Words& words, size_t lo, size_t hi)
{
    return Words(
        words.begin() + static_cast<std::ptrdiff_t>(lo), words.begin() + static_cast<std::ptrdiff_t>(hi));
}

// Splits the sorted words in two where both files fit, starting from the middle and halving
// the step toward the side that is too big.
std::optional<std::pair<dctbuild::BuiltDictionary, dctbuild::BuiltDictionary>> BuildPair(const Words& words)
{
    size_t lo = 1, hi = words.size() - 1;
    for (int attempt = 0; attempt < 40 && lo <= hi; ++attempt) {
        const size_t split = lo + (hi - lo) / 2;
        dctbuild::BuiltDictionary first = dctbuild::BuildDictionary(Slice(words, 0, split));
        dctbuild::BuiltDictionary second = dctbuild::BuildDictionary(Slice(words, split, words.size()));
        if (first.Fits() && second.Fits())
            return std::make_pair(std::move(first), std::move(second));
        if (!first.Fits() && !second.Fits())
            return std::nullopt;
        if (first.Fits())
            lo = split + 1;
        else
            hi = split - 1;
    }
    return std::nullopt;
}

void Report(const std::string& out, const dctbuild::BuiltDictionary& d)
{
    std::fprintf(stderr, "dctbuild: %s: %zu words, %zu trie nodes merged into %u\n", out.c_str(), d.words,
        d.trieNodes, d.nodes.Last());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: dctbuild WORDLIST OUT.dct [OUT2.dct]\n");
        return 2;
    }
    spell::BuildLetterTables();
    const std::string listPath = argv[1];
    const std::optional<dctbuild::WordList> list = dctbuild::ReadWordList(listPath);
    if (!list || list->words.size() < 2) {
        std::fprintf(stderr, "dctbuild: cannot read words from %s\n", listPath.c_str());
        return 1;
    }
    std::fprintf(stderr,
        "dctbuild: %s: %zu words read, %zu stored, %zu possessives left to the 'S rule, "
        "%zu left out (characters outside the alphabet), %zu left out (over 31 characters)\n",
        listPath.c_str(), list->read, list->words.size(), list->possessives, list->unstorable, list->tooLong);
    const std::string title
        = "Main Dictionary\r\nWords of " + std::filesystem::path(listPath).filename().string() + "\r\n";

    std::vector<std::pair<std::string, dctbuild::BuiltDictionary>> outputs;
    if (argc == 3) {
        outputs.emplace_back(argv[2], dctbuild::BuildDictionary(list->words));
    } else if (auto pair = BuildPair(list->words)) {
        outputs.emplace_back(argv[2], std::move(pair->first));
        outputs.emplace_back(argv[3], std::move(pair->second));
    }
    if (outputs.empty() || !outputs.front().second.Fits()) {
        std::fprintf(stderr, "dctbuild: the words need more than 64999 nodes per file\n");
        return 1;
    }
    for (const auto& [out, dict] : outputs) {
        if (!dctbuild::WriteDictionary(dict, title, out)) {
            std::fprintf(stderr, "dctbuild: cannot write %s\n", out.c_str());
            return 1;
        }
        Report(out, dict);
    }
    return 0;
}
