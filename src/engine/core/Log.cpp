/*
 * Sends each log line either to the innermost live capture or to the standard streams, never to
 * both. Captures form a stack: g_capture points at the newest and each one's m_previous at the one
 * before it, so they must be destroyed in the reverse order of their construction.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_minimumPrinted = LogLevel::Debug;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (g_capture != nullptr) {
        // The text is copied, since the view may not outlive this call. An outer capture gets
        // nothing while an inner one is alive.
        g_capture->m_lines.push_back({level, std::string(text)});
        return;
    }
    if (level < g_minimumPrinted) return;
    std::FILE* out = level == LogLevel::Debug ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}

void Log::MinimumPrintedLevel(LogLevel level) {
    g_minimumPrinted = level;
}

LogCapture::LogCapture() : m_previous(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = m_previous;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : m_lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : m_lines) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
