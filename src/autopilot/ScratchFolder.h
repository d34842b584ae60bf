// A data folder of a run's own, removed with it: the run plays as a new player and leaves
// the player's own progress alone. It goes as well when a signal stops the run, and whatever
// a run killed outright left behind is swept when the next one starts.
#pragma once

#include <sys/types.h>

#include <string>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    pid_t m_owner;  // a forked copy shares the folder, and leaves it to its maker
    int m_nSlot;    // in SignalCleanup's table
};
