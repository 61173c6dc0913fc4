// Library attach and detach: the tables are built when the library is loaded, and every
// dictionary is closed and the cache released when it is unloaded.
#include "Operations.h"

#include "Alphabet.h"
#include "Engine.h"
#include "Phonemes.h"

namespace spell {

void Attach()
{
    Engine& engine = TheEngine();
    engine.CloseAll();
    engine.StopCache();
    BuildLetterTables();
    BuildRuleIndex();
}

void Detach()
{
    Engine& engine = TheEngine();
    engine.CloseAll();
    engine.StopCache();
}

namespace {

struct ModuleLifetime {
    ModuleLifetime() { Attach(); }
    ~ModuleLifetime() { Detach(); }
};

const ModuleLifetime g_module;

} // namespace

} // namespace spell
