/*
 * Plays a parsed script in order against the UI driver, and stops at the first command that fails
 * or once the game asks to quit. Play hands each command to Run, which turns it into a driver
 * call; the driver runs the engine's frames meanwhile. The pointer id returned for a `down` is
 * kept for the moves and the `up` that follow.
 */
#include "app/ScriptPlayer.h"

#include <fmt/format.h>

#include "app/UiDriver.h"
#include "platform/core/Engine.h"
#include "ui/UIPage.h"

namespace Kestova {

// Both arguments are kept as references, so they must outlive the player.
ScriptPlayer::ScriptPlayer(UiDriver& driver, const Script& script) : driver(driver), script(script) {}

bool ScriptPlayer::Play(std::string& error)
{
    for (const ScriptCommand& command : script.commands) {
        std::string problem;
        if (!Run(command, problem)) {
            // A wait-page that times out between down and up would otherwise leave the pointer
            // pressed in the game.
            driver.ReleaseAll();
            error = EscapeControls(fmt::format("{}:{}: {}", script.fileName, command.line, problem));
            return false;
        }
        // Checked after the last command too, so a quit during it also makes Play return false.
        if (driver.engine().quitRequested) {
            error = EscapeControls(fmt::format("{}:{}: the game quit", script.fileName, command.line));
            return false;
        }
    }
    return true;
}

bool ScriptPlayer::Run(const ScriptCommand& command, std::string& problem)
{
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Tap:
        driver.Tap(command.from);
        return true;
    case Kind::Drag:
        driver.Drag(command.from, command.to, command.seconds);
        return true;
    case Kind::Down:
        // One field is enough, because Parse refuses a second down before the up.
        pointer = driver.Down(command.from);
        return true;
    case Kind::Move:
        driver.Move(pointer, command.from, command.seconds);
        return true;
    case Kind::Up:
        driver.Up(pointer);
        pointer = 0;
        return true;
    case Kind::Press:
        if (!driver.Press(command.text, problem)) {
            problem = "press: " + problem;
            return false;
        }
        return true;
    case Kind::Wait:
        driver.Wait(command.seconds);
        return true;
    case Kind::WaitPage: {
        bool known = false;
        const bool shown = driver.WaitUntil(command.seconds, [&] {
            const UIPage* page = driver.FindPageByName(command.text);
            // Stays true once the page has been found, so the message can tell a page that never
            // showed from a name that matched nothing.
            known = known || page;
            return driver.IsPageReady(page);
        });
        if (!shown) {
            problem = known ? fmt::format("wait-page: the page \"{}\" was not displayed within {} s of game time", command.text,
                                          command.seconds)
                            : fmt::format("wait-page: no page \"{}\" in the game (waited {} s of game time)", command.text,
                                          command.seconds);
            return false;
        }
        return true;
    }
    }
    return true;
}

} // namespace Kestova
