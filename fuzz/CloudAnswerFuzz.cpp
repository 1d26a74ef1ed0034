// Reads arbitrary bytes as a cloud server's download answer: no crash, no hang, no sanitizer
// report; an accepted answer has metadata in range (or none with an empty save), and what the
// game would upload for it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/cloud/WebCloudSaveHandler.h"
#include "platform/log/Log.h"

using namespace Kestova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto copy = WebCloudSaveHandler::DecodeBody(text);
    if (!copy)
        return 0;
    if (!copy->metadata) {
        if (!copy->json.empty())
            std::abort(); // only "no cloud copy" may come without metadata
        return 0;
    }
    if (copy->metadata->timestampUnix < 0 || copy->metadata->saveCount < 0)
        std::abort();
    const auto again = WebCloudSaveHandler::DecodeBody(WebCloudSaveHandler::EncodeBody(copy->json, *copy->metadata));
    if (!again || again->json != copy->json || !again->metadata || again->metadata->timestampUnix != copy->metadata->timestampUnix ||
        again->metadata->saveCount != copy->metadata->saveCount)
        std::abort();
    return 0;
}
