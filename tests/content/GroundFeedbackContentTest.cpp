// The ground feedback on the real car and course: a launched run on level 1's snow rolls with the
// snow loop, throws snow spray and leaves tracks in the mask, and the next attempt starts clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "BootedGame.h"
#include "game/player/GroundDustBehavior.h"
#include "game/player/SurfaceAudioController.h"
#include "game/world/TerrainTrackBehavior.h"
#include "game/world/TerrainTrackLookBehavior.h"
#include "platform/assets/ContentFile.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/services/SoundService.h"
#include "support/TempDir.h"

namespace {

using namespace Kestova;
using KestovaTest::BootedGame;
using KestovaTest::DragAndRelease;

// Drives a launched run on snow in the booted game, watches the dust, the rolling sound and the
// track mask together, then checks that spray and sound die down at rest and that a restart clears
// the mask. The three components sit on the player's own object, and tracks are measured by
// counting mask texels above zero. A second test spoils one value at a time in a copy of the
// content and compares the loader's error word for word. The first test depends on its order: aim,
// launch, feedback seen, run finished, restart.
int MarkedTexels(const TerrainTrackBehavior& tracks)
{
    const auto pixels = tracks.Mask()->Pixels();
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t t) { return t > 0; }));
}

TEST(GroundFeedback, ARunOnSnowRollsSpraysAndLeavesTracksThatTheNextAttemptWipes)
{
    BootedGame game;
    GameController& controller = game.Game();
    PlayerController& player = game.Player();
    auto* dust = player.gameObject().GetComponent<GroundDustBehavior>();
    auto* audio = player.gameObject().GetComponent<SurfaceAudioController>();
    auto* tracks = player.gameObject().GetComponent<TerrainTrackBehavior>();
    ASSERT_TRUE(dust && audio && tracks);
    ASSERT_NE(dust->Dust(), nullptr);
    ASSERT_NE(tracks->Mask(), nullptr);
    // The global shader property must hold the very texture whose texels are counted below, or the
    // count would say nothing about what shaders are given.
    EXPECT_EQ(Platform::ShaderGlobals::GetTexture(TerrainTrackBehavior::TrackMaskProperty), tracks->Mask());
    ASSERT_NE(Platform::FindObjectOfType<TerrainTrackLookBehavior>(), nullptr); // the level scene's

    controller.BeginAimPhase();
    DragAndRelease(game, 0.75f);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    // Spray and loop need not show in the same frame, so each flag stays set once its sign has
    // been seen.
    bool sprayed = false, rolled = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (const SurfaceDust& entry : dust->surfaces)
                if (entry.surfaceType == SurfaceType::Snow && entry.debris && entry.debris->particleCount() > 0)
                    sprayed = true;
            // The volume floor keeps a loop that is already picked but still almost silent from
            // counting.
            rolled = rolled || (audio->ActiveLoop().Clip() == "roll_snow" && audio->Volume() > 0.3f);
            return sprayed && rolled && MarkedTexels(*tracks) > 200;
        },
        20.0))
        << "sprayed " << sprayed << ", rolled " << rolled << ", marked texels " << MarkedTexels(*tracks);
    // Marks lie under the car's track, not everywhere.
    EXPECT_LT(MarkedTexels(*tracks), 1024 * 1024 / 10);

    bool finished = false;
    player.OnRunFinished.Add([&finished] { finished = true; });
    ASSERT_TRUE(game.RunUntil([&] { return finished; }, 180.0));
    // Half a second of frames gives the loops time to fade before silence is checked.
    game.RunFor(0.5);
    EXPECT_EQ(dust->Dust()->emissionRate, 0.0f);
    EXPECT_TRUE(Platform::SoundService::Instance()->PlayingLoops().empty()); // faded out at rest

    controller.RestartRun();
    game.RunFor(0.1);
    EXPECT_EQ(player.State(), CharacterState::Idle);
    EXPECT_EQ(MarkedTexels(*tracks), 0);
}

// The feedback's sections of the surfaces file are checked like the rest of the content.
TEST(GroundFeedback, ASpoiltFeedbackSectionStopsTheStartNamingItsField)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each replacement leaves valid JSON, so the error has to come from the field's own check. In
    // the second row, turning Ice into Snow leaves two Snow entries, and the repeated one is
    // reported.
    const Case cases[] = {
        {"\"dustPrefab\": \"Ground Dust\"", "\"dustPrefab\": \"Smoke\"", "content/data/Surfaces.json: groundDust.dustPrefab: no prefab named \"Smoke\""},
        {"\"surfaceType\": \"Ice\", \"color\"", "\"surfaceType\": \"Snow\", \"color\"",
         "content/data/Surfaces.json: groundDust.surfaces[4].surfaceType: a second entry for Snow would never be used"},
        {"\"resolution\": 1024", "\"resolution\": 0", "content/data/Surfaces.json: terrainTracks.resolution: expected a whole number from 1 to 8192"},
        {"\"maxPitch\": 1.2", "\"maxPitch\": 0", "content/data/Surfaces.json: surfaceAudio.maxPitch: expected a number from 0.0625 to 16"},
    };
    for (const Case& c : cases) {
        Platform::Testing::TempDir dir;
        // Load reads the whole content directory, so all of it is copied and only one value
        // differs from the authored files, which stay untouched.
        std::filesystem::copy(GameContent::DefaultDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
        std::string text = dir.Read("data/Surfaces.json");
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << "Surfaces.json no longer holds " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        dir.Write("data/Surfaces.json", text);
        // Stays empty if Load accepts the file, so a missing error fails the comparison too.
        std::string thrown;
        try {
            GameContent::Load(dir.Path());
        } catch (const Platform::ContentError& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.message);
    }
}

} // namespace
