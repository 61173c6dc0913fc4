// What each part of the tour does alike: it saves its pictures into the tour's folder, lists them
// in the tour's result and notes there what went wrong.
#pragma once

#include "HostTour.h"

#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace host {

class TourPart {
public:
    TourPart(const std::filesystem::path& folder, TourResult& result)
        : m_folder(folder)
        , m_result(result)
    {
    }

    // The window's picture as `name`, with the menus open over it when asked.
    void Picture(HWND hwnd, const char* name, bool withMenus = false)
    {
        const std::filesystem::path path = m_folder / name;
        const bool saved = withMenus ? testkit::SaveScreenshotWithMenus(hwnd, path.string())
                                     : testkit::SaveScreenshot(hwnd, path.string());
        Check(saved, "cannot write " + path.string());
        if (saved)
            m_result.pictures.push_back(path);
    }

    void Check(bool holds, std::string problem)
    {
        if (!holds)
            m_result.problems.push_back(std::move(problem));
    }

    // What a modal script met that it did not expect.
    void NoteErrorsOf(const testkit::ModalScript& script)
    {
        for (const std::string& error : script.Errors())
            m_result.problems.push_back(error);
    }

protected:
    const std::filesystem::path& m_folder;
    TourResult& m_result;
};

} // namespace host
