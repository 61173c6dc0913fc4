// The log of what a headless run showed or did: message boxes with their answers, beeps,
// cursor changes, help requests and menu choices. The testkit records from the moment it is
// loaded.
#pragma once

#include <pravane/user/UiEvents.h>

#include <vector>

namespace testkit {

using user::UiEvent;
using user::UiEventKind;

PLATFORM_API const std::vector<UiEvent>& UiLog();
// The logged events of one kind, in order.
PLATFORM_API std::vector<UiEvent> UiLogOf(UiEventKind kind);
PLATFORM_API void ClearUiLog();

} // namespace testkit
