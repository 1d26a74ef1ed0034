/*
 * Drives the sound service through its static calls and checks the records, handles and music
 * sources that result. A live SoundService object backs those calls, so each test builds its own
 * and reads the logs from it. Handles refer to loops that belong to the service and turn inert
 * when the loop stops or the service goes. Music fades advance with Engine::Tick, so the fade
 * tests also build an Engine and step it in frames of 1/60 s, which turns fade times into frame
 * counts.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/SoundService.h"

namespace Platform {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr double Frame = 1.0 / 60.0;

// Steps the engine frame by frame rather than in one long tick, so a fade can be checked part-way:
// 30 frames are 0.5 s.
void Frames(Engine& engine, int count)
{
    for (int i = 0; i < count; ++i)
        engine.Tick(Frame);
}

TEST(SoundServiceTest, VolumeChangesAreAnnouncedOncePerChange)
{
    SoundService sound;
    std::vector<std::pair<AudioType, float>> heard;
    sound.volumeChanged.Add([&](AudioType type, float volume) { heard.emplace_back(type, volume); });
    LogCapture log;

    SoundService::SetVolume(AudioType::Music, 0.5f);
    SoundService::SetVolume(AudioType::Music, 0.5f); // no change, no notice
    SoundService::SetVolume(AudioType::Sound, 3.0f); // clamped to 1, which it already is
    // Clamped to 0, a real change from 1, so it is announced as 0.
    SoundService::SetVolume(AudioType::Sound, -1.0f);
    SoundService::SetVolume(AudioType::Sound, NaN);

    EXPECT_EQ(heard, (std::vector<std::pair<AudioType, float>>{{AudioType::Music, 0.5f}, {AudioType::Sound, 0.0f}}));
    EXPECT_EQ(SoundService::GetVolume(AudioType::Music), 0.5f);
    EXPECT_EQ(SoundService::GetVolume(AudioType::Sound), 0.0f);
    // Only the NaN warns, and it leaves the volume at 0; out-of-range numbers are clamped
    // silently.
    EXPECT_EQ(log.Count(LogType::Warning), 1);

    // The type volume scales what a music source outputs, not what callers asked for.
    MusicSource* music = SoundService::ActiveMusicSource();
    ASSERT_NE(music, nullptr);
    music->SetVolume(0.8f);
    // 0.8 asked for times the music volume of 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(music->OutputVolume(), 0.4f);
}

TEST(SoundServiceTest, OneShotsAreRecordedAsAskedAndBadOnesSkipped)
{
    SoundService sound;
    LogCapture log;
    SoundService::PlaySound("coin_pickup");
    SoundService::PlaySound("coin_pickup", 0.5f, 1.05f);
    // The volume is clamped to 1 and the sound is still recorded; the two calls after it are
    // dropped with a warning each.
    SoundService::PlaySound("button_sound", 7.0f);
    SoundService::PlaySound("");
    SoundService::PlaySound("water_splash", 1.0f, Infinity);

    EXPECT_EQ(sound.Played(), (std::vector<SoundRecord>{
                                  {"coin_pickup", 1.0f, 1.0f, false},
                                  {"coin_pickup", 0.5f, 1.05f, false},
                                  {"button_sound", 1.0f, 1.0f, false},
                              }));
    EXPECT_EQ(log.Count(LogType::Warning), 2);

    sound.Clear();
    EXPECT_TRUE(sound.Played().empty());
    EXPECT_EQ(sound.PlayedCount(), 0u);
}

TEST(SoundServiceTest, LoopingHandleControlsItsOwnLoopUntilStopped)
{
    SoundService sound;
    SoundHandle stretch = SoundService::PlayLoop("rubber_stretch");
    SoundHandle copy = stretch;
    // Same clip, but a loop of its own: changes made through the other two handles must leave its
    // volume at 0.2.
    SoundHandle other = SoundService::PlayLoop("rubber_stretch", 0.2f);

    copy.SetVolume(0.3f);
    stretch.SetPitch(1.2f);
    EXPECT_TRUE(stretch.IsPlaying());
    EXPECT_EQ(stretch.Volume(), 0.3f);
    // Copies of a handle share one loop, so a pitch set through one is read through the other.
    EXPECT_EQ(copy.Pitch(), 1.2f);
    EXPECT_EQ(sound.PlayingLoops(), (std::vector<SoundRecord>{{"rubber_stretch", 0.3f, 1.2f, true}, {"rubber_stretch", 0.2f, 1.0f, true}}));

    copy.Stop();
    EXPECT_FALSE(stretch.IsPlaying());
    EXPECT_FALSE(copy.IsPlaying());
    stretch.SetVolume(1.0f); // a stopped loop ignores it
    stretch.Stop();
    // A handle whose loop has stopped reads 0 rather than the last volume of 0.3.
    EXPECT_EQ(stretch.Volume(), 0.0f);
    EXPECT_EQ(stretch.Clip(), "");
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(sound.PlayingLoops(), (std::vector<SoundRecord>{{"rubber_stretch", 0.2f, 1.0f, true}}));

    // The next start takes over the stopped loop's state: the old handles must not reach it.
    SoundHandle boost = SoundService::PlayLoop("boost_loop", 0.5f);
    stretch.SetVolume(1.0f);
    copy.Stop();
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_TRUE(boost.IsPlaying());
    EXPECT_EQ(boost.Volume(), 0.5f);
    EXPECT_EQ(boost.Clip(), "boost_loop");
    boost.Stop();

    // The starts stay in the record, as they were asked for.
    EXPECT_EQ(sound.Played(), (std::vector<SoundRecord>{{"rubber_stretch", 1.0f, 1.0f, true},
                                                        {"rubber_stretch", 0.2f, 1.0f, true},
                                                        {"boost_loop", 0.5f, 1.0f, true}}));
}

TEST(SoundServiceTest, HandlesAndSourcesOutlivingTheServiceAreInert)
{
    // Declared outside the block so that both outlive the service.
    SoundHandle loop;
    Ref<MusicSource> source;
    {
        SoundService sound;
        loop = SoundService::PlayLoop("boost_loop");
        source = SoundService::CreateMusicSource("extra");
        ASSERT_TRUE(loop.IsPlaying());
        ASSERT_TRUE(source);
    }
    EXPECT_EQ(SoundService::Instance(), nullptr);
    EXPECT_FALSE(loop.IsPlaying());
    loop.Stop();
    loop.SetVolume(0.5f);
    // The Ref does not keep the source alive: it turns empty when the service goes.
    EXPECT_FALSE(source);
}

TEST(SoundServiceTest, MusicFadesInAndOutOnUnscaledTime)
{
    Engine engine;
    engine.timeScale = 0.0; // a paused game still fades its music
    SoundService sound;
    MusicSource& source = *SoundService::ActiveMusicSource();

    SoundService::PlayMusic("menu_theme", 1.0f);
    EXPECT_EQ(SoundService::CurrentMusic(), "menu_theme");
    EXPECT_EQ(source.Volume(), 0.0f);
    // Half of the 1 s fade, hence 0.5; the tolerance covers the rounding of summed frame times.
    Frames(engine, 30);
    EXPECT_NEAR(source.Volume(), 0.5f, 1e-4f);
    Frames(engine, 30);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_FALSE(source.IsFading());

    SoundService::PlayMusic("menu_theme"); // already playing: no restart, no fade
    EXPECT_FALSE(source.IsFading());

    SoundService::StopMusic(0.5f);
    Frames(engine, 15);
    EXPECT_EQ(SoundService::CurrentMusic(), "menu_theme"); // still audible while it fades
    EXPECT_NEAR(source.Volume(), 0.5f, 1e-4f);
    // Reaching the end of the 0.5 s fade is what stops the source, so the current music changes
    // only now.
    Frames(engine, 15);
    EXPECT_EQ(SoundService::CurrentMusic(), "");
    EXPECT_FALSE(source.IsPlaying());

    // Asking for the music again during a fade-out brings it back without a restart.
    SoundService::PlayMusic("menu_theme", 0.0f);
    SoundService::StopMusic(1.0f);
    // The 1 s fade-out is half done here, so the source is still playing and the next PlayMusic
    // only turns the fade round; 60 frames are twice its 0.5 s.
    Frames(engine, 30);
    SoundService::PlayMusic("menu_theme", 0.5f);
    Frames(engine, 60);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Volume(), 1.0f);

    // Repeated PlayMusic calls for the playing clip add no entry, and the fade-out that was called
    // back adds no Stop.
    EXPECT_EQ(sound.MusicLog(), (std::vector<MusicRecord>{
                                    {"[MUSIC SOURCE]", "menu_theme", MusicAction::Play},
                                    {"[MUSIC SOURCE]", "menu_theme", MusicAction::Stop},
                                    {"[MUSIC SOURCE]", "menu_theme", MusicAction::Play},
                                }));
}

// The level-music hand-over: fade the active source out, and from its callback switch to another.
TEST(SoundServiceTest, FadeCallbackCanHandOverToAnotherSource)
{
    Engine engine;
    SoundService sound;
    SoundService::PlayMusic("global_theme", 0.0f);
    MusicSource* global = SoundService::ActiveMusicSource();
    Ref<MusicSource> level = SoundService::CreateMusicSource("[LEVEL MUSIC SOURCE]");
    level->SetClip("level_theme");

    bool faded = false;
    // The callback uses level and faded by reference when the fade ends, so both have to stay in
    // scope while the frames run.
    global->FadeVolume(0.0f, 0.3f, [&] {
        faded = true;
        SoundService::SetActiveMusicSource(level.Get());
    });
    // 17 frames are about 0.283 s, short of the 0.3 s fade; the 18th reaches it and runs the
    // callback.
    Frames(engine, 17);
    EXPECT_FALSE(faded);
    Frames(engine, 1);
    ASSERT_TRUE(faded);
    EXPECT_EQ(SoundService::ActiveMusicSource(), level.Get());
    EXPECT_FALSE(global->IsPlaying());
    EXPECT_EQ(SoundService::CurrentMusic(), "level_theme");
    EXPECT_EQ(level->Volume(), 0.0f); // its fade-in starts with the next frame
    Frames(engine, 18);
    EXPECT_EQ(level->Volume(), 1.0f);

    EXPECT_EQ(sound.MusicLog(), (std::vector<MusicRecord>{
                                    {"[MUSIC SOURCE]", "global_theme", MusicAction::Play},
                                    {"[MUSIC SOURCE]", "global_theme", MusicAction::Stop},
                                    {"[LEVEL MUSIC SOURCE]", "level_theme", MusicAction::Play},
                                }));

    // A newer fade replaces a running one, and its callback is never called.
    int calls = 0;
    level->FadeVolume(0.0f, 0.1f, [&] { ++calls; });
    level->FadeVolume(0.5f, 0.1f);
    // 10 frames are about 0.167 s, longer than either 0.1 s fade, so a callback that survived the
    // replacement would have been counted.
    Frames(engine, 10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(level->Volume(), 0.5f);
}

TEST(SoundServiceTest, DestroyingTheActiveSourceFallsBackToTheFirst)
{
    Engine engine;
    SoundService sound;
    MusicSource* first = SoundService::ActiveMusicSource();
    Ref<MusicSource> extra = SoundService::CreateMusicSource("extra");
    SoundService::SetActiveMusicSource(extra.Get(), 0.0f);
    ASSERT_EQ(SoundService::ActiveMusicSource(), extra.Get());

    Object::Destroy(extra.Get());
    engine.Tick(Frame);
    EXPECT_FALSE(extra);
    // With the active source gone, the service goes back to the one it started with rather than to
    // no source.
    EXPECT_EQ(SoundService::ActiveMusicSource(), first);

    LogCapture log;
    SoundService::SetActiveMusicSource(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "SetActiveMusicSource: the source is missing, destroyed or made by another sound service; the active source is unchanged."));
    EXPECT_EQ(SoundService::ActiveMusicSource(), first);
}

} // namespace
} // namespace Platform
