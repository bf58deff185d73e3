/*
 * Checks what the game keeps on disk: the save and settings records, the device identifier and the
 * configuration file. Most tests write through SaveDataManager or straight into the profile's
 * folder, load again and compare, so they cover missing, damaged and blocked files as well as a
 * plain round trip. The fixture points LaunchOptions at a temporary folder before it asks for the
 * Profile, and that order matters to everything that derives a path from the two.
 */
#include "engine/base/Paths.h"
#include "engine/base/ScopeGuard.h"
#include "game/core/Config.h"
#include "game/core/LaunchOptions.h"
#include "game/core/Profile.h"
#include "game/core/SaveData.h"
#include "game/core/SaveDataManager.h"
#include "support/TemporaryFolder.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Has no behaviour of its own; it is there because a routine is started on a component.
class Reader : public Component {};

class SaveDataTest : public testing::Test {
protected:
    SaveDataTest() {
        World.Get<LaunchOptions>().DataFolder = Data.Path();
        World.Get<Profile>();
    }

    fs::path Folder() const { return Data.Path() / "profiles/default/com.mygame"; }
    // The folder must exist, or directory_iterator throws. Its order is unspecified, so the names
    // are sorted for ElementsAre.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    TemporaryFolder Data;
    TestWorld World;
};

