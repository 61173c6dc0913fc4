// The listener of the notes a library's readers give on a thread, for readers whose Open answers
// 1 whatever it meets: the library's own listener class derives from it and defines its thread's
// slot once, in the library, so that the library and its callers share one.
#pragma once

#include <iterator>
#include <string>
#include <vector>

namespace chunkio {

// Hears the notes of the reads on this thread while it lives; one made while another lives hears
// them in its own life. `Library` defines `static NotesListener<Library>*& Listening()`.
template <class Library>
class NotesListener {
public:
    NotesListener(const NotesListener&) = delete;
    NotesListener& operator=(const NotesListener&) = delete;

    // One line a block, in reading order.
    const std::vector<std::string>& Notes() const { return m_notes; }

protected:
    NotesListener()
        : m_outer(Library::Listening())
    {
        Library::Listening() = this;
    }
    ~NotesListener() { Library::Listening() = m_outer; }

    // Gives the notes to the listener living, if any (the readers' side).
    static void Hand(std::vector<std::string>& notes)
    {
        if (NotesListener* listening = Library::Listening())
            listening->m_notes.insert(listening->m_notes.end(), std::make_move_iterator(notes.begin()),
                std::make_move_iterator(notes.end()));
        notes.clear();
    }

private:
    NotesListener* m_outer;
    std::vector<std::string> m_notes;
};

} // namespace chunkio
