#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (vsync when asked), its
// events translated into InputEvents, the first game controller and its rumble.
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/InputEvent.h"

namespace Platform {

struct WindowOptions {
    int width = 540;  // px, portrait phone by default
    int height = 960; // px
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // an offscreen run (benchmarks)
    bool gles = false;   // an OpenGL ES 3.0 context instead (checks the shaders of a phone port)
    std::string title = "Kestova";
};

class DesktopWindow {
public:
    // Whether a window can be opened here; `why` tells what is missing when not. Cheap enough to
    // call before deciding between the window and the headless session.
    static bool DisplayAvailable(std::string& why);
    // nullptr with `error` set when the window or the GL context cannot be made.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Appends what happened since the last call.
    void PollEvents(std::vector<InputEvent>& out);
    void Swap();
    void SetTitle(const std::string& title);
    // Drawable size in pixels.
    int width() const { return drawableWidth; }
    int height() const { return drawableHeight; }
    bool vsync() const { return vsyncOn; }
    // The display's refresh rate in Hz, 0 when unknown.
    int RefreshRate() const;
    // "OpenGL 3.3 (Mesa llvmpipe ...)"
    std::string Describe() const;

    bool HasGamepad() const;
    // Strengths 0..1 on the pad's low and high frequency motors; nothing without a pad.
    void Rumble(float low, float high, int milliseconds);

private:
    DesktopWindow() = default;
    void OpenPad(int index);
    void ClosePad();
    void* window = nullptr;  // SDL_Window
    void* context = nullptr; // SDL_GLContext
    void* pad = nullptr;     // SDL_GameController
    int padInstance = -1;
    int drawableWidth = 0, drawableHeight = 0;
    bool vsyncOn = false;
};

} // namespace Platform
