// A data folder of a run's own, removed with it: the run plays as a new player and leaves
// the player's own progress alone.
#pragma once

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
};
