/*
 * Vets a link, logs it, then either launches xdg-open or merely notes the link, depending on a
 * process-wide mode that begins as Record. A link joins the accepted list last, so a failed
 * browser start leaves no entry there. Mode, list and child process ids are file-level state
 * shared by all callers.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include <fmt/format.h>

#include "platform/log/Log.h"

extern char** environ;

namespace Platform {

namespace {

UrlOpener::Mode mode = UrlOpener::Mode::Record;
std::vector<std::string> opened;
std::vector<pid_t> children; // browser starters not yet reaped

// xdg-open hands the page to the browser and exits; reap the ones that have, without waiting.
void ReapChildren()
{
    // waitpid gives 0 while the child still runs, which keeps the entry; a pid or -1 drops it.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool StartBrowser(const std::string& url)
{
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Debug::LogError(fmt::format("[UrlOpener]: could not start xdg-open for {}: {}", url, std::strerror(rc)));
        return false;
    }
    children.push_back(pid);
    return true;
}

} // namespace

void UrlOpener::SetMode(Mode value) { mode = value; }
UrlOpener::Mode UrlOpener::CurrentMode() { return mode; }

bool UrlOpener::IsAllowed(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme || url.size() == scheme.size())
        return false;
    const char first = url[scheme.size()];
    if (first == '/' || first == '?' || first == '#')
        return false; // no host
    // Without the cast, a signed char such as 0xC3 would be negative and count as a control
    // character.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool UrlOpener::Open(std::string_view url)
{
    if (!IsAllowed(url)) {
        Debug::LogWarning(fmt::format("[UrlOpener]: refused \"{}\": only https: links are opened.", url));
        return false;
    }
    const std::string text(url);
    Debug::Log(fmt::format("[UrlOpener]: open {}", text));
    ReapChildren();
    if (mode == Mode::SystemBrowser && !StartBrowser(text))
        return false;
    opened.push_back(text);
    return true;
}

std::vector<std::string> UrlOpener::Opened() { return opened; }
void UrlOpener::Clear() { opened.clear(); }

} // namespace Platform
