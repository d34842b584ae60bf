// The cloud storage service with its requirements check: files by path, downloaded into
// local files. Completions may arrive on a worker thread.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct DownloadResult {
    bool failed = false;
    bool cancelled = false;
    int errorCode = 0;  // the storage service's code; 0 when there is none
};

enum class CloudStatus { Available = 0, Unavailable = 1 };

class CloudStorage {
  public:
    virtual ~CloudStorage() = default;
    virtual void CheckRequirements(std::function<void(CloudStatus)> done) = 0;
    virtual void Download(const std::string& cloudPath, const std::string& localFile,
                          std::function<void(DownloadResult)> done) = 0;
};

}  // namespace platform
