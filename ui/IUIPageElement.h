#pragma once

namespace Kestova {

class UIPage;

// A component inside a page that follows the page's life: prepared once with its page, then told
// whenever the page's canvas is switched on (true) or off (false).
class IUIPageElement {
public:
    virtual ~IUIPageElement() = default;
    virtual void Init(UIPage& page) = 0;
    virtual void OnPageStateChanged(bool state) = 0;
};

} // namespace Kestova
