#pragma once
// The authored switch of the developer panel (content/data/DevPanelSettings.json).
namespace Kestova {

struct DevPanelSettings {
    bool isEnabled = true;
    bool IsEnabled() const { return isEnabled; }
};

} // namespace Kestova
