// Cloud storage kept on this machine: a local folder stands for the bucket, and a download
// copies a file from it on a worker thread, whose completion is called on that thread as the
// real service does. Failures with the service's error codes can be injected. Every request
// is recorded for tests.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CloudStorage.h"

namespace platform {

class LocalCloudStorage final : public CloudStorage {
  public:
    static constexpr int kErrorObjectNotFound = -13010;

    explicit LocalCloudStorage(std::string bucketFolder) : m_strBucket(std::move(bucketFolder)) {}
    ~LocalCloudStorage() override;
    LocalCloudStorage(const LocalCloudStorage&) = delete;
    LocalCloudStorage& operator=(const LocalCloudStorage&) = delete;

    void CheckRequirements(std::function<void(CloudStatus)> done) override;
    void Download(const std::string& cloudPath, const std::string& localFile,
                  std::function<void(DownloadResult)> done) override;

    // The next download of that cloud path fails with the code (-13040 reads as cancelled).
    void FailDownload(const std::string& cloudPath, int errorCode);
    void RequirementsMet(bool met) { m_bRequirementsMet = met; }
    // Waits for every worker to finish (their completions have then been called).
    void Join();
    std::vector<std::string> Calls() const;

  private:
    DownloadResult Copy(const std::string& cloudPath, const std::string& localFile) const;

    std::string m_strBucket;
    bool m_bRequirementsMet = true;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_failures;
    std::vector<std::string> m_calls;
    std::vector<std::thread> m_workers;
};

}  // namespace platform
