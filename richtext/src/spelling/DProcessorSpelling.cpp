// The view's spelling commands, passed to its flows.
#include <jvword32/DProcessor.h>
#include <jvword32/DSpellProcess.h>

HWND DProcessor::SpellChecker(DSpellProcess* job)
{
    DWord* flow = GetCurrentWord();
    if (!flow) {
        delete job;
        return nullptr;
    }
    return flow->SpellChecker(job);
}

int DProcessor::SpellOptimizer()
{
    DWord* flow = GetMainWord();
    return flow ? flow->SpellOptimizer() : 0;
}
