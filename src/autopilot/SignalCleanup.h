// Folders a process removes when SIGINT, SIGTERM or SIGHUP stops it, before it dies of the
// signal as it would have. The handler works from a fixed table, with no allocation and no
// locks; each entry names the process that made it, so a forked copy (which has the table
// too) removes its own folders and never its maker's.
#pragma once

#include <string>

class SignalCleanup {
  public:
    // Its slot in the table, or -1 when the table is full or the path too long: the folder is
    // then left to its owner's ordinary removal. The first call takes over the signals that
    // still do what they do by default.
    static int Add(const std::string& path);
    // The folder is gone, or is going the ordinary way.
    static void Remove(int nSlot);
};
