/*
 * Drives the static AudioManager calls over a real mixer whose output is a loopback, so a test can
 * ask both which clips are playing and how loud the rendered samples are. The fixture's SetUp
 * swaps the output before any frame runs. A test then calls Start, which stores the settings,
 * marks the saves as loaded and runs two frames; until then the manager has no instance and a Play
 * does nothing. SoundEnabled can still be changed on the root object afterwards and counts from
 * the next Play.
 */
#include "engine/audio/Mixer.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// The service as the game sets it up, over a root object that holds only data, and a sound library that mixes
/// into memory.
struct AudioManagerTest : testing::Test {
    TestWorld world{OpenTestContent()};
    audio::Mixer& mixer = world.Get<audio::Mixer>();
    audio::Loopback* speakers = nullptr;
    GameController& root = GameController::Instance();
    Node& service = world.Instantiate(world.Content()->Get<Template>("sound_effects"));
    audio::AudioSource& own = service.Require<audio::AudioSource>();
    GameAudioClips& clips = service.Require<GameAudioClips>();

    void SetUp() override {
        auto output = audio::Loopback::Open();
        // Taken before the move, since the mixer owns the output from then on; the pointer is good
        // only as long as the mixer keeps it.
        speakers = output.get();
        mixer.SetOutput(std::move(output));
    }

    void Start(float storedVolume = 1, bool soundEnabled = true) {
        root.Settings.Volume = storedVolume;
        root.Settings.SoundEnabled = soundEnabled;
        // Set after the two settings above, because the manager takes over the stored volume as it
        // starts.
        root.SavesLoaded = true;
        world.RunFrames(2);
        ASSERT_EQ(AudioManager::Instance, &service.Require<AudioManager>());
    }

    /// The loudest sample of the next tenth of a second.
    float Loudness() {
        // The peak of both channels by absolute value, so silence gives exactly 0. Rendering moves
        // the output on, so two calls in a row measure different samples.
        float loudest = 0;
        for (const Vector2& frame : speakers->Render(audio::Loopback::Rate / 10)) {
            loudest = std::max({loudest, std::abs(frame.x), std::abs(frame.y)});
        }
        return loudest;
    }
};

TEST_F(AudioManagerTest, StartsOnceTheSavesAreReadWithTheStoredVolume) {
    world.RunFrames(5);
    EXPECT_FALSE(AudioManager::Instance);
    AudioManager::Play(&GameAudioClips::UIClick);
    EXPECT_THAT(mixer.Playing(), testing::IsEmpty());

    Start(0.3f);
    EXPECT_FLOAT_EQ(AudioManager::Volume(), 0.3f);
    EXPECT_FLOAT_EQ(own.Volume, 0.3f);
    AudioManager::Play(&GameAudioClips::UIClick);
    EXPECT_THAT(mixer.Playing(&own), testing::ElementsAre(clips.UIClick));
}

TEST_F(AudioManagerTest, WhileEffectsAreOffNothingPlaysAndThePickersStayPut) {
    // Two different clips, so the pick after the pause can be told from the first.
    clips.FootStepsClips = {clips.UIClick, clips.UIList};
    Start(1, false);
    int picks = 0;
    // Counting the calls shows whether Play asked for a clip at all, not just whether one was
    // heard.
    const AudioManager::Selector step = [&picks](GameAudioClips& table) {
        ++picks;
        return table.RandomFootSteps();
    };
    AudioManager::Play(step);
    EXPECT_EQ(picks, 0);

    root.Settings.SoundEnabled = true;
    AudioManager::Play(step);
    const audio::ClipRef first = mixer.Playing(&own).back();
    root.Settings.SoundEnabled = false;
    // Had these three picked, the table's last clip would have moved on: the count would end at 5
    // instead of 2, and the next audible step could repeat the first.
    for (int i = 0; i < 3; ++i) AudioManager::Play(step);
    root.Settings.SoundEnabled = true;
    AudioManager::Play(step);
    EXPECT_EQ(picks, 2);
    EXPECT_NE(mixer.Playing(&own).back(), first);
}

