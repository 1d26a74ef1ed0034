#include "content/GameScene.h"

#include "platform/core/GameObject.h"

namespace Kestova {

void BuildGameScene(Platform::Scene&, const GameContent&)
{
    Platform::GameObject::Create("Game");
}

} // namespace Kestova
