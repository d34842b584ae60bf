// Keeps a data folder to one running game at a time. Two games on one folder would each
// write the progress they hold in memory over the other's, so the second one is told that
// the folder is in use instead. The claim lasts as long as the process (or a forked copy of
// it) lives, however it ends.
#pragma once

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "prefs.lock";

    // This process's claim on the folder; the same claim for every caller in the process.
    // Null, with the reason in why, when another running process holds the folder. A folder
    // where no lock file can be made cannot be shared by anyone's writes either, so it
    // answers a claim that holds nothing.
    static std::shared_ptr<DataFolderLock> Claim(const std::string& folder, std::string& why);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}

    int m_fd;
};

}  // namespace engine
