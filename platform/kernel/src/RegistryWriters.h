// The queue in which processes take turns to write one hive. SQLite's own write lock is polled:
// a writer that finds it taken sleeps and tries again, while the holder, writing in a loop, takes
// it back at once, so a waiter could lose the race for many seconds. Here writers wait in the
// kernel, first come first served, so a write waits only for the writes queued before it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace kernel {

class RegistryWriters {
public:
    // Opens, or creates, the lock file beside the hive. Without one (a folder this process may
    // only read) writers rely on SQLite's lock alone, which keeps every write whole all the same.
    explicit RegistryWriters(const std::string& hivePath);
    RegistryWriters(const RegistryWriters&) = delete;
    RegistryWriters& operator=(const RegistryWriters&) = delete;
    ~RegistryWriters();

    // Blocks until the writers queued before this one are done. The locks belong to this opening
    // of the file: a process that dies gives its place up, and a forked child, which opens the
    // hive anew, queues as a process of its own.
    void Enter();
    void Leave();

private:
    int m_fd;
    std::optional<off_t> m_place; // the lock byte of this writer's ticket while it queues or writes
};

// This process's turn to write a hive, for one scope.
class WriterTurn {
public:
    explicit WriterTurn(RegistryWriters& writers)
        : m_writers(writers)
    {
        m_writers.Enter();
    }
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;
    ~WriterTurn() { m_writers.Leave(); }

private:
    RegistryWriters& m_writers;
};

} // namespace kernel
