/*
 * Plays scripts of timed presses and releases in a headless game and checks what the static Input
 * queries report. A test builds a ScriptedPlayer on the game, fills its script and then runs
 * frames, which are counted from 1. The edge cases boil eight frames down to a string of letters
 * and compare it with the expected trace. The other tests cover the pointer and keys, components
 * reading input in Update, frame numbers at the int limit, and queries made with no input system.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"
#include "support/ScriptedPlayer.h"

using engine::Input;
using engine::InputButton;
using engine::KeyCode;
using engine::ScriptedInputEvent;

namespace {

// One letter per frame: D pressed this frame, H held, U released this frame, - nothing;
// ? for any other mix, which no frame should show.
char Fire1Letter() {
    const bool held = Input::GetButton("Fire1");
    const bool down = Input::GetButtonDown("Fire1");
    const bool up = Input::GetButtonUp("Fire1");
    if (down && held && !up) return 'D';
    if (up && !held && !down) return 'U';
    if (held && !down && !up) return 'H';
    if (!held && !down && !up) return '-';
    return '?';
}

// Leaves the button and bDown at their defaults, which the traces read as a press of "Fire1"; only
// Up has to change bDown.
ScriptedInputEvent Down(int frame) {
    ScriptedInputEvent event;
    event.frame = frame;
    return event;
}
ScriptedInputEvent Up(int frame) {
    ScriptedInputEvent event;
    event.frame = frame;
    event.bDown = false;
    return event;
}

struct EdgeCase {
    const char* name;
    std::vector<ScriptedInputEvent> events;  // frames counted from 1
    const char* trace;                       // frames 1 to 8
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase; otherwise failures show the raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(ScriptedEdges, EachChangeLastsExactlyOneFrame) {
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player(game);
    for (const ScriptedInputEvent& event : GetParam().events) player.Script().Add(event);
    std::string trace;
    player.RunFrames(8, [&](int) { trace += Fire1Letter(); });
    EXPECT_EQ(trace, GetParam().trace);
}

// A frame shows one edge at most, so a second change waits for the next frame. Down(3) with Up(3)
// gives D in 3 and U in 4; Up(4) with Down(4) gives U in 4 and D in 5. A press while held, or a
// release while up, leaves no letter of its own. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedEdges,
    testing::Values(EdgeCase{"PressHoldRelease", {Down(2), Up(5)}, "-DHHU---"},
                    EdgeCase{"PressAndReleaseInOneFrame", {Down(3), Up(3)}, "--DU----"},
                    // A release and a new press in one frame: neither is lost.
                    EdgeCase{
                        "ReleaseAndPressInOneFrame", {Down(2), Up(4), Down(4), Up(6)}, "-DHUDU--"},
                    EdgeCase{"SecondPressWhileHeld", {Down(2), Down(3), Up(4)}, "-DHU----"},
                    EdgeCase{"ReleaseWithoutPress", {Up(2)}, "--------"},
                    // Added for frames already past, as a bot that is late would: played at once.
                    EdgeCase{"LateEventsPlayAtOnce", {Down(0), Up(0)}, "DU------"}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(ScriptedInput, MovesThePointerAndPressesKeys) {
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player(game);
    player.TapIn(1, 2, engine::Vector2{100.0f, 200.0f});
    // The same frame as the tap's press, frame 2, so both must show at once.
    player.Script().Press(player.NextFrame() + 1, {}, InputButton::KeyEscape);

    player.RunFrames(1);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{0.0f, 0.0f}));
    player.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{100.0f, 200.0f}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    player.RunFrames(1);
    // No release of Escape was scripted, so it stays held while its down edge is gone.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // The tap went down in frame 2 for two frames, so its release is due in frame 4, one past the
    // last run.
    EXPECT_EQ(player.Script().Remaining(), 1u);  // the release, still to come
}

TEST(ScriptedInput, ComponentsSeeThePressInTheirUpdate) {
    struct Shooter : engine::Component {
        std::vector<int> shots, drops;
        void Update() override {
            // The script has to be applied before components update; otherwise the first shot
            // would be recorded a frame late, as 4.
            if (Input::GetButtonDown("Fire1")) shots.push_back(engine::Time::FrameCount());
            if (Input::GetButtonUp("Fire1")) drops.push_back(engine::Time::FrameCount());
        }
    };
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player(game);
    auto* shooter = engine::NewObject("Shooter").AddComponent<Shooter>();
    player.Script().Tap(3, 4);
    player.Script().Tap(9, 1);
    player.RunFrames(12);
    EXPECT_EQ(shooter->shots, (std::vector<int>{3, 9}));
    // Each release comes at start plus length: 3 + 4 = 7 and 9 + 1 = 10.
    EXPECT_EQ(shooter->drops, (std::vector<int>{7, 10}));
}

TEST(ScriptedInput, AReleaseBeyondTheLastFrameNeverComesRound) {
    constexpr int kLast = std::numeric_limits<int>::max();
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player(game);
    // The release would fall at kLast + 4, which an int cannot hold. A sum wrapped to a negative
    // frame would count as long past and be played at once, leaving fewer than two events after
    // the run.
    player.Script().Tap(kLast - 1, 5);
    player.RunFrames(2);
    EXPECT_EQ(player.Script().Remaining(), 2u);
    // Sums stop at the ends of int: kLast - 1 + 5 gives kLast, and -kLast - 5 gives -kLast - 1,
    // the lowest int.
    for (const auto& [frame, frames, after] :
         {std::tuple{5, 3, 8}, {kLast - 1, 5, kLast}, {-kLast, -5, -kLast - 1}}) {
        EXPECT_EQ(engine::FrameAfter(frame, frames), after) << frame << " + " << frames;
    }
}

TEST(Input, ReadsReleasedWithoutAnInputSystemOrForAnUnknownButton) {
    engine::LogCapture log;
    testing_support::HeadlessGame game;
    game.RunFrames(2);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{0.0f, 0.0f}));

    testing_support::ScriptedPlayer player(game);
    player.TapIn(0, 2);
    player.RunFrames(1);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButton("FireUnknown"));
    EXPECT_FALSE(Input::GetButtonDown("FireUnknown"));
    // Two queries used the unknown name, yet there is one error. The capture has been open since
    // the start, so the queries without an input system logged none either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // said once
    EXPECT_TRUE(log.Contains("FireUnknown"));
}

}  // namespace