TEST_F(SaveDataTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(SaveDataManager::Load<SaveData>("save").Uid, "");
    const Settings settings = SaveDataManager::Load<Settings>("settings");
    EXPECT_TRUE(settings.MusicEnabled);
    EXPECT_EQ(settings.Volume, 1);
    // Loading alone creates nothing on disk; the folder appears only with a save.
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(SaveDataTest, BothRecordsComeBackWholeAndNoTemporaryFileStays) {
    SaveData save;
    save.Uid = "P7K2Q";
    save.NotFirstRun = true;
    SaveDataManager::Save(save, "save");

    Settings settings;
    settings.Volume = 0.25f;
    settings.Lang = Langs::DE;
    settings.ControlsPositions["fire"] = Vector3(1, 2, 3);
    settings.ControlsPositions["jump"] = Vector3(4, 5, 6);
    SaveDataManager::Save(settings, "settings");
    // Fewer entries than the file holds: it is replaced whole.
    settings.ControlsPositions.erase("jump");
    SaveDataManager::Save(settings, "settings");

    // The exact list also shows that neither a temporary file nor a set-aside copy was left by the
    // three saves.
    EXPECT_THAT(FileNames(), ElementsAre("save", "settings"));
    const SaveData savedBack = SaveDataManager::Load<SaveData>("save");
    EXPECT_EQ(savedBack.Uid, "P7K2Q");
    EXPECT_TRUE(savedBack.NotFirstRun);
    const Settings settingsBack = SaveDataManager::Load<Settings>("settings");
    EXPECT_EQ(settingsBack.Volume, 0.25f);
    EXPECT_EQ(settingsBack.Lang, Langs::DE);
    // One entry, not two: the "jump" of the first save is gone, so a save does not merge with the
    // file before it.
    ASSERT_EQ(settingsBack.ControlsPositions.size(), 1u);
    EXPECT_EQ(settingsBack.ControlsPositions.at("fire").z, 3);
}

TEST_F(SaveDataTest, AnUnreadableFileGivesTheDefaultsAndIsKeptAsideBeforeTheNextSave) {
    // Cut short, of another record, and not JSON at all.
    for (const std::string& damaged : {std::string("{\"SaveData\": {\"Uid\": \"P7"), std::string("{\"Settings\": {}}"),
                                       std::string("\x01\x02 garbage")}) {
        SCOPED_TRACE(damaged);
        // On the first pass no save has made the folder yet. On later passes the damaged bytes
        // replace the good file that the pass before saved.
        fs::create_directories(Folder());
        WriteFileAtomically(Folder() / "save", damaged);
        EXPECT_EQ(SaveDataManager::Load<SaveData>("save").Uid, "");
        // Loading itself sets the damaged bytes aside, before any save. Each pass finds its own
        // bytes here, so a newer damaged file replaces an older copy.
        EXPECT_EQ(ReadFile(Folder() / "save.unreadable"), damaged);

        SaveData fresh;
        fresh.Uid = "NEW";
        SaveDataManager::Save(fresh, "save");
        EXPECT_EQ(SaveDataManager::Load<SaveData>("save").Uid, "NEW");
        // A good save and load leave the copy alone, so the player's old data can still be looked
        // at.
        EXPECT_EQ(ReadFile(Folder() / "save.unreadable"), damaged);
    }
    EXPECT_THAT(World.TakeErrors(), IsEmpty());
}

TEST(SettingsBoundsTest, NumbersThatNoSliderGivesComeToTheNearestOneAndAnInfiniteOneToItsDefault) {
    Settings settings;
    settings.Volume = 50;
    settings.Sensitivity = -1;
    settings.ControlsScale = std::numeric_limits<float>::infinity();
    settings.ControlsAlpha = 0;
    // 50 comes down to 1 and -1 up to the least sensitivity, but infinity has no nearest slider
    // value and goes back to the default scale of 1.
    settings.KeepWithinBounds();
    EXPECT_EQ((std::array{settings.Volume, settings.Sensitivity, settings.ControlsScale, settings.ControlsAlpha}),
              (std::array{1.0f, Settings::kLeastSensitivity, 1.0f, Settings::kLeastControlsAlpha}));

    // What the sliders give stays as it is.
    Settings kept;
    kept.Volume = 0.3f;
    // The upper limit itself is within bounds and must come through unchanged.
    kept.Sensitivity = Settings::kMostSensitivity;
    kept.ControlsScale = 0.7f;
    kept.ControlsAlpha = 0.6f;
    Settings bounded = kept;
    bounded.KeepWithinBounds();
    EXPECT_EQ((std::array{bounded.Volume, bounded.Sensitivity, bounded.ControlsScale, bounded.ControlsAlpha}),
              (std::array{kept.Volume, kept.Sensitivity, kept.ControlsScale, kept.ControlsAlpha}));
}

TEST_F(SaveDataTest, AFailedSaveLeavesTheOldFile) {
    SaveData save;
    save.Uid = "OLD";
    SaveDataManager::Save(save, "save");
    // A folder where the temporary file would go makes the write fail before it touches the file.
    const fs::path blocker = fmt::format("{}.{}.tmp", (Folder() / "save").string(), getpid());
    // The inner folder keeps the blocker from being empty, so a plain remove could not clear it
    // out of the way.
    fs::create_directories(blocker / "inside");
    save.Uid = "NEW";
    // Save reports the failure without throwing; an exception here would fail the test.
    SaveDataManager::Save(save, "save");
    EXPECT_EQ(SaveDataManager::Load<SaveData>("save").Uid, "OLD");
}

// Does not use the fixture, whose constructor asks for the Profile at once; here the device file
// has to be in place first.
TEST(ProfileTest, ADamagedDeviceFileStillGivesAnIdThatTravelsInJsonAndStaysTheSame) {
    TemporaryFolder data;
    const fs::path device = data.Path() / "profiles/default/device";
    fs::create_directories(device.parent_path());
    // Neither leading byte is valid UTF-8. The literal is split because a hex escape takes in
    // every hex digit that follows, and "7a1c" would become part of it.
    WriteFileAtomically(device,
                        "\xff\xfe"
                        "7a1c\n");
    TestWorld world;
    world.Get<LaunchOptions>().DataFolder = data.Path();
    const std::string id = world.Get<Profile>().DeviceUniqueIdentifier();
    // Each invalid byte becomes one replacement character, and the line break at the end is
    // dropped.
    EXPECT_EQ(id, "\uFFFD\uFFFD7a1c");
    // The JSON library's dump throws on invalid UTF-8 by default, so an identifier passed on raw
    // would fail here.
    EXPECT_NO_THROW(static_cast<void>(nlohmann::json{{"u", id}}.dump()));
    // The file is not rewritten; the identifier stays the same because the same bytes are always
    // read in the same way.
    EXPECT_EQ(ReadFile(device),
              "\xff\xfe"
              "7a1c\n");
}

TEST_F(SaveDataTest, TheConfigurationReadsItsTypesAndALineKeepsEveryEqualsSignAfterTheFirst) {
    EXPECT_FALSE(Config::IsDebug());
    EXPECT_EQ(Config::RealtimeAppId(), "7c3e90f1-2b6d-4e8a-b1f4-0d6a2c95e7b3");
    // Only a proper truth value is read as one: "1" is an error rather than true or a silent
    // false.
    Config::Set("debug", "1");
    EXPECT_THROW(Config::IsDebug(), Error);
    Config::Set("debug", "True");
    EXPECT_TRUE(Config::IsDebug());

    // The content folder is not the test's own, so the process ID keeps test processes that run
    // side by side from sharing a file.
    const fs::path file = Paths::CompiledContent() / fmt::format("config-{}.txt", ::getpid());
    // The first line is a comment, the second has spaces around its sign and a Windows line end
    // that must not reach the number, the third splits at the first equals sign only, and the last
    // has no sign and so sets no key.
    WriteFileAtomically(file, "# round_length=1\r\nround_length = 120\r\nsecret= YWJj==\nnothing\n");
    // Removes the file even when the ASSERT below leaves the test early.
    const ScopeGuard removed([&file] { fs::remove(file); });
    const RoutineHandle load = World.Root().CreateChild("loader").AddComponent<Reader>().StartRoutine(
        Config::Load("/" + file.filename().string()));
    World.RunFrames();
    ASSERT_TRUE(load.IsDone());
    EXPECT_FALSE(load.HasFailed());
    EXPECT_EQ(Config::RoundLength(), 120);
    EXPECT_EQ(Config::Get<std::string>("secret"), "YWJj==");
    EXPECT_EQ(Config::Get<std::string>("nothing", "absent"), "absent");
}

}  // namespace
}  // namespace tarnwick
