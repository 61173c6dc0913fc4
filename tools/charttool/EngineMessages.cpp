// The chart engine's message boxes, collected on the command line.
#include "EngineMessages.h"

#include <pravane/user/UiEvents.h>

#include <string_view>

namespace charttool {

namespace {

// Cuts the blanks around the text first, then one pair of double quotes, then blanks at the end of
// what stood inside. A quoted "No data " followed by a line break comes out as No data; blanks
// right after the opening quote stay.
std::string Tidied(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    // The size test keeps a text of one lone quote from counting as its own pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    const size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

} // namespace

EngineMessages::EngineMessages()
{
    // The observer holds this object's address, so the object must stay where it was built.
    user::SetUiEventObserver([this](const user::UiEvent& event) {
        if (event.kind == user::UiEventKind::MessageBox)
            m_texts.push_back(Tidied(event.text));
    });
}

EngineMessages::~EngineMessages()
{
    // Runs before m_texts is destroyed, so no later event can reach a list that is gone.
    user::SetUiEventObserver(nullptr);
}

} // namespace charttool
