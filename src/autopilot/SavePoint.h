// A copy of an attempt paused at some frame, in a process of its own that waits for orders:
// plays that go on from there (each in a copy of it) and further save points that branch off
// it. With a few of these a trial plays only its own rope shot, not the whole run before it.
//
// The processes form a tree: a branch is a child of the save point it came from. A save
// point ends when this side lets go of it (or dies), so none outlives the search; while any
// is alive this process adopts the orphans (a save point dropped after its branches), which
// it then reaps itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "engine/input/ScriptedInput.h"

class SavePoint {
  public:
    // A save point where the level stands now, before any input; nullptr when the attempt
    // is not ready or no process could be made.
    static std::unique_ptr<SavePoint> Fork(HeadlessLevel& level);
    ~SavePoint();
    SavePoint(const SavePoint&) = delete;
    SavePoint& operator=(const SavePoint&) = delete;

    // The attempt where it is paused.
    const LevelOutcome& Here() const { return m_here; }
    // Plays the events from here as HeadlessLevel::Play does (frames counted from the
    // attempt's first frame). A copy that fails to report gives an ended run.
    LevelOutcome Try(const std::vector<engine::ScriptedInputEvent>& events, int nStopFrame);
    // A save point where these events lead by nFrame; nullptr when it could not be made.
    std::unique_ptr<SavePoint> Branch(const std::vector<engine::ScriptedInputEvent>& events,
                                      int nFrame);

  private:
    SavePoint(int fd, pid_t pid, const LevelOutcome& here);

    int m_fd;
    pid_t m_pid;
    LevelOutcome m_here;
};
