// A copy of an attempt paused at some frame, in a process of its own that waits for orders:
// plays that go on from there, each in a copy of it. With one of these for each plan the
// search extends, a trial plays only its own rope shot, not the whole run before it.
//
// Every save point is a child of the process holding the ready attempt, made by playing its
// events from the start: a deeper tree of copies would make every copy dearer to make. It
// ends when this side lets go of it or exits.
#pragma once

#include <sys/types.h>

#include <memory>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "engine/input/ScriptedInput.h"

class SavePoint {
  public:
    // A save point where the events lead the ready attempt by nFrame (HeadlessLevel::Advance);
    // nullptr when the attempt is not ready or no process could be made.
    static std::unique_ptr<SavePoint> Fork(HeadlessLevel& level,
                                           const std::vector<engine::ScriptedInputEvent>& events,
                                           int nFrame);
    ~SavePoint();
    SavePoint(const SavePoint&) = delete;
    SavePoint& operator=(const SavePoint&) = delete;

    // Plays the events from here as HeadlessLevel::Play does (frames counted from the
    // attempt's first frame). A copy that fails to report gives an ended run.
    LevelOutcome Try(const std::vector<engine::ScriptedInputEvent>& events, int nStopFrame);

  private:
    SavePoint(int fd, pid_t pid, const LevelOutcome& here);

    int m_fd;
    pid_t m_pid;
    LevelOutcome m_here;
};
