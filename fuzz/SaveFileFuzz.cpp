// Reads arbitrary bytes as a save file, then every container as each simple record type, and
// writes the result back: no crash, no hang, no sanitizer report; what is written reads again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/SaveFile.h"
#include "persistence/SimpleBoolSave.h"
#include "persistence/SimpleFloatSave.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleLongSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/log/Log.h"

using namespace Kestova;

namespace {

template <class T>
void RequestEach(std::string_view text)
{
    auto file = SaveFile::FromJson(text);
    if (!file)
        return;
    file->Init();
    for (const auto* c : file->Containers())
        file->GetSaveObject<T>(c->Key());
    const std::string written = file->FlushToJson(true);
    auto again = SaveFile::FromJson(written);
    if (!again)
        std::abort(); // what we write must always read back
    again->Init();
    if (again->ToJson() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        GeneratedSaveKeyRegistration::Register();
        return true;
    }();
    (void)once;
    Platform::LogCapture quiet; // unreadable records are reported; keep them off stderr
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RequestEach<SimpleBoolSave>(text);
    RequestEach<SimpleFloatSave>(text);
    RequestEach<SimpleIntSave>(text);
    RequestEach<SimpleLongSave>(text);
    RequestEach<SimpleStringSave>(text);
    return 0;
}
