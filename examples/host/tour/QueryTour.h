// The Query Wizard's part of the host's tour: the steps that picture the query sheet's pages and
// the dialogs they open, and the data source the tour chooses for it.
#pragma once

#include <jvcgi32/QueryDialogs.h>

#include <testkit/ModalScript.h>

#include <functional>

namespace host {

// Answers the data-source step with the sample database and one command, while it lives.
class TourDataSource : public DQueryDialogs {
public:
    TourDataSource(DBObject* database, const char* command);
    ~TourDataSource() override;
    TourDataSource(const TourDataSource&) = delete;
    TourDataSource& operator=(const TourDataSource&) = delete;

    DQueryDataSource ChooseDataSource(DDBList& list, DBObject* database, const CString& command) override;

private:
    DQueryDataSource m_choice;
    DQueryDialogs* m_previous;
};

// Pictures the innermost modal window under `name`.
using TourPicture = std::function<void(HWND window, const char* name)>;

// Steps over the sheet of the sample SELECT: its Select and Order pages, an OR inserted in the
// Criteria page's tree and a BETWEEN added under it (the logic dialog and Add Condition on each
// of its tabs), Show SQL and the Feedback page. The sheet is cancelled.
void AddSelectSheetSteps(testkit::ModalScript& script, const TourPicture& picture);
// Steps over the sheet of the sample UPDATE: Set Value on both of its tabs and the Value page
// with the value set. The sheet is cancelled.
void AddUpdateSheetSteps(testkit::ModalScript& script, const TourPicture& picture);

} // namespace host
