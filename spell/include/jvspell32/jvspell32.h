// The spelling library's fourteen plain exports: dictionaries of letter tries in .dct files,
// word checks, suggestions in three modes and dictionary optimisation. Words are OEM code page
// 437 strings of at most 31 characters; file names are ANSI paths.
#pragma once

#include <win32/WinTypes.h>

#define JVSPELL32_API extern "C" __attribute__((visibility("default")))

// Receives one word of a writable dictionary (a 32-byte buffer the callee may write in its first
// 30 bytes) and a rough percentage of the dictionary walked.
typedef void (*DUMPWORDPROC)(char* word, int progress);
// Receives the progress of an optimisation.
typedef void (*OPTIMIZEPROC)(int percent);

// A result array: ten slots of 30 bytes, best suggestion first, unused slots empty.
#define SPELL_RESULT_SLOTS 10
#define SPELL_RESULT_SLOT_SIZE 30

JVSPELL32_API int OpenDictionary(const char* fileName, int cached);
JVSPELL32_API void MakeDictionary(const char* fileName, int nodeCount);
JVSPELL32_API void CloseDictionary();
JVSPELL32_API int GoodWord(const char* word);
JVSPELL32_API void CacheStart();
JVSPELL32_API void NoCache();
// AddWord and NewOptimize answer 1 once the new file is in place. The last error is then
// ERROR_SUCCESS, or the error of syncing its folder, which failed (the change may not survive a
// power cut).
JVSPELL32_API int AddWord(const char* word, const char* fileName, int bulk);
JVSPELL32_API void DumpDictionary(DUMPWORDPROC proc);
JVSPELL32_API void DeleteUserWords();
JVSPELL32_API int SuggestWords(const char* word, char* results);
JVSPELL32_API int SuggestOCR(const char* word, char* results);
JVSPELL32_API int SuggestPho(const char* word, char* results);
JVSPELL32_API int NewOptimize(const char* fileName, OPTIMIZEPROC proc);
JVSPELL32_API int IsOptimized(const char* fileName);
