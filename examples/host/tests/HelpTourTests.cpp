// The host's tour as a user takes it, over a copy of the sample help: every step goes as
// expected, a picture of each window and dialog is written for people to look at, and the
// bookmark added on the way is saved beside the program.
#include "HostTour.h"

#include "Bookmarks.h"
#include "HelpPaths.h"

#include <FormInBrowser.h>

#include <pravane/kernel/Modules.h>
#include <win32/Modules.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Str(const CString& text)
{
    return std::string(static_cast<LPCTSTR>(text));
}

class HelpTour : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The program's folder holds a copy of the sample help, and the bookmarks once saved.
        std::filesystem::create_directories(Posix("program"));
        std::filesystem::copy(
            SAMPLE_HELP_DIR, Posix("program/Help"), std::filesystem::copy_options::recursive);
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        kernel::SetProgramPathForTests(Posix("program/zq"));
    }

    void TearDown() override
    {
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }

    std::string m_realProgram;
};

TEST_F(HelpTour, ShowsEveryWindowAndDialogOfTheHost)
{
    const host::TourResult tour = host::TakeTour(PRAVANE_SCREENSHOT_DIR);
    for (const std::string& problem : tour.problems)
        ADD_FAILURE() << problem;
    const char* const expected[] = { "main-window.png", "rich-text-pane.png", "rich-text-edited.png",
        "rich-text-undone.png", "rich-text-redone.png", "library-bar-docked.png", "library-item-dropped.png",
        "library-bar-floating.png", "main-window-file-menu.png", "main-window-help-menu.png",
        "about-dialog.png", "help-viewer.png", "help-bookmarks.png", "help-search.png",
        "main-window-forms-menu.png", "form-text-line.png", "form-extra-html-attributes.png",
        "form-text-box.png", "form-radio-button.png", "form-push-button.png", "form-list-box.png",
        "form-combo-box.png", "form-item-properties.png", "form-check-box.png", "form-name-not-unique.png",
        "form-remote-cgi.png", "form-published-script.png", "database-wizard.png", "database-property.png",
        "field-properties.png", "database-library.png", "edit-description.png", "add-dbase-to-library.png",
        "choose-data-source.png", "query-select.png", "query-order.png", "query-logic.png",
        "query-condition-value.png", "query-condition-control.png", "query-condition-join.png",
        "query-criteria.png", "query-sql-text.png", "query-feedback.png", "query-set-value-control.png",
        "query-set-value.png", "query-value-update.png", "palette-window.png", "choose-colour-dialog.png",
        "colour-library-editor.png", "controls-gallery.png", "controls-gallery-calendar.png",
        "image-filters.png", "unreadable-file-box.png", "open-dialog.png", "property-sheet.png",
        "text-line-properties-text.png", "text-line-properties-font.png", "text-line-properties-colors.png",
        "text-line-properties-effect.png", "embedded-objects.png", "insert-object.png", "note-editing.png",
        "chart-properties-type.png", "chart-properties-bar-style.png", "chart-properties-hilo-style.png",
        "chart-line-2d.png", "chart-area-3d.png", "chart-line-3d-turned.png", "chart-hilo.png",
        "chart-pie.png", "chart-pies-multiple.png", "chart-properties-axes.png", "chart-series.png",
        "chart-properties-pie.png", "chart-colors.png", "chart-properties-data.png", "chart-count.png",
        "chart-new-table.png", "chart-properties-data-hilo.png" };
    // Then the form's page in the browser where it is installed (make.sh installs it), the
    // scanning dialogs and boxes, the library editor and its item list, the library window and
    // an item drag, then the rulers, the dingbat picker and the splash, taken apart from the main
    // window.
    std::vector<std::string> names(std::begin(expected), std::end(expected));
    if (formhtml::BrowserInstalled())
        names.push_back("form-in-browser.png");
    names.insert(names.end(),
        { "twain-acquire-dialog.png", "twain-select-dialog.png", "twain-manager-select.png",
            "twain-acquire-dialog-sane.png", "twain-select-dialog-sane.png", "twain-sane-dialog.png",
            "twain-busy-box.png", "twain-transfer-error-box.png", "library-editor-absent-types.png",
            "library-editor.png", "library-item-menu.png", "library-name-dialog.png",
            "library-item-name-dialog.png", "library-window.png", "library-window-vertical-strip.png",
            "library-window-horizontal-strip-menu.png", "library-drag-over-page.png", "ruler.png",
            "dingbats.png", "splash.png" });
    ASSERT_EQ(tour.pictures.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(tour.pictures[i].filename(), names[i]);
        EXPECT_TRUE(std::filesystem::is_regular_file(tour.pictures[i])) << tour.pictures[i];
    }

    // The bookmark was saved beside the program when the bookmarks dialog closed.
    help::BookmarkList saved;
    EXPECT_EQ(saved.Load(help::BookmarksPath()), help::ReadStatus::Ok);
    ASSERT_EQ(saved.Items().size(), 1u);
    EXPECT_EQ(Str(saved.Items()[0].name), "Help Contents");
    EXPECT_TRUE(Str(saved.Items()[0].url).ends_with("/Help/content.htm"));
}

} // namespace
