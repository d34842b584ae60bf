/*
 * Serves downloads from a local folder, with a worker thread for each request. CheckRequirements
 * and Download record the call and start the thread under m_mutex, which also guards the injected
 * failures and the thread list. Copy works without the lock, as the only member it reads is the
 * bucket folder. The destructor joins because download workers hold a pointer to this object.
 */
#include "platform/LocalCloudStorage.h"

#include <filesystem>

#include "platform/SafePath.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
constexpr int kErrorUnknown = -13000;
constexpr int kErrorCanceled = -13040;
}  // namespace

LocalCloudStorage::~LocalCloudStorage() {
    Join();
}

void LocalCloudStorage::Join() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        // Taken under the lock but joined outside it: a completion that calls Download or Calls
        // needs the same mutex and would deadlock with a Join that held it. A completion must not
        // call Join itself, as its own thread may be in the list.
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers) worker.join();
}

std::vector<std::string> LocalCloudStorage::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void LocalCloudStorage::FailDownload(const std::string& cloudPath, int errorCode) {
    std::lock_guard lock(m_mutex);
    // One code per path: a second call before the download replaces the first, and 0 means no
    // failure.
    m_failures[cloudPath] = errorCode;
}

void LocalCloudStorage::CheckRequirements(std::function<void(CloudStatus)> done) {
    // Read on the calling thread, so the worker never touches the unguarded flag.
    const CloudStatus status =
        m_bRequirementsMet ? CloudStatus::Available : CloudStatus::Unavailable;
    std::lock_guard lock(m_mutex);
    m_calls.push_back("check");
    m_workers.emplace_back([done = std::move(done), status] { done(status); });
}

void LocalCloudStorage::Download(const std::string& cloudPath, const std::string& localFile,
                                 std::function<void(DownloadResult)> done) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("download " + cloudPath);
    int nFailure = 0;
    if (const auto it = m_failures.find(cloudPath); it != m_failures.end()) {
        nFailure = it->second;
        // Used up at the request, not in the worker, so the failure hits the first download asked
        // for, whatever order the threads run in.
        m_failures.erase(it);
    }
    m_workers.emplace_back([this, cloudPath, localFile, nFailure, done = std::move(done)] {
        DownloadResult result;
        if (nFailure != 0) {
            result.failed = nFailure != kErrorCanceled;
            result.cancelled = nFailure == kErrorCanceled;
            result.errorCode = nFailure;
        } else {
            result = Copy(cloudPath, localFile);
        }
        done(result);
    });
}

DownloadResult LocalCloudStorage::Copy(const std::string& cloudPath,
                                       const std::string& localFile) const {
    DownloadResult result;
    // Checked before joining, because an absolute right-hand path would replace the bucket folder
    // in the / below.
    if (!SafePath::IsRelativePath(cloudPath)) {
        result.failed = true;
        result.errorCode = kErrorObjectNotFound;
        return result;
    }
    std::error_code ec;
    const fs::path source = fs::path(m_strBucket) / cloudPath;
    if (!fs::is_regular_file(source, ec)) {
        result.failed = true;
        result.errorCode = kErrorObjectNotFound;
        return result;
    }
    // Through a partial file, so that a broken copy never passes for a downloaded image.
    const fs::path partial = localFile + ".part";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    // The partial file lies in the target's folder, so the rename swaps in the whole file at once.
    if (!ec) fs::rename(partial, localFile, ec);
    if (ec) {
        fs::remove(partial, ec);
        result.failed = true;
        result.errorCode = kErrorUnknown;
    }
    return result;
}

}  // namespace platform
