// The blocks the chart's readers pass over: blocks of ids they do not know beside whole ones,
// left out at no cost to what they read, so notes rather than damage (which the kernel's
// corruption report hears); and the blocks they read only as far as they go (a table whose counts
// disagree with its blocks, a block of another size than it is stored in, a setting out of its
// range). DChart::Open and PieChart::Open answer 1 whatever they meet and their
// classes keep the layout hosts know, so the notes are heard on the thread:
//     jvchart::PassedOverBlocks passed;
//     chart.Open(riff);
//     for (const std::string& note : passed.Notes()) ...
#pragma once

#include <chunkio32/NotesListener.h>
#include <jvchart/Export.h>

#include <string>
#include <vector>

namespace jvchart {

class StoredDamage;

// Hears the notes of the chart reads that end on this thread while it lives; one made while
// another lives hears them in its own life. A read that met damage tells the damage, not notes.
// `Notes()`: one line a block, `WHERE: the block "XTRA" after "dmem", which it does not know, was
// passed over`, in reading order.
class JVCHART_API PassedOverBlocks : public chunkio::NotesListener<PassedOverBlocks> {
private:
    friend class StoredDamage;
    friend class chunkio::NotesListener<PassedOverBlocks>;
    // To the listener living, if any.
    static void Tell(std::vector<std::string>& notes) { Hand(notes); }
    static chunkio::NotesListener<PassedOverBlocks>*& Listening();
};

} // namespace jvchart
