// One attempt at a stage without a window, set up the way the game does it: the level
// scene (or the quest scene, for a step of the quest ladder), the equipped creature, presses
// and releases through the player's own input path, the fixed step and a stepped clock. The
// play tool and the autopilot both play here, so a plan found by the autopilot replays
// exactly. A quest step may take several races: each one is an attempt of its own, on the
// map the game draws for it once the one before has ended.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/QuestProgress.h"
#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
class Engine;
class InputSystem;
class PhysicsSystem;
}  // namespace engine

class ScratchFolder;

// What an attempt plays: a stage of the stage table (the weekly ones from 200 on), a step of
// the quest ladder, or an online race's course of a bet grade, drawn from the attempt's seed
// as a race's host draws it.
struct PlayTarget {
    bool bQuest = false;
    int nNumber = 0;
    bool bMulti = false;

    static PlayTarget Level(int nLevel) { return {false, nLevel}; }
    static PlayTarget Quest(int nStep) { return {true, nStep}; }
    static PlayTarget Multi(int nBetGrade) { return {false, nBetGrade, true}; }
};

struct LevelOutcome {
    bool bStage = false;  // the stage table has the stage, or the ladder the step
    bool bReady = false;  // the attempt got ready to play
    int nTimeMax = 0;     // seconds the stage allows; a quest race's map, even one untimed
    float fFinishX = 0.0f;
    bool bEnded = false;  // the run is over, one way or another
    bool bFinished = false;
    bool bDead = false;     // killed
    bool bTimeOut = false;  // the clock ran out
    float fTime = 0.0f;     // race clock, seconds (an untimed quest race: the seconds it ran)
    int nStars = 0;
    float fTopSpeed = 0.0f;
    int nGold = 0;    // gold gained
    int nFrames = 0;  // frames played from the attempt's first frame
    engine::Vector2 vTekko;
    engine::Vector2 vSpeed;
    QuestProgress quest;  // a quest race's
};

class HeadlessLevel {
  public:
    // The game's fixed step: frames of an attempt are counted at this rate.
    static constexpr int FRAMES_PER_SECOND = 50;

    // Builds the game and gets the attempt ready: as a new player who has just opened the
    // stage, or who has just come to the quest step. An online course is built by the same
    // stage assembly the race screen uses, in the level scene, without opponents.
    HeadlessLevel(PlayTarget target, std::uint32_t nSeed, const std::string& resourceRoot);
    HeadlessLevel(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot)
        : HeadlessLevel(PlayTarget::Level(nLevel), nSeed, resourceRoot) {}
    ~HeadlessLevel();
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

    // The stage and the attempt as they stand before any input.
    const LevelOutcome& Ready() const { return m_ready; }
    // The engine and the scripted input the attempt plays through, for a bot that steers the
    // creature live instead of giving its events to a play.
    engine::Engine& Engine() { return *m_engine; }
    engine::ScriptedInput& Script() { return *m_script; }
    // The last frame of the attempt an input may come at: the stage's time limit from the
    // attempt's first frame, and a second for the run to end. Plays leave out later events;
    // they could never change a run that starts at once, and a plan that far out would keep
    // the attempt waiting for hours.
    int FrameLimit() const;

    // Plays the events (frames counted from the attempt's first frame) until the run has
    // ended, or until nStopFrame when given. The attempt is used up.
    LevelOutcome Play(std::vector<engine::ScriptedInputEvent> events,
                      std::optional<int> nStopFrame = {});
    // Plays the events until nFrame frames have been played (or the run has ended) and pauses
    // there: more events and plays can follow, as if they had been given from the start.
    LevelOutcome Advance(std::vector<engine::ScriptedInputEvent> events, int nFrame);
    // The same on a copy of the attempt in a child process; this one stays ready, so many
    // plays can start from it without building the game again.
    LevelOutcome PlayCopy(std::vector<engine::ScriptedInputEvent> events,
                          std::optional<int> nStopFrame = {});
    // After a quest race played to its end that did not complete the quest: presses the
    // button the player would (next after a goal, retry after a loss) and gets the next race
    // ready, its frames counted from its own first frame. False when there is none: the race
    // is still on, the quest is complete, or the retry cannot be paid.
    bool NextRace();

  private:
    // Draws the online race's course of the bet grade and makes it the current stage.
    void BuildMultiCourse(int nBetGrade);
    // Runs frames until a race waits for its first press, and makes it the attempt: race
    // nRace of a quest step after nStreak goals in a row.
    void GetReady(int nRace, int nStreak);
    // One frame, and what the attempt notes of it.
    void Step();
    void Feed(std::vector<engine::ScriptedInputEvent> events);
    int FramesPlayed() const;
    bool Over() const;
    LevelOutcome Outcome() const;

    std::unique_ptr<ScratchFolder> m_data;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::InputSystem> m_input;
    engine::ScriptedInput* m_script = nullptr;
    std::unique_ptr<engine::PhysicsSystem> m_physics;
    std::uint32_t m_nSeed;
    bool m_bQuest;
    LevelOutcome m_ready;
    int m_nGoldBefore = 0;
    int m_nBaseFrame = 0;
    int m_nLastEvent = 0;  // frame of the latest event fed
    // Frames of the race's first flight and of its end, -1 until they come.
    int m_nRaceStart = -1;
    int m_nRaceEnd = -1;
    bool m_bUsed = false;
};
