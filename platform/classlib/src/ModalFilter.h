// The message filter that runs while modal dialogs run: their input goes through the class
// library's PreTranslateMessage chain first, so pages and other windows inside a modal
// dialog see their keys.
#pragma once

#include <win32/Hooks.h>

namespace classlib {

// Keeps the thread's message-filter hook installed while at least one lives; nested modal
// dialogs share one hook.
class ScopedModalFilter {
public:
    ScopedModalFilter();
    ~ScopedModalFilter();
    ScopedModalFilter(const ScopedModalFilter&) = delete;
    ScopedModalFilter& operator=(const ScopedModalFilter&) = delete;
};

} // namespace classlib
