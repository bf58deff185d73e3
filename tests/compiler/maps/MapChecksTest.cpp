/*
 * Checks that the map checker finds the faults of small maps and names their lines. Each case adds
 * its lines to one fixed yard; Faults reads the result from memory, with included files taken from
 * the game's content, and runs the check for the case's battle modes. The outcome must be an empty
 * list or contain the expected text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include "compiler/Build.h"
#include "compiler/maps/MapChecks.h"
#include "engine/base/Paths.h"

namespace tarnwick::compiler::maps {
namespace {

using testing::HasSubstr;

/// A yard 40 m by 20 m, split by a wall 4 m high with a gap at its north end, on lines 1 to 5.
constexpr std::string_view kYard = R"(include textures/palette.txt
include textures/building.txt
area -20..20 -1..10 -10..10
box -30..30 -1..0 -20..20 paving
box -1..1 0..4 -10..6 brick
)";
// The yard takes up five lines, so a case's own text starts on the sixth; a line added to kYard
// has to be counted here.
constexpr int kFirstLine = 6;

/// Lines after the yard, and what the check says of them; an empty fault is none.
struct Case {
    // Becomes part of the test's name, so GoogleTest needs it to be unique and free of spaces and
    // punctuation.
    std::string Name;
    // With no modes, the cases still expect the faults of position, such as a marker in a wall.
    std::vector<BattleMode> Modes;
    std::string Lines;
    std::string Fault;
};

std::vector<std::string> Faults(const std::string& lines, const std::vector<BattleMode>& modes) {
    const Sources content{Paths::Repository() / "content", {}};
    // Only the map itself comes from memory; the palettes that the yard includes go through the
    // same function to the real content.
    const MapSource map = ReadMap("maps/test.map", [&](const std::string& path) {
        return path == "maps/test.map" ? std::string(kYard) + lines : content.Read(path);
    });
    return FindFaults(map, modes);
}

constexpr std::string_view kBothSides = R"(sides x {
    spawn -10 0 -5
    duel -12 0 0
    flag -15 0 -8
    start -5 0 3
}
)";

class MapChecksTest : public testing::TestWithParam<Case> {};

TEST_P(MapChecksTest, NamesTheFaultAndItsLine) {
    const Case& c = GetParam();
    const auto faults = Faults(c.Lines, c.Modes);
    // A map without a fault must give an empty list, while one with a fault may give others
    // besides the expected one.
    if (c.Fault.empty()) {
        EXPECT_THAT(faults, testing::IsEmpty());
    } else {
        EXPECT_THAT(faults, testing::Contains(HasSubstr(c.Fault))) << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

const std::string kAt = fmt::format("maps/test.map:{}: ", kFirstLine);
// For cases that first put up a box and have the faulty marker on the line after it.
const std::string kSecond = fmt::format("maps/test.map:{}: ", kFirstLine + 1);

// Some of the numbers: the wall ends at z = 6, so spawns at z = 8 see each other through the gap
// and those at z = -5 do not. An ammo marker at height 8.5 has its foot below the limit of 10 but
// not its head. The wall's face is at x = 1, so armor at 1.2 is too close to it. A ladder is
// judged 0.7 in front of its marker: from x = -1.5 with yaw 270 the foot is at -0.8, inside the
// wall that begins at -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapChecksTest,
    testing::Values(
        Case{"Playable",
             {BattleMode::Team, BattleMode::Deathmatch, BattleMode::CaptureFlag, BattleMode::CapturePoint,
              BattleMode::Duel},
             std::string(kBothSides) + "point 0 4 0\nclimb -1 0 -3 yaw=90 height=4\nmed 0 0 8\n",
             ""},
        Case{"NoFlags",
             {BattleMode::Team, BattleMode::CaptureFlag},
             "sides x : spawn -10 0 -5\n",
             "CaptureFlag needs one flag on each side"},
        Case{"NoPoint", {BattleMode::CapturePoint}, "sides x : spawn -10 0 -5\n", "CapturePoint needs a point"},
        Case{"NoStarts", {BattleMode::Deathmatch}, "sides x : spawn -10 0 -5\n", "Deathmatch needs start markers"},
        Case{"UnevenSides",
             {BattleMode::Team},
             "sides x : spawn -10 0 -5\nspawn -12 0 -5\n",
             "Team needs spawn markers, as many on each side"},
        Case{"NoDuelMarkers", {BattleMode::Duel}, "sides x : spawn -10 0 -5\n", "Duel needs duel markers"},
        Case{"SpawnSeesTheOtherSide",
             {BattleMode::Team},
             "sides x : spawn -10 0 8\n",
             kAt + "the spawn at -10.0 0.0 8.0 sees the other side's of maps/test.map:6"},
        Case{"DuelSeesTheOtherSide", {BattleMode::Duel}, "sides x : duel -10 0 8\n", kAt + "the duel at"},
        Case{"OutsideTheArea", {}, "med 25 0 0\n", kAt + "the med at 25.0 0.0 0.0 is outside the play area"},
        Case{"HeadOutsideTheArea",
             {},
             "ammo 5 8.5 0\nbox 4..6 7.5..8.5 -1..1 paving\n",
             kAt + "the ammo at 5.0 8.5 0.0 is outside the play area"},
        Case{
            "InAWall", {}, "box 4..8 0..3 -2..2 brick\nammo 6 0 0\n", kSecond + "the ammo at 6.0 0.0 0.0 is in a wall"},
        Case{"UnderALowCeiling",
             {},
             "box 4..8 1.2..3 -2..2 brick\nstart 6 0 0\n",
             kSecond + "the start at 6.0 0.0 0.0 is in a wall"},
        Case{"HalfInAWall", {}, "armor 1.2 0 -3\n", kAt + "the armor at 1.2 0.0 -3.0 is in a wall"},
        Case{"InTheAir", {}, "armor -5 2 -5\n", kAt + "the armor at -5.0 2.0 -5.0 does not stand on the ground"},
        Case{"OnAGhost",
             {},
             "box -6..-4 0..1 -6..-4 blocks ghost\nflag -5 1 -5\n",
             kSecond + "the flag at -5.0 1.0 -5.0 does not stand on the ground"},
        Case{"LadderWithNothingAtTheTop",
             {},
             "climb -5 0 -5 height=3\n",
             kAt + "the ladder's head at -5.0 3.0 -4.3 does not stand on the ground"},
        Case{"LadderIntoTheWall",
             {},
             "climb -1.5 0 -3 yaw=270 height=4\n",
             kAt + "the ladder's foot at -0.8 0.0 -3.0 is in a wall"},
        Case{"ElevatorToNowhere",
             {},
             "elevator -5 0 -5.25 rise=3 : box 0~2.5 -0.3..0 0~2.5 plate\n",
             kAt + "the elevator's landing at -5.0 3.0 -3.3 does not stand on the ground"},
        Case{"ElevatorDoorIntoTheWall",
             {},
             "elevator 3 0 1 yaw=90 rise=4 : box 0~2.5 -0.3..0 0~2.5 plate\n",
             kAt + "the elevator's door at 1.1 0.0 1.0 is in a wall"},
        Case{"ElevatorDoorInFrontUnderTheLanding",
             {},
             "box 4..8.7 3.7..4 -2..2 plate\nelevator 10 0 0 yaw=270 rise=4 door=front : box 0~2.5 -0.3..0 0~2.5 "
             "plate\n",
             ""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
}  // namespace tarnwick::compiler::maps
