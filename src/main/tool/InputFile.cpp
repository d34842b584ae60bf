/*
 * Opens a path or takes over standard input, then reads it whole into memory up to m_nCap bytes.
 * Open or OpenStandardInput must come before Read, which uses the descriptor they set. The
 * descriptor is closed by the destructor only if Open made it, so standard input stays open.
 */
#include "main/tool/InputFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputFile::~InputFile() {
    if (m_bOwned) close(m_fd);
}

bool InputFile::Open(const std::string& path, std::string& error) {
    m_name = "'" + path + "'";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = fmt::format("cannot read {}: {}", m_name, std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX systems, so the folder has to be caught here.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        error = m_name + " is a folder, not a file";
        return false;
    }
    // A plain file says its size: one too large is turned away before any of it is read.
    if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > m_nCap) {
        close(fd);
        error = TooLarge();
        return false;
    }
    // Stored only after the checks, so a refused file, already closed above, is not closed again
    // by the destructor.
    m_fd = fd;
    m_bOwned = true;
    return true;
}

void InputFile::OpenStandardInput() {
    m_name = "standard input";
    m_fd = STDIN_FILENO;
    m_bOwned = false;
}

std::optional<std::string> InputFile::Read(std::string& error) {
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n == 0) return text;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = fmt::format("cannot read {}: {}", m_name, std::strerror(errno));
            return std::nullopt;
        }
        // Checked before appending, so text never outgrows the cap; a file of exactly m_nCap bytes
        // still passes.
        if (text.size() + static_cast<std::size_t>(n) > m_nCap) {
            error = TooLarge();
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string InputFile::TooLarge() const {
    return fmt::format("{} is larger than the {} the tool reads at most", m_name, SizeText(m_nCap));
}

std::string InputFile::SizeText(std::size_t nBytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20, kGiB = std::size_t{1} << 30;
    // Only whole units are shortened: 1536 MiB is not a whole number of GiB and prints as "1536
    // MiB".
    if (nBytes >= kGiB && nBytes % kGiB == 0) return fmt::format("{} GiB", nBytes / kGiB);
    if (nBytes >= kMiB && nBytes % kMiB == 0) return fmt::format("{} MiB", nBytes / kMiB);
    return fmt::format("{} bytes", nBytes);
}
