/*
 * Switches a page between its shown and hidden states and passes the ends of its animations on to
 * UIController. The displayed flag, the canvas and the elements below the page change together,
 * while the raycaster is toggled separately. CacheComponents has to come before PreparePage, which
 * hides the page through the cached canvas and collects the elements that EnableCanvas and
 * DisableCanvas notify later.
 */
#include "ui/UIPage.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "ui/IUIPageElement.h"
#include "ui/PageRaycaster.h"
#include "ui/UIController.h"

namespace Kestova {

using namespace Platform;

std::string PageTypeName(std::type_index type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the deleter is free; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" too; only the part before them names the class.
    const auto templateStart = name.find('<');
    // The backward search starts at the '<': "A::Page<B::Item>" becomes "Page<B::Item>". Without a
    // '<' the whole name is searched.
    const auto lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos)
        name.erase(0, lastScope + 2);
    return name;
}

void UIPage::NotifyOpened()
{
    UIController::HandleOpened(*this);
}

void UIPage::NotifyClosed()
{
    UIController::HandleClosed(*this);
}

void UIPage::CacheComponents()
{
    if (defaultName.empty())
        defaultName = gameObject().GetName();
    canvas = gameObject().GetComponent<Platform::Canvas>();
    graphicRaycaster = FindGraphicRaycaster(gameObject());
}

void UIPage::PreparePage()
{
    isPageDisplayed = false;
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(false);
    // Emptied first, so preparing a page again does not list and notify an element twice.
    pageElements.clear();
    // The elements of the whole page hierarchy, switched-off parts included, as the authoring
    // tool would have listed them.
    gameObject().Walk(true, [this](const GameObject& go) {
        for (const auto& component : go.Components())
            if (auto* element = dynamic_cast<IUIPageElement*>(component.get()); element && !component->IsDestroyed())
                pageElements.emplace_back(Ref<Component>(component.get()), element);
        return true;
    });
    // Init runs after the walk, so an element may change the hierarchy there; the handle skips
    // elements destroyed meanwhile.
    for (auto& [handle, element] : pageElements)
        if (handle)
            element->Init(*this);
}

void UIPage::EnableCanvas()
{
    // Flag and canvas change first, so an element asking the page from its callback sees the new
    // state.
    isPageDisplayed = true;
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(true);
    for (auto& [handle, element] : pageElements)
        if (handle)
            element->OnPageStateChanged(true);
}

void UIPage::DisableCanvas()
{
    isPageDisplayed = false;
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(false);
    for (auto& [handle, element] : pageElements)
        if (handle)
            element->OnPageStateChanged(false);
}

void UIPage::SetRaycasterEnabled(bool value)
{
    if (Behaviour* raycaster = graphicRaycaster.Get())
        raycaster->SetEnabled(value);
}

} // namespace Kestova
