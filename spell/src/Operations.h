// The engine's operations behind the fourteen exports; Exports.cpp turns arguments and failures
// into the contract's values.
#pragma once

#include <jvspell32/jvspell32.h>

#include <string>
#include <string_view>

namespace spell {

class Engine;

// Library attach and detach.
void Attach();
void Detach();

int Open(std::string_view fileName, int cached);
void Make(std::string_view fileName, int nodeCount);
bool Lookup(Engine& engine, std::string_view word);
int Add(std::string_view word, std::string_view fileName, bool bulk);
void Dump(DUMPWORDPROC proc);
void DeleteWritable();
int Optimize(std::string_view fileName, OPTIMIZEPROC proc);
int OptimizedFlag(std::string_view fileName);

enum class SuggestMode { Regular, Ocr, Phonetic };
// Fills the ten 30-byte slots; false when Escape stopped the search.
bool Suggest(std::string_view word, char* results, SuggestMode mode);

} // namespace spell
