// Listing the words of the writable dictionaries, and deleting those dictionaries.
#include "Operations.h"

#include "Alphabet.h"
#include "Engine.h"

#include <cstring>

namespace spell {

namespace {

class Dumper {
public:
    Dumper(const Dictionary& dict, DUMPWORDPROC proc)
        : m_dict(dict)
        , m_proc(proc)
        , m_step(dict.Last() > 100 ? dict.Last() / 100 : 1)
        , m_budget(dict.WalkBudget())
    {
    }

    void Walk(int32_t group, int length)
    {
        ++m_groups;
        ForEachInGroup(m_dict, group, [&](int32_t, DictNode node) {
            if (--m_budget < 0)
                return false;
            if (node.EndsWord() && length > 0) {
                char word[kMaxWord + 1] = {};
                std::memcpy(word, m_word, static_cast<size_t>(length));
                word[length] = CharacterOf(node.letter);
                m_proc(word, m_groups / m_step);
            }
            // Words stay within 31 characters, so deeper links are damage.
            if (m_dict.LinkValid(node.child) && length < kMaxWord - 1) {
                m_word[length] = CharacterOf(node.letter);
                Walk(node.child, length + 1);
            }
            return m_budget >= 0;
        });
    }

private:
    const Dictionary& m_dict;
    DUMPWORDPROC m_proc;
    int32_t m_step;
    int64_t m_budget;
    int32_t m_groups = 0;
    char m_word[kMaxWord + 1] = {};
};

} // namespace

void Dump(DUMPWORDPROC proc)
{
    if (!proc)
        return;
    Engine& engine = TheEngine();
    for (const auto& dict : engine.list) {
        if (dict->cached)
            continue;
        Dumper(*dict, proc).Walk(1, 0);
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
        const std::string name = (*it)->name;
        (*it)->Close();
        DeleteFileA(name.c_str());
        it = engine.list.erase(it);
    }
}

} // namespace spell
