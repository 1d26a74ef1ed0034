#include "persistence/SaveFileContainer.h"

#include "platform/log/Log.h"

namespace Kestova {

void SaveFileContainer::Flush()
{
    if (!restored || !saveObject)
        return;
    saveObject->OnBeforeSave();
    // A save mid-run writes every record again: one writer per thread, and the stored text, keep
    // their storage from save to save.
    thread_local SaveJsonWriter writer;
    writer.Clear();
    serialize(*saveObject, writer);
    json.assign(writer.Text());
}

void SaveFileContainer::ReportUnreadable(std::string_view type, const std::string& error) const
{
    Platform::Debug::LogError("[Save]: Record '" + key + "' cannot be read as " + std::string(type) + " (" + error +
                              "); it starts empty and the stored text is kept under '" + key + "#unreadable'.");
}

} // namespace Kestova
