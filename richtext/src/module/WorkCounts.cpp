/*
 * Hands out a reference to the calling thread's own counts.
 */
#include <jvword32/WorkCounts.h>

namespace richtext {

WorkCounts& Work()
{
    thread_local WorkCounts counts;
    return counts;
}

} // namespace richtext
