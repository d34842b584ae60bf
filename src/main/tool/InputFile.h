// A file named on a tool's command line, read whole without trusting what it is: a folder, a
// missing or unreadable file and one past the cap are turned away with the reason, and nothing
// (a device, a pipe that never ends) is read without bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class InputFile {
  public:
    explicit InputFile(std::size_t nCap) : m_nCap(nCap) {}
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False with the reason when it cannot be read.
    bool Open(const std::string& path, std::string& error);
    void OpenStandardInput();
    // All of it, or nothing and the reason (one larger than the cap among them).
    std::optional<std::string> Read(std::string& error);
    // How error lines name it: the path in quotes, or "standard input".
    const std::string& Name() const { return m_name; }

    // "64 MiB", "1 GiB", or a number of bytes.
    static std::string SizeText(std::size_t nBytes);

  private:
    std::string TooLarge() const;

    std::size_t m_nCap;
    std::string m_name;
    int m_fd = -1;
    bool m_bOwned = false;
};
