#pragma once
// Finds a page of the UI root by the interface it implements. Pages live on the UI root and may
// be destroyed with it, so a link holds the page weakly and reads empty once it is gone.
#include "platform/core/Object.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

namespace Kestova {

template <class I>
class PageLink {
public:
    PageLink() = default;
    PageLink(UIPage* page, I* view) : page(page), view(view) {}

    I* Get() const { return page ? view : nullptr; }
    UIPage* Page() const { return page.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    I* operator->() const { return Get(); }

private:
    Platform::Ref<UIPage> page;
    I* view = nullptr;
};

// The first registered page of `controller` that implements I; empty when there is none.
template <class I>
PageLink<I> FindPage(const UIController* controller)
{
    if (!controller)
        return {};
    for (UIPage* page : controller->Pages())
        if (I* view = dynamic_cast<I*>(page))
            return PageLink<I>(page, view);
    return {};
}

} // namespace Kestova
