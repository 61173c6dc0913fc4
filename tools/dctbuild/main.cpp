// dctbuild: builds main spelling dictionaries (.dct) from UTF-8 word lists.
//   dctbuild WORDLIST OUT.dct
//   dctbuild WORDLIST OUT1.dct OUT2.dct   (the sorted words split in two, each file within the
//                                          node limit)
// Outputs are written beside their names and renamed into place only when all are written; only
// regular files are replaced.
#include "DictionaryBuilder.h"
#include "WordList.h"

#include "Alphabet.h"

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/OutputCheck.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

namespace {

constexpr char kUsage[]
    = "usage: dctbuild WORDLIST OUT.dct [OUT2.dct]\n"
      "Builds a main spelling dictionary for spelltool and the spelling checker from WORDLIST, a\n"
      "UTF-8 text file of one word a line (blank lines and trailing blanks are ignored; case does\n"
      "not matter, repeats count once). A file holds at most 64999 nodes: when the words need more,\n"
      "name OUT2.dct too and the sorted words are split in two dictionaries, to be used together.\n"
      "Left out, and counted on standard error: words with a character outside the dictionaries'\n"
      "alphabet (the letters A to Z, the accented letters of code page 437, the apostrophe, ` and\n"
      "the hyphen), words over 31 characters, and possessives (X's) whose X is kept, which the\n"
      "checker finds through X. A list in hunspell's form (a .dic file: a first line that is a\n"
      "number, the count of its words, then lines of word/FLAGS) is read without its count, each\n"
      "word before \"/\" and its affix flags left out, as standard error says: the forms the flags\n"
      "make are not stored. Outputs replace their files only when all are written. An output\n"
      "that is WORDLIST or the other output, or whose extension names another form than .dct, is\n"
      "refused with status 2 and nothing is written.\n";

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

// One-letter words are counted apart: a check takes every single letter anyway, and a dump of
// the dictionary lists none of them.
std::string WordCount(size_t words, size_t oneLetter)
{
    return std::to_string(words - oneLetter) + " words and " + std::to_string(oneLetter)
        + " of one letter (for suggestions only)";
}

void Report(const std::string& out, const dctbuild::BuiltDictionary& d)
{
    std::fprintf(stderr, "dctbuild: %s: %s, %zu trie nodes merged into %u\n", out.c_str(),
        WordCount(d.words, d.oneLetter).c_str(), d.trieNodes, d.nodes.Last());
}

using Replacements = std::vector<std::unique_ptr<tools::FileReplacement>>;

// Writes every output beside its name first, and puts them in place only when all are written.
int WriteOutputs(const tools::CommandLine& cli, Replacements& files,
    const std::vector<std::pair<std::string, dctbuild::BuiltDictionary>>& outputs, const std::string& title)
{
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!files[i]->Write(dctbuild::DictionaryFile(outputs[i].second, title)))
            return cli.Fail("cannot write " + outputs[i].first + ": " + files[i]->Problem());
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!files[i]->Commit())
            return cli.Fail(outputs[i].first + ": " + files[i]->Problem());
        Report(outputs[i].first, outputs[i].second);
    }
    return 0;
}

int Build(tools::CommandLine& cli, int argc, char** argv)
{
    // Each output is checked, and its temporary made, before the long work starts.
    Replacements files;
    for (int i = 2; i < argc; ++i) {
        const std::vector<std::string> others(argv + 2, argv + i);
        if (std::string why = tools::WhyNotAnOutput(argv[i], { argv[1] }, tools::kDictionary, others);
            !why.empty())
            return cli.WrongUsage(why);
        files.push_back(std::make_unique<tools::FileReplacement>(argv[i], "dctbuild"));
        if (!files.back()->IsReady())
            return cli.Fail(std::string("cannot write ") + argv[i] + ": " + files.back()->Problem());
    }
    spell::BuildLetterTables();
    const std::string listPath = argv[1];
    std::string error;
    const std::optional<dctbuild::WordList> list = dctbuild::ReadWordList(listPath, error);
    if (!list)
        return cli.Fail("cannot read " + listPath + ": " + error);
    if (list->words.size() < 2)
        return cli.Fail(listPath + " holds fewer than two words the alphabet can hold");
    std::fprintf(stderr,
        "dctbuild: %s: %zu words read; stored: %s; %zu possessives left to the 'S rule, "
        "%zu left out (characters outside the alphabet), %zu left out (over 31 characters)\n",
        listPath.c_str(), list->read,
        WordCount(list->words.size(), dctbuild::OneLetterWords(list->words)).c_str(), list->possessives,
        list->unstorable, list->tooLong);
    if (list->statedCount)
        std::fprintf(stderr,
            "dctbuild: %s: read in hunspell's word/FLAGS form, its first line (%s) a count of its words "
            "and not a word: of %zu lines with affix flags the word before \"/\" was read and the flags "
            "left out, so the forms they make are not stored\n",
            listPath.c_str(), list->statedCount->c_str(), list->flagged);
    const std::string title
        = "Main Dictionary\r\nWords of " + std::filesystem::path(listPath).filename().string() + "\r\n";

    std::vector<std::pair<std::string, dctbuild::BuiltDictionary>> outputs;
    if (argc == 3) {
        outputs.emplace_back(argv[2], dctbuild::BuildDictionary(list->words));
    } else if (auto pair = BuildPair(list->words)) {
        outputs.emplace_back(argv[2], std::move(pair->first));
        outputs.emplace_back(argv[3], std::move(pair->second));
    }
    if (outputs.empty() || !outputs.front().second.Fits())
        return cli.Fail("the words need more than 64999 nodes per file");
    return WriteOutputs(cli, files, outputs, title);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("dctbuild", kUsage);
    if (auto status = cli.CheckOperands(argc, argv, 2, 3))
        return *status;
    // The words and the tries built of them are held in memory; when it runs out, the outputs'
    // temporaries go as the work unwinds and nothing is replaced.
    try {
        return Build(cli, argc, argv);
    } catch (const std::bad_alloc&) {
        return cli.Fail(std::string("not enough memory to build a dictionary of ") + argv[1]);
    }
}
