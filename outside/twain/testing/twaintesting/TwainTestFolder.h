// For tests of the manager's applications: a Windows folder holding the source manager and the
// scripted source, and the manager's trace of the triplets it refused.
#pragma once

#include <testkit/FileBytes.h>
#include <twain/SourceModule.h>

#include <win32/Messages.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace twaintesting {

// Links the built manager and scripted source into `windows` (a POSIX folder), writes the
// script and has the manager trace into `trace`.
inline void LayOutTwainFolder(const std::string& windows, std::string_view script, const std::string& trace)
{
    std::filesystem::create_directories(windows + "/twain_32");
    std::filesystem::create_symlink(PRAVANE_TWAIN_MANAGER, windows + "/libTWAIN_32.so");
    std::filesystem::create_symlink(PRAVANE_TWAIN_SCRIPTED, windows + "/twain_32/scripted.ds");
    std::ofstream(windows + "/twain_32/scripted.txt", std::ios::binary) << script;
    setenv("PRAVANE_TWAIN_TRACE", trace.c_str(), 1);
}

// How many triplets the manager refused as out of sequence, from its trace.
inline int SequenceErrors(const std::string& trace)
{
    const std::string lines = testkit::ReadWhole(trace);
    int count = 0;
    for (size_t at = 0; (at = lines.find(" 1 11\n", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

// Removes the source events that wait in the queue after their run ended.
inline void DropSourceEvents()
{
    const UINT event = RegisterWindowMessageA(kTwainSourceEventMessage);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, event, event, PM_REMOVE)) { }
}

} // namespace twaintesting
