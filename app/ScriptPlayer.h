#pragma once
// Plays a parsed script through the UI driver, command by command.
#include <string>

#include "app/Script.h"

namespace Kestova {

class UiDriver;

class ScriptPlayer {
public:
    ScriptPlayer(UiDriver& driver, const Script& script);
    // Runs every command; false with `error` ("file:line: message") at the first that fails.
    bool Play(std::string& error);

private:
    bool Run(const ScriptCommand& command, std::string& problem);

    UiDriver& driver;
    const Script& script;
    int pointer = 0; // the held pointer of down/move/up; 0 = none
};

} // namespace Kestova
