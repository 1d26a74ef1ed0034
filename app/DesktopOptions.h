#pragma once
// The window's command-line options. Without SDL: the headless program parses them too, before
// it hands over to the window program.
#include <string>

namespace Kestova {

struct DesktopOptions {
    int width = 540;  // px
    int height = 960; // px
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshotPath;     // PNG of the last frame, written at exit
    double screenshotEvery = 0.0;   // s of game time between pictures of a series; 0 = none
    std::string screenshotDir;
    bool runsGiven = false;         // --runs was on the command line: let the autoplayer play

    // "WxH" with sides 64..16384; an error message, empty when fine.
    std::string ParseWindowSize(const std::string& text);
};

} // namespace Kestova
