#pragma once
// Opens a web page in the system browser. Only https: URLs are opened; anything else is refused
// with a message. On the desktop a browser process is started with an argument list (xdg-open
// and the URL, never through a shell); headless, the request is only recorded and logged.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class UrlOpener {
public:
    enum class Mode { Record, SystemBrowser };

    static void SetMode(Mode mode);
    static Mode CurrentMode();

    // True when the URL was accepted (and, on the desktop, the browser process started).
    static bool Open(std::string_view url);
    // An https: URL with a host and no control characters or spaces.
    static bool IsAllowed(std::string_view url);

    // The URLs accepted since the last Clear, oldest first.
    static std::vector<std::string> Opened();
    static void Clear();
};

} // namespace Platform
