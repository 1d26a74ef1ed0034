#pragma once
// Runs one callback of game code; an exception it throws is logged to the engine log and goes
// no further, as the engine does: one failing callback must not stop a frame or a teardown.
#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace Platform {

template <class F>
void Guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + what);
    }
}

} // namespace Platform