TEST_F(AudioManagerTest, AGivenSourceTakesTheEffectsVolumeAndTheOwnOneFollowsTheSlider) {
    Start(0.8f);
    audio::AudioSource& grenade = world.CreateNode("grenade").AddComponent<audio::AudioSource>();
    // Starting from 0 shows that Play itself writes the effects volume to the source it is given.
    grenade.Volume = 0;
    AudioManager::Play(&GameAudioClips::GrenadeExplode, grenade);
    EXPECT_FLOAT_EQ(grenade.Volume, 0.8f);
    EXPECT_THAT(mixer.Playing(&grenade), testing::ElementsAre(clips.GrenadeExplode));
    EXPECT_THAT(mixer.Playing(&own), testing::IsEmpty());

    AudioManager::SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(own.Volume, 0.5f);
    AudioManager::Play(&GameAudioClips::Explosion, grenade);
    EXPECT_FLOAT_EQ(grenade.Volume, 0.5f);

    // A selector that finds nothing leaves the source alone.
    grenade.Volume = 0.1f;
    AudioManager::Play([](GameAudioClips&) { return audio::ClipRef{}; }, grenade);
    EXPECT_FLOAT_EQ(grenade.Volume, 0.1f);
}

TEST_F(AudioManagerTest, LoopsRunUntilStoppedAndTheSwitchMutesOnlyThem) {
    Start(0.6f);
    AudioManager::PlayStart(&GameAudioClips::BonusAppear);
    AudioManager::PlayStart(&GameAudioClips::BonusAppear);
    world.RunFor(1);
    // Starting it again replaced the first loop.
    EXPECT_THAT(mixer.Playing(), testing::Contains(clips.BonusAppear).Times(1));
    // The loop sits on a child of the service that is named after its clip. The name leads to its
    // source here and shows further down that it is gone.
    const Handle<Node> loop = service.Find("audio bonus_appear");
    ASSERT_TRUE(loop);
    audio::AudioSource& looping = loop->Require<audio::AudioSource>();
    EXPECT_TRUE(looping.Loop);
    EXPECT_FLOAT_EQ(looping.Volume, 0.6f);

    // A single sound on the manager's own source, started before the switch, tells muting the
    // loops from silencing everything.
    AudioManager::Play(&GameAudioClips::LevelUp);

    AudioManager::SetSfxEnabled(false);
    EXPECT_TRUE(looping.Mute);
    EXPECT_THAT(mixer.Playing(&own), testing::ElementsAre(clips.LevelUp));
    AudioManager::SetSfxEnabled(true);
    AudioManager::SetSfxVolume(0.2f);
    EXPECT_FALSE(looping.Mute);
    EXPECT_FLOAT_EQ(looping.Volume, 0.2f);

    AudioManager::PlayStop(&GameAudioClips::BonusAppear);
    world.RunFrames(2);
    EXPECT_FALSE(service.Find("audio bonus_appear"));
    EXPECT_THAT(mixer.Playing(), testing::Not(testing::Contains(clips.BonusAppear)));
}

TEST_F(AudioManagerTest, TheMixIsAsLoudAsTheVolumeSays) {
    Start(1);
    AudioManager::Play(&GameAudioClips::UIList);
    world.RunFrames();
    const float full = Loudness();
    EXPECT_GT(full, 0.1f);
    // The wait and the extra render run out the first clip, so its tail does not add to the next
    // reading.
    world.RunFor(0.5);
    Loudness();

    AudioManager::SetSfxVolume(0.25f);
    AudioManager::Play(&GameAudioClips::UIList);
    world.RunFrames();
    // A ratio does not depend on how loud the clip itself is. A quarter of the volume may give
    // 0.22 to 0.28 of the full peak.
    EXPECT_NEAR(Loudness() / full, 0.25f, 0.03f);
    world.RunFor(0.5);
    Loudness();

    root.Settings.SoundEnabled = false;
    AudioManager::Play(&GameAudioClips::UIList);
    world.RunFrames();
    EXPECT_EQ(Loudness(), 0);
}

}  // namespace
}  // namespace tarnwick
