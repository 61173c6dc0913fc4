// dctbuild: builds main spelling dictionaries (.dct) from UTF-8 word lists.
//   dctbuild WORDLIST OUT.dct
//   dctbuild WORDLIST OUT1.dct OUT2.dct   (the sorted words split in two, each file within the
//                                          node limit)
// Outputs are written beside their names and renamed into place only when all are written; only
// regular files are replaced.
#include "DictionaryBuilder.h"
#include "OutputFile.h"
#include "WordList.h"

#include "Alphabet.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr char kUsage[] = "usage: dctbuild WORDLIST OUT.dct [OUT2.dct]\n";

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

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Writes every output beside its name first, and puts them in place only when all are written.
bool WriteOutputs(
    const std::vector<std::pair<std::string, dctbuild::BuiltDictionary>>& outputs, const std::string& title)
{
    std::vector<dctbuild::OutputFile> files(outputs.size());
    std::string error;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::vector<uint8_t> bytes = dctbuild::DictionaryFile(outputs[i].second, title);
        if (!files[i].Write(outputs[i].first, bytes, error)) {
            std::fprintf(stderr, "dctbuild: cannot write %s: %s\n", outputs[i].first.c_str(), error.c_str());
            return false;
        }
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!files[i].PutInPlace(error)) {
            std::fprintf(stderr, "dctbuild: cannot write %s: %s\n", outputs[i].first.c_str(), error.c_str());
            return false;
        }
        Report(outputs[i].first, outputs[i].second);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "dctbuild: cannot write to standard output: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }
    if (argc != 3 && argc != 4)
        return Usage();
    std::string error;
    for (int i = 2; i < argc; ++i) {
        if (!dctbuild::OutputFile::MayReplace(argv[i], error)) {
            std::fprintf(stderr, "dctbuild: cannot write %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    spell::BuildLetterTables();
    const std::string listPath = argv[1];
    const std::optional<dctbuild::WordList> list = dctbuild::ReadWordList(listPath, error);
    if (!list) {
        std::fprintf(stderr, "dctbuild: cannot read %s: %s\n", listPath.c_str(), error.c_str());
        return 1;
    }
    if (list->words.size() < 2) {
        std::fprintf(
            stderr, "dctbuild: %s holds fewer than two words the alphabet can hold\n", listPath.c_str());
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
    return WriteOutputs(outputs, title) ? 0 : 1;
}
