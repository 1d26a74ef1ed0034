/*
 * Turns a restored record back into its stored text, and logs a stored text that could not be read
 * as the requested type.
 */
#include "persistence/SaveFileContainer.h"

#include "platform/log/Log.h"

namespace Kestova {

void SaveFileContainer::Flush()
{
    if (!restored || !saveObject)
        return;
    // The hook runs first, so whatever it changes in the record reaches the text.
    saveObject->OnBeforeSave();
    json = serialize(*saveObject);
}

void SaveFileContainer::ReportUnreadable(std::string_view type, const std::string& error) const
{
    Platform::Debug::LogError("[Save]: Record '" + key + "' cannot be read as " + std::string(type) + " (" + error +
                              "); it starts empty and the stored text is kept under '" + key + "#unreadable'.");
}

} // namespace Kestova
