/*
 * Checks how the four service classes behave at the two ends of their lives. The first test calls
 * their static functions while no service object exists and looks at each returned value and
 * handle, then at a log capture that must have stayed empty. The second makes all four services in
 * a block and compares Instance() with their addresses inside it and with null after it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/HapticService.h"
#include "platform/services/ObjectPoolService.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Platform {
namespace {

// Game code calls the services before their modules have run and after they are gone: every
// static operation must then do nothing, quietly, and return a neutral value.
TEST(ServicesWithoutInstanceTest, StaticCallsDoNothing)
{
    Engine engine;
    // Made before the calls so that a message from one of them would end up in Entries(), checked
    // last.
    LogCapture log;
    ASSERT_EQ(SoundService::Instance(), nullptr);
    ASSERT_EQ(HapticService::Instance(), nullptr);
    ASSERT_EQ(ObjectPoolService::Instance(), nullptr);
    ASSERT_EQ(ParticleService::Instance(), nullptr);

    SoundService::PlaySound("button_sound");
    SoundHandle loop = SoundService::PlayLoop("rubber_stretch");
    EXPECT_FALSE(loop.IsPlaying());
    loop.SetVolume(0.5f);
    loop.Stop();
    SoundService::PlayMusic("menu_theme");
    SoundService::StopMusic();
    EXPECT_EQ(SoundService::CurrentMusic(), "");
    SoundService::SetVolume(AudioType::Music, 0.2f);
    // The 0.2 set just above had nowhere to be stored, so the neutral 1.0 comes back.
    EXPECT_EQ(SoundService::GetVolume(AudioType::Music), 1.0f);
    EXPECT_EQ(SoundService::ActiveMusicSource(), nullptr);
    EXPECT_EQ(SoundService::CreateMusicSource("extra"), nullptr);
    SoundService::SetActiveMusicSource(nullptr);

    HapticService::Play(HapticPreset::HeavyImpact);
    HapticService::PlayCustom(0.1f, 1.0f);
    HapticService::SetEnabled(true);
    EXPECT_FALSE(HapticService::IsEnabled());

    Prefab coin{"Coin", [](GameObject&) {}};
    EXPECT_EQ(ObjectPoolService::CreatePool("FeverCoin", coin), nullptr);
    EXPECT_EQ(ObjectPoolService::GetPool("FeverCoin"), nullptr);
    ObjectPoolService::DestroyPool("FeverCoin");
    ObjectPoolService::ReturnAllPools();

    ParticleHandle effect = ParticleService::Play("Confetti", {0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Stop();

    // One frame runs after the calls, so work they might have left for later would show up in the
    // log too.
    engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(ServicesWithoutInstanceTest, InstanceLivesExactlyAsLongAsTheService)
{
    {
        SoundService sound;
        HapticService haptics;
        ObjectPoolService pools;
        ParticleService particles;
        EXPECT_EQ(SoundService::Instance(), &sound);
        EXPECT_EQ(HapticService::Instance(), &haptics);
        EXPECT_EQ(ObjectPoolService::Instance(), &pools);
        EXPECT_EQ(ParticleService::Instance(), &particles);
    }
    // The block has ended and destroyed the services, which must also have cleared their instance
    // pointers.
    EXPECT_EQ(SoundService::Instance(), nullptr);
    EXPECT_EQ(HapticService::Instance(), nullptr);
    EXPECT_EQ(ObjectPoolService::Instance(), nullptr);
    EXPECT_EQ(ParticleService::Instance(), nullptr);
}

} // namespace
} // namespace Platform
