// Reads arbitrary bytes as a save file, then every container as each record type, and writes
// the result back: no crash, no hang, no sanitizer report. Load, save, load and save again: the
// second save is byte for byte the first (and a counted save still reads back).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/RecordDistanceSave.h"
#include "persistence/SaveFile.h"
#include "persistence/SimpleBoolSave.h"
#include "persistence/SimpleFloatSave.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleLongSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"

using namespace Kestova;

namespace {

// The file read from `text` with every container requested as T, or nothing.
template <class T>
std::unique_ptr<SaveFile> LoadRequesting(std::string_view text)
{
    auto file = SaveFile::FromJson(text);
    if (!file)
        return nullptr;
    file->Init();
    // As the game does: a kept unreadable text is never requested.
    for (const auto* c : file->Containers())
        if (c->Key().find("#unreadable") == std::string::npos)
            file->GetSaveObject<T>(c->Key());
    return file;
}

template <class T>
void RoundTrip(std::string_view text)
{
    auto file = LoadRequesting<T>(text);
    if (!file)
        return;
    const std::string first = file->FlushToJson(false);
    auto again = LoadRequesting<T>(first);
    if (!again)
        std::abort(); // what we write must always read back
    const std::string second = again->FlushToJson(false);
    if (second != first)
        std::abort(); // load-save-load-save drifted
    // A counted save reads back too.
    const std::string counted = again->FlushToJson(true);
    auto third = SaveFile::FromJson(counted);
    if (!third)
        std::abort();
    third->Init();
    if (third->ToJson() != counted)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        GeneratedSaveKeyRegistration::Register();
        Platform::UnixClock::SetSource([] { return std::int64_t{1718460000}; });
        return true;
    }();
    (void)once;
    Platform::LogCapture quiet; // unreadable records are reported; keep them off stderr
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<SimpleBoolSave>(text);
    RoundTrip<SimpleFloatSave>(text);
    RoundTrip<SimpleIntSave>(text);
    RoundTrip<SimpleLongSave>(text);
    RoundTrip<SimpleStringSave>(text);
    RoundTrip<RecordDistanceSave>(text);
    return 0;
}
