// Reporting what a headless run showed to the observer the testkit installs.
#pragma once

#include <pravane/user/UiEvents.h>

namespace user {

void NotifyUiEvent(const UiEvent& event);

} // namespace user
