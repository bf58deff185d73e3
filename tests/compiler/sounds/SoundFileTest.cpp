/*
 * Compiles short sound recipes and measures the clips that come out: their length, rate, peak,
 * pitch and loudness in a stretch of time. The recipe tests go through the fixture, whose Compile
 * writes the text to a file in a temporary folder and returns the sounds, while Failure turns a
 * thrown Error into its text. The last test compiles nothing: it measures the clips in the core
 * bundle, which has to be built beforehand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "compiler/sounds/SoundFile.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "support/TemporaryFolder.h"

namespace tarnwick::compiler::sounds {
namespace {

using testing::HasSubstr;

struct SoundFileTest : testing::Test {
    // GoogleTest makes a new fixture for each test, so no test sees another's files. Within a
    // test, a second Compile with the same file name overwrites the first recipe.
    TemporaryFolder folder;

    std::vector<CompiledSound> Compile(const std::string& text, const std::string& file = "test.snd") {
        std::filesystem::create_directories(folder.Path() / "sounds");
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before the compiler reads it.
        std::ofstream(folder.Path() / "sounds" / file) << text;
        Job job({folder.Path()});
        // The path is relative to the job's folder, and the expected messages name the file in
        // this form.
        return CompileSoundFile(job, "sounds/" + file);
    }

    // Text that compiles gives "no error", so a case that should have failed shows up as a
    // readable mismatch. Exceptions other than Error pass through to the test.
    std::string Failure(const std::string& text) {
        try {
            Compile(text, "bad.snd");
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    }
};

int Highest(const audio::AudioClip& clip) {
    int highest = 0;
    // Widened to int, since the magnitude of -32768 does not fit 16 bits.
    for (const std::int16_t sample : clip.Samples) highest = std::max(highest, std::abs(int{sample}));
    return highest;
}

/// Hertz, from the crossings of zero upwards.
float Pitch(const audio::AudioClip& clip) {
    // A plain wave crosses upwards once a cycle, so 440 hertz for a second counts about 440. Zero
    // belongs to the upper side: -5, 0, 5 is one crossing and not two. A first cycle that starts
    // at zero has no negative sample before it and is missed, one reason for the tolerances of the
    // tests.
    int crossings = 0;
    for (size_t i = 1; i < clip.Samples.size(); ++i) crossings += clip.Samples[i - 1] < 0 && clip.Samples[i] >= 0;
    return static_cast<float>(crossings) / clip.Seconds();
}

TEST_F(SoundFileTest, RendersItsLengthAndPeaksAtTheTargetWithoutClipping) {
    struct Case {
        std::string Text;
        size_t Samples;
        int Rate;
        float Peak;
    };
    // The sample counts are seconds times rate, as in 1.25 * 48000 = 60000. Cases that name no
    // peak or rate expect the defaults, 0.8 and 44100.
    const Case cases[] = {
        {"sound a 0.5 : sine 440", 22050, 44100, 0.8f},
        {"sound b 1.25 peak=0.5 rate=48000 {\n noise decay=0.3\n saw 110 gain=4 drive=3\n}", 60000, 48000, 0.5f},
        // Far louder layers than the format holds still end at the peak.
        {"sound c 0.3 peak=0.98 {\n square 80 gain=40\n noise gain=40\n sine 60 gain=40 at=0.1\n}", 13230, 44100,
         0.98f},
        {"sound d 2 loop : notes triangle 0.5 \"C4 E4 G4 _\" decay=0.4", 88200, 44100, 0.8f},
    };
    for (const Case& test : cases) {
        // The cases share the checks below, so a failure has to say which recipe it belongs to.
        SCOPED_TRACE(test.Text);
        const std::vector<CompiledSound> sounds = Compile(test.Text);
        ASSERT_THAT(sounds, testing::SizeIs(1));
        const audio::AudioClip& clip = sounds[0].Clip;
        EXPECT_EQ(clip.Samples.size(), test.Samples);
        EXPECT_EQ(clip.Rate, test.Rate);
        // The tolerance is one step of a 16-bit sample: for a peak of 0.8, or 26213.6 steps, both
        // 26213 and 26214 pass.
        EXPECT_NEAR(Highest(clip) / 32767.0f, test.Peak, 1.0f / 32767);
        EXPECT_GT(sounds[0].RawPeak, 0);
    }
}

TEST_F(SoundFileTest, PlaysTheNotesAndGlidesThatItIsGiven) {
    const auto sounds = Compile(
        "sound a4 1 : sine A4\n"
        "sound low 1 : notes sine 0.5 \"A2 E3\"\n"
        "sound glide 1 : sine 200>800\n"
        "define tone name hertz {\n  sound $name 1 : triangle $hertz\n}\n"
        "tone c5 C5\n");
    ASSERT_THAT(sounds, testing::SizeIs(4));
    EXPECT_NEAR(Pitch(sounds[0].Clip), 440, 3);
    // Half a second of 110 Hz and half of 164.8.
    EXPECT_NEAR(Pitch(sounds[1].Clip), (110 + 164.8f) / 2, 3);
    // An exponential glide over two octaves spends a second at a mean of 600 / ln 4.
    EXPECT_NEAR(Pitch(sounds[2].Clip), 600 / std::log(4.0f), 5);
    // The fourth sound comes from the call of "tone", with its two arguments put in for $name and
    // $hertz.
    EXPECT_EQ(sounds[3].Name, "c5");
    EXPECT_NEAR(Pitch(sounds[3].Clip), 523.3f, 3);
}

TEST_F(SoundFileTest, NoiseIsTheSameOnEveryRunAndChangesWithTheSeed) {
    const std::string recipe = "sound hiss 0.2 {\n noise decay=0.1 lowpass=3000\n crackle 300\n}\n";
    // Each call compiles with a Job of its own, and whole sample arrays are compared, so a single
    // differing sample fails.
    const auto first = Compile(recipe), second = Compile(recipe);
    // The recipe is the same but for the seed, so a difference can come from nothing else.
    const auto other = Compile("sound hiss 0.2 seed=2 {\n noise decay=0.1 lowpass=3000\n crackle 300\n}\n");
    EXPECT_EQ(first[0].Clip.Samples, second[0].Clip.Samples);
    EXPECT_NE(first[0].Clip.Samples, other[0].Clip.Samples);
}

TEST_F(SoundFileTest, ALoopCarriesItsTailsRoundToItsStart) {
    // The tone starts at 0.9 and lasts 0.5 seconds, so 0.4 seconds of it lie beyond the end. The
    // loop carries them round to its start; the plain sound drops them.
    const std::string body = " {\n sine 220 at=0.9 length=0.5 decay=0.5\n}\n";
    const auto loop = Compile("sound ring 1 loop" + body), once = Compile("sound ring 1" + body);
    const auto loudestOfStart = [](const audio::AudioClip& clip) {
        int loudest = 0;
        // 4410 samples are the first tenth of a second. In the plain sound the tone has not begun
        // by then, hence the exact 0 expected below.
        for (size_t i = 0; i < 4410; ++i) loudest = std::max(loudest, std::abs(int{clip.Samples[i]}));
        return loudest;
    };
    EXPECT_GT(loudestOfStart(loop[0].Clip), 3000);
    EXPECT_EQ(loudestOfStart(once[0].Clip), 0);
    // The end runs on into the start without a jump.
    const auto& samples = loop[0].Clip.Samples;
    EXPECT_LT(std::abs(samples.front() - samples.back()), 1500);
}

TEST_F(SoundFileTest, AMistakeNamesItsFileAndLine) {
    struct Case {
        std::string Text, Wanted;
    };
    // Lines count from 1 and blank ones count too. A silent sound is reported at the line of its
    // "sound", and an unclosed block at the line that opens it, not at the end of the file.
    const Case cases[] = {
        {"sound a 1 {\n  sine 440\n  hum 3\n}", "sounds/bad.snd:3: \"hum\" is not a command"},
        {"sound a 1 {\n  sine 30000\n}", "sounds/bad.snd:2: a tone stays below 22050 hertz"},
        {"\nsound quiet 1 {\n  sine 440 gain=0\n}", "sounds/bad.snd:2: the sound is silent"},
        {"sound a 1 : sine 440\nsound a 1 : sine 220", "sounds/bad.snd:2: there are two sounds named \"a\""},
        {"sound a 1 peak=1.5 : sine 440", "sounds/bad.snd:1: \"peak\" is above 0 and at most 0.98"},
        {"sound a 1 {\n\n  notes sine 0.1 \"C4 H4\"\n}", "sounds/bad.snd:3: \"H4\" is not a note"},
        {"sound a 1 {\n  sine 440 at=2\n}", "sounds/bad.snd:2: the layer starts after the sound ends"},
        {"sound a 1 {\n  sine 440 colour=red\n}", "sounds/bad.snd:2: \"sine\" does not take \"colour\""},
        {"sound a 1 {\n  sine 440\n", "sounds/bad.snd:1: the block is never closed"},
        {"sound a 90 : sine 440", "sounds/bad.snd:1: a sound lasts from 0.01 to 60 seconds"},
        {"sound a 1 {\n  pattern 0.1 \"X.?\" {\n    noise\n  }\n}", "sounds/bad.snd:2: '?' is not a mark of a pattern"},
    };
    for (const Case& test : cases) EXPECT_THAT(Failure(test.Text), HasSubstr(test.Wanted)) << test.Text;
}

TEST_F(SoundFileTest, PatternsPlaceTheirBlockAtEachMark) {
    // Clicks at 0, 0.2 (quiet) and 0.3 seconds.
    const auto sounds = Compile("sound beat 0.4 {\n  pattern 0.1 \"X.xX\" {\n    noise decay=0.005\n  }\n}");
    const auto& samples = sounds[0].Clip.Samples;
    const auto loudestNear = [&](float seconds) {
        int loudest = 0;
        // The window opens at the mark and covers 400 samples, about 9 milliseconds: at 0.2
        // seconds it starts with sample 8820.
        const auto from = static_cast<size_t>(seconds * 44100);
        for (size_t i = from; i < from + 400 && i < samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(int{samples[i]}));
        }
        return loudest;
    };
    // The "." plays nothing, and the click at 0 has to have died away by now.
    EXPECT_LT(loudestNear(0.1f), 200);
    EXPECT_GT(loudestNear(0.2f), 5000);
    EXPECT_GT(loudestNear(0.3f), loudestNear(0.2f));
}

/// Every sound of the game, measured. With TARNWICK_SOUND_WAVS set to a folder, each is also written there as a
/// WAV file, to be heard or plotted.
TEST(GameSounds, AreEvenInLevelAndNeverClip) {
    const auto bundle = assets::Bundle::Open(Paths::CompiledContent() / "core.bundle");
    const std::vector<std::string> names = bundle->Names(audio::AudioClip::Kind);
    // With no names the loop below would check nothing and pass.
    ASSERT_THAT(names, testing::Not(testing::IsEmpty()));
    const char* wavs = std::getenv("TARNWICK_SOUND_WAVS");
    for (const std::string& name : names) {
        const auto clip = bundle->Get<audio::AudioClip>(name);
        const Loudness level = Measure(*clip);
        fmt::print("{:24} {:6.2f} s  peak {:.3f}  rms {:.3f}\n", name, clip->Seconds(), level.Peak, level.Rms);
        EXPECT_EQ(clip->Rate, 44100) << name;
        EXPECT_LT(Highest(*clip), 32767) << name;
        EXPECT_GE(level.Peak, 0.45f) << name;
        EXPECT_LE(level.Peak, 0.98f) << name;
        // The peak alone does not tell how loud a clip is: one short spike in near silence can
        // reach 0.9. The mean level is therefore bounded too.
        EXPECT_GE(level.Rms, 0.02f) << name;
        EXPECT_LE(level.Rms, 0.3f) << name;
        // Binary mode keeps the bytes as they are; in text mode Windows would write each line feed
        // as two bytes.
        if (wavs) std::ofstream(std::filesystem::path(wavs) / (name + ".wav"), std::ios::binary) << ToWav(*clip);
    }
}

}  // namespace
}  // namespace tarnwick::compiler::sounds
