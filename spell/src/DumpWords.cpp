// Listing the words of the writable dictionaries, and deleting those dictionaries.
#include "Operations.h"

#include "Engine.h"
#include "FileReplace.h"
#include "TrieWords.h"

namespace spell {

void Dump(DUMPWORDPROC proc)
{
    if (!proc)
        return;
    Engine& engine = TheEngine();
    for (const auto& dict : engine.list) {
        if (dict->cached)
            continue;
        const int32_t step = dict->Last() > 100 ? dict->Last() / 100 : 1;
        TrieWords words([&](int32_t n) { return dict->ReadNode(n); }, dict->Last(), dict->WalkBudget(),
            [&](std::string_view word, int32_t groups) {
                // The callback may write into the buffer: it gets a copy of its own.
                char buffer[kMaxWord + 1] = {};
                word.copy(buffer, word.size());
                proc(buffer, groups / step);
            });
        words.Run();
    }
}

void DeleteWritable()
{
    Engine& engine = TheEngine();
    for (auto it = engine.list.begin(); it != engine.list.end();) {
        if ((*it)->cached) {
            ++it;
            continue;
        }
        // Under the file's lock, so that an add another process is making finishes first
        // rather than putting the file back with the words of before.
        const std::string name = (*it)->name;
        const std::unique_ptr<kernel::FileUpdateLock> lock = LockForUpdate(**it);
        (*it)->Close();
        if (lock)
            DeleteFileA(name.c_str());
        it = engine.list.erase(it);
    }
}

} // namespace spell
