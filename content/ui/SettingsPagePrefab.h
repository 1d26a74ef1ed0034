#pragma once
// The settings popup and its content file of links (content/data/Links.json: the privacy policy
// and the terms of use, https: only; an empty link hides its button).
#include <string>

namespace Platform {
class RectTransform;
}

namespace Kestova {

class UISettings;

struct LinkSettings {
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
};

inline constexpr const char* LINKS_FILE = "data/Links.json";

// Throws Platform::ContentError on a bad file or a link that is not https:.
LinkSettings LoadLinkSettings(const std::string& contentDir);

// Object names are the content contract: "UI/Settings/Panel/Music Toggle", ".../Close Button".
UISettings* BuildSettingsPage(Platform::RectTransform& uiRoot, const LinkSettings& links);

} // namespace Kestova
