/*
 * Builds pages on demand from authored templates. Init copies each record that names a type into a
 * map, so it has to run before Find or InstantiateCachedPage can succeed. A build checks the
 * record, instantiates the prefab under the controller's transform, confirms the page type, then
 * prepares the page and registers it with the controller.
 */
#include "ui/CachedPages.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

namespace Kestova {

using namespace Platform;

void CachedPages::Init(UIController& owner)
{
    controller = &owner;
    // Starting from an empty map lets Init run again after pages has changed.
    pagesMap.clear();
    for (const PageData& data : pages)
        if (data.pageType)
            pagesMap.emplace(*data.pageType, data); // emplace keeps the first record of a type
}

// The pointer leads into pagesMap, so it must not be kept across another Init.
const PageData* CachedPages::Find(std::type_index type) const
{
    auto it = pagesMap.find(type);
    return it == pagesMap.end() ? nullptr : &it->second;
}

UIPage* CachedPages::InstantiateCachedPage(std::type_index type)
{
    const PageData* data = Find(type);
    if (!data) {
        Debug::LogError(fmt::format(
            "[UIController]: Cached page {0} was not found. Make sure the UIController is initialized and the page prefab is "
            "properly linked!",
            PageTypeName(type)));
        return nullptr;
    }
    if (!data->pagePrefab) {
        Debug::LogError(fmt::format(
            "[UIController]: Cached page {0} has been registered, but the linked prefab reference is missing!", PageTypeName(type)));
        return nullptr;
    }
    UIController* owner = controller.Get();
    if (!owner)
        return nullptr;

    GameObject* object = Instantiate(data->pagePrefab, &owner->transform());
    UIPage* page = object ? object->GetComponent<UIPage>() : nullptr;
    // The type shows only on the built page, so a mismatch is caught here, before Register could
    // file it under another type.
    if (!page || page->PageType() != type) {
        Debug::LogError(fmt::format("[UIController]: Cached page {0}: its prefab \"{1}\" does not build a page of that type!",
                                    PageTypeName(type), data->pagePrefab.name));
        Object::Destroy(object);
        return nullptr;
    }
    page->CacheComponents();

    // A template with its own sorting order keeps it as an override, set a frame after the build.
    if (Canvas* canvas = page->canvas.Get(); canvas && canvas->sortingOrder() != 0)
        owner->StartRoutine(owner->OverrideSortingNextFrame(Ref<Canvas>(canvas), canvas->sortingOrder()));

    page->PreparePage();
    page->Init();
    // PageDidClose destroys a closed page only if it carries this mark and its record has
    // autoDestroy.
    page->isCached = true;
    owner->Register(*page);
    return page;
}

} // namespace Kestova
