// The command line of a "NAME check [--resources DIR]" job, shared by the checks of the
// game's resources: the folder to check, or the one line that says what is wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ResourceCheckArgs {
  public:
    // args follow the command's name; name goes into the hint of a missing action.
    static ResourceCheckArgs Read(std::string_view name, const std::vector<std::string>& args);

    std::string root;     // the resources to check, the game's own by default
    std::string problem;  // empty when the line is right
};
