// The program's log lines: the terminal's share written at once, the file's flushed line by line so
// a crash keeps what led to it.
#include "Lorvane/app/ProcessLogSink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace lorvane {

namespace {

// Each return is a string literal and so ends in a NUL. write() relies on that when it passes
// data() to a plain %s, so a name cut out of a longer string would break the line format.
std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::notice: return "notice";
    case LogLevel::error: return "error";
    case LogLevel::fault: return "fault";
    }
    return "notice";
}

bool reachesTerminal(LogLevel level) { return level == LogLevel::error || level == LogLevel::fault; }

}  // namespace

ProcessLogSink::ProcessLogSink(std::FILE* terminal, const std::optional<std::filesystem::path>& logFile)
    : terminal_(terminal) {
    // With file_ left null, isEnabled() lets through just errors and faults.
    if (!logFile) return;
    if (const auto reason = problem(*logFile)) {
        std::fprintf(terminal_, "Lorvane: the log file %s cannot be written (%s)\n", logFile->c_str(), reason->c_str());
        return;
    }
    // Append mode keeps the lines of earlier runs, and the e flag closes the descriptor on exec,
    // so a started child process does not inherit the log.
    file_ = std::fopen(logFile->c_str(), "ae");
}

std::optional<std::string> ProcessLogSink::problem(const std::filesystem::path& logFile) {
    std::error_code error;
    // The error_code overload reports failure without throwing. A missing file has a status that
    // does not exist, passes the type check, and is created by the fopen below.
    const std::filesystem::file_status status = std::filesystem::status(logFile, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return "not a regular file";
    std::FILE* file = std::fopen(logFile.c_str(), "ae");
    if (file == nullptr) return std::string(std::strerror(errno));
    std::fclose(file);
    return std::nullopt;
}

ProcessLogSink::~ProcessLogSink() {
    if (file_) std::fclose(file_);
}

// Reads file_ without the mutex, since the pointer is set in the constructor and not changed
// afterwards.
bool ProcessLogSink::isEnabled(LogLevel level, std::string_view) const { return file_ || reachesTerminal(level); }

std::string ProcessLogSink::oneLine(std::string_view message) {
    std::string line(message);
    for (char& character : line) {
        // The cast matters where char is signed: the UTF-8 bytes of é, 0xC3 0xA9, would count as
        // -61 and -87, fall below 0x20 and turn into spaces.
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f) character = ' ';
    }
    return line;
}

void ProcessLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    if (!isEnabled(level, category)) return;
    // A NUL inside the message has become a space here, so the %s below prints the whole text. The
    // category is a view with no promised terminator, hence its explicit length.
    const std::string line = oneLine(message);
    // Held across both outputs, so lines from different threads do not mix and keep the same order
    // on the terminal and in the file.
    const std::lock_guard lock(mutex_);
    if (reachesTerminal(level)) {
        std::fprintf(terminal_, "Lorvane: %.*s: %s\n", static_cast<int>(category.size()), category.data(), line.c_str());
        std::fflush(terminal_);
    }
    if (file_) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm parts{};
        ::gmtime_r(&now, &parts);
        // The stamp takes 20 characters and a NUL with a four-digit year. gmtime_r gives UTC,
        // which the closing Z states.
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
        std::fprintf(file_, "%s %s %.*s: %s\n", stamp, levelName(level).data(), static_cast<int>(category.size()),
                     category.data(), line.c_str());
        std::fflush(file_);
    }
}

}  // namespace lorvane
