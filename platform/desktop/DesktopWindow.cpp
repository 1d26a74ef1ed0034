/*
 * Opens an SDL2 window with an OpenGL context and turns SDL's event queue into InputEvents.
 * DisplayAvailable and Open both start SDL through InitVideo, which does the work once per
 * process. Open then sets the context attributes and makes the window, the context and the first
 * pad it can open, in that order. From then on PollEvents keeps the cached drawable size and the
 * pad handle current while it translates events. Pointer positions leave here with y growing
 * upwards, so mouse and touch are both flipped against the drawable height.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

namespace Platform {

namespace {

SDL_Window* Win(void* w)
{
    return static_cast<SDL_Window*>(w);
}

// Maps by keycode, not scancode, so A and D follow the letter of the user's keyboard layout rather
// than a fixed place on the keyboard.
InputKey KeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    // The back button of an Android device acts as Escape.
    case SDLK_AC_BACK:
        return InputKey::Escape;
    case SDLK_SPACE:
        return InputKey::Space;
    case SDLK_LEFT:
        return InputKey::Left;
    case SDLK_RIGHT:
        return InputKey::Right;
    case SDLK_UP:
        return InputKey::Up;
    case SDLK_DOWN:
        return InputKey::Down;
    case SDLK_a:
        return InputKey::A;
    case SDLK_d:
        return InputKey::D;
    case SDLK_RETURN:
        return InputKey::Enter;
    case SDLK_F12:
        return InputKey::F12;
    default:
        return InputKey::Other;
    }
}

// Buttons without a case here, such as the shoulders, all arrive as Other and cannot be told
// apart.
PadButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    default:
        return PadButton::Other;
    }
}

// Set only after SDL_Init succeeds, so a failed start is tried again on the next call.
bool videoUp = false;

// The hints are set before SDL_Init because the video subsystem reads some of them while it
// starts.
bool InitVideo(std::string& why)
{
    if (videoUp)
        return true;
    // Fingers arrive as touch events; the mouse copies SDL would make of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse copy is off as well, or a mouse click would also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        why = SDL_GetError();
        return false;
    }
    videoUp = true;
    return true;
}

} // namespace

bool DesktopWindow::DisplayAvailable(std::string& why)
{
    // Without either variable SDL would still try (and on a server print its own complaints).
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    // A variable alone proves little, so SDL is really started; on success it stays up for Open to
    // use.
    return InitVideo(why);
}

// The caller owns the result. Each failure after InitVideo returns through the unique_ptr, whose
// destructor releases whatever was already made.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& error)
{
    if (!InitVideo(error))
        return nullptr;
    // Attributes must be set before SDL_CreateWindow, since they decide the pixel format of the
    // window as well as the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen keeps the display's current mode, so the window may get another size than
    // the one in options.
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    // The constructor is private, which make_unique could not reach.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!w->window) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(Win(w->window));
    if (!w->context) {
        error = fmt::format("cannot make an OpenGL {} context: {}", options.gles ? "ES 3.0" : "3.3 core", SDL_GetError());
        return nullptr;
    }
    // The swap interval and glGetString act on the current context, so this comes before both.
    SDL_GL_MakeCurrent(Win(w->window), static_cast<SDL_GLContext>(w->context));
    if (options.vsync) {
        // Adaptive first (tears rather than stalls on a late frame), then plain.
        w->vsyncOn = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        // Set explicitly because a driver may start with vsync on.
        SDL_GL_SetSwapInterval(0);
    }
    // Read back rather than copied from options, as the system decides the real size.
    SDL_GL_GetDrawableSize(Win(w->window), &w->drawableWidth, &w->drawableHeight);
    // Stops at the first pad that opens; joysticks without a controller mapping are passed over by
    // OpenPad.
    for (int i = 0; i < SDL_NumJoysticks() && !w->pad; ++i)
        w->OpenPad(i);
    return w;
}

// Also runs on a half-made window, hence the checks. The context goes before the window it was
// made for.
DesktopWindow::~DesktopWindow()
{
    ClosePad();
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(Win(window));
}

// Takes a device index, which is only good for opening. Does nothing while a pad is held, so the
// first one keeps its place.
void DesktopWindow::OpenPad(int index)
{
    if (pad || !SDL_IsGameController(index))
        return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
        pad = c;
        // The instance id stays with the device while indices shift, and removal events name the
        // device by it.
        padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    }
}

// Can be called without a pad. The id goes back to -1, which no connected device has.
void DesktopWindow::ClosePad()
{
    if (pad)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    pad = nullptr;
    padInstance = -1;
}

bool DesktopWindow::HasGamepad() const
{
    return pad != nullptr;
}

void DesktopWindow::Rumble(float low, float high, int milliseconds)
{
    if (!pad)
        return;
    // Scales 0..1 to SDL's 16-bit range after clamping: 0.5 gives 32767, and 1.7 gives 65535
    // instead of wrapping around.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), strength(low), strength(high),
                             static_cast<Uint32>(std::max(milliseconds, 0)));
}

// Asks for the display the window is on now, so the answer can change when the window is moved.
int DesktopWindow::RefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(Win(window));
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

// Needs the window's context to be current, because the strings come from the driver; a null
// string shows as "?".
std::string DesktopWindow::Describe() const
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("OpenGL {} ({}), {}x{}{}", version ? version : "?", renderer ? renderer : "?", drawableWidth,
                       drawableHeight, vsyncOn ? ", vsync" : "");
}

void DesktopWindow::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(Win(window), title.c_str());
}

// With vsync on this may block until the display's next refresh.
void DesktopWindow::Swap()
{
    SDL_GL_SwapWindow(Win(window));
}

// Drains the whole queue and appends to `out` without clearing it. Events with no case here are
// dropped.
void DesktopWindow::PollEvents(std::vector<InputEvent>& out)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.kind = InputEvent::Kind::Quit;
            out.push_back(ev);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Refreshed before the event is pushed, since later pointer events in the same
                // batch are flipped against the new height.
                SDL_GL_GetDrawableSize(Win(window), &drawableWidth, &drawableHeight);
                ev.kind = InputEvent::Kind::Resized;
                ev.width = drawableWidth;
                ev.height = drawableHeight;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ev.kind = InputEvent::Kind::FocusGained;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ev.kind = InputEvent::Kind::FocusLost;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                ev.kind = InputEvent::Kind::Minimized;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                ev.kind = InputEvent::Kind::Restored;
                out.push_back(ev);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Skips mouse events made from touches, which already come as finger events, and any
            // button but the left.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            // SDL's y grows downwards: in a window 960 high, y = 100 becomes 860.
            ev.position = {static_cast<float>(e.button.x), static_cast<float>(drawableHeight - e.button.y)};
            out.push_back(ev);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            ev.kind = InputEvent::Kind::PointerMove;
            ev.position = {static_cast<float>(e.motion.x), static_cast<float>(drawableHeight - e.motion.y)};
            out.push_back(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                      : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                               : InputEvent::Kind::PointerMove;
            // Normalised, origin top-left.
            ev.position = {e.tfinger.x * static_cast<float>(drawableWidth), (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight)};
            // Masked to 31 bits so the id is never negative. Mouse events leave `pointer` at its
            // default.
            ev.pointer = static_cast<std::int64_t>(e.tfinger.fingerId) & 0x7fffffff;
            out.push_back(ev);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            ev.key = KeyOf(e.key.keysym.sym);
            ev.repeat = e.key.repeat != 0;
            out.push_back(ev);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also queues this event for pads present at startup. One that Open has already
            // taken is therefore not announced; HasGamepad tells of it.
            if (!pad) {
                OpenPad(e.cdevice.which);
                ev.kind = InputEvent::Kind::PadAdded;
                out.push_back(ev);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, whereas in the added event it is a device index.
            if (e.cdevice.which == padInstance) {
                ClosePad();
                ev.kind = InputEvent::Kind::PadRemoved;
                out.push_back(ev);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ev.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
            ev.button = ButtonOf(e.cbutton.button);
            out.push_back(ev);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768..32767, so the lowest value falls just below -1 and is
            // clamped.
            const float raw = static_cast<float>(e.caxis.value) / 32767.0f;
            ev.kind = InputEvent::Kind::PadAxisMoved;
            switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                ev.axis = PadAxis::LeftX;
                ev.value = std::clamp(raw, -1.0f, 1.0f);
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                ev.axis = PadAxis::LeftY;
                ev.value = std::clamp(-raw, -1.0f, 1.0f); // SDL's y grows downwards
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                ev.axis = PadAxis::LeftTrigger;
                ev.value = std::clamp(raw, 0.0f, 1.0f);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                ev.axis = PadAxis::RightTrigger;
                ev.value = std::clamp(raw, 0.0f, 1.0f);
                break;
            default:
                // Continues the while loop, so an axis without a case, such as the right stick,
                // pushes no event.
                continue;
            }
            out.push_back(ev);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Platform
