#pragma once
// Page templates created on first request. A template is a Prefab builder whose root carries the
// page; since a builder only shows its type once it has run, each record names the page type.
// With autoDestroy the page is destroyed when it closes and the next request builds a fresh one.
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Prefab.h"

namespace Kestova {

class UIController;
class UIPage;

struct PageData {
    std::optional<std::type_index> pageType; // the UIPage class the template builds
    Platform::Prefab pagePrefab;
    bool autoDestroy = true;

    template <class T>
    static PageData For(Platform::Prefab prefab, bool autoDestroy = true)
    {
        return PageData{std::type_index(typeid(T)), std::move(prefab), autoDestroy};
    }
};

class CachedPages {
public:
    std::vector<PageData> pages; // authored

    // The first record of a type wins; later ones are ignored.
    void Init(UIController& controller);
    bool Contains(std::type_index type) const { return pagesMap.count(type) != 0; }
    const PageData* Find(std::type_index type) const;
    // Builds the page under the UI root, prepares, initialises and registers it; nullptr (with
    // an engine-log error) when the type has no usable template.
    UIPage* InstantiateCachedPage(std::type_index type);

private:
    Platform::Ref<UIController> controller;
    std::unordered_map<std::type_index, PageData> pagesMap;
};

} // namespace Kestova
