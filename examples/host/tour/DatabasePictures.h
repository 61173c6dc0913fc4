// The tour's database dialogs: the Database Wizard from the Forms menu with its property
// dialogs, the Database Library, and the dialogs that the library and a new query open.
#pragma once

#include "HostTour.h"

#include <testkit/ModalScript.h>

#include <windows.h>

#include <functional>

namespace host {

// What the tour lends: a picture of a window under a name, a check that records a problem, and
// the opening of the Forms menu, which runs the steps queued before it.
struct DatabaseTourSteps {
    std::function<void(HWND, const char*)> picture;
    std::function<void(bool, std::string)> check;
    std::function<void()> openFormsMenu;
};

// The wizard with Catalog and Depot open ("database-wizard.png"), its Database property dialog
// on Depot ("database-property.png") and Field Properties on a date field with its format
// ("field-properties.png"); then the Database Library over a scratch folder holding the sample's
// two databases ("database-library.png"), Edit Description ("edit-description.png"), Add Dbase to Library
// ("add-dbase-to-library.png") and Choose Data Source for New Query ("choose-data-source.png").
void TakeDatabaseDialogs(HWND host, testkit::ModalScript& script, const DatabaseTourSteps& tour);

} // namespace host
