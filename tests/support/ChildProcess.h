// A program a test starts and waits for: its arguments, environment and working folder, its
// output kept in files (or its standard output read line by line), and its exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace lorvane::test {

// Variables for a child: the test's own to start from, or none.
class ChildEnvironment {
public:
    static ChildEnvironment inherited() {
        ChildEnvironment environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            const auto equals = text.find('=');
            if (equals != std::string::npos) environment.variables_[text.substr(0, equals)] = text.substr(equals + 1);
        }
        return environment;
    }

    ChildEnvironment& set(const std::string& name, std::string value) {
        variables_[name] = std::move(value);
        return *this;
    }
    ChildEnvironment& remove(const std::string& name) {
        variables_.erase(name);
        return *this;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> entries;
        entries.reserve(variables_.size());
        for (const auto& [name, value] : variables_) entries.push_back(name + "=" + value);
        return entries;
    }

private:
    std::map<std::string, std::string> variables_;
};

// Started with posix_spawn, not QProcess: Qt starts its children with clone(CLONE_VM |
// CLONE_VFORK), and ThreadSanitizer's clone hook then undoes its fork bookkeeping twice on the one
// thread state parent and child share. From there on the test's main thread is deaf to it: its
// locks and waits go unseen and the races it would itself find go unreported. glibc's posix_spawn
// clones internally, past the hook.
class ChildProcess {
public:
    enum class Output {
        file,    // kept in a file of the child's own, read by output() and errors()
        merged,  // standard error joins standard output's file
        lines,   // standard output only: a pipe read by readLine()
        discard,
    };
    struct Options {
        std::vector<std::string> arguments{};
        ChildEnvironment environment = ChildEnvironment::inherited();
        std::optional<std::filesystem::path> workingFolder{};
        Output output = Output::file;
        // Where standard error goes when standard output is read by lines or merged away.
        Output errors = Output::file;
    };

    // `program` is looked up on PATH unless it names a path. started() tells whether it ran.
    ChildProcess(const std::string& program, Options options) {
        std::vector<std::string> texts{program};
        texts.insert(texts.end(), options.arguments.begin(), options.arguments.end());
        std::vector<char*> arguments;
        for (std::string& text : texts) arguments.push_back(text.data());
        arguments.push_back(nullptr);
        std::vector<std::string> variables = options.environment.entries();
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int lines[2] = {-1, -1};
        if (options.output == Output::lines) {
            if (::pipe2(lines, O_CLOEXEC) != 0) return;
            posix_spawn_file_actions_adddup2(&actions, lines[1], STDOUT_FILENO);
        } else {
            redirect(actions, STDOUT_FILENO, options.output, outputFile());
        }
        if (options.output == Output::merged) {
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        } else {
            redirect(actions, STDERR_FILENO, options.errors, errorFile());
        }
        if (options.workingFolder) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder->c_str());
        const int failed = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (lines[1] >= 0) ::close(lines[1]);
        if (failed) {
            pid_ = 0;
            if (lines[0] >= 0) ::close(lines[0]);
            return;
        }
        lines_ = lines[0];
        // Readable once the child ends, so a wait needs no polling; glibc's own wrapper lacks C linkage.
        exited_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed: no test leaves one behind.
    ~ChildProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (exited_ >= 0) ::close(exited_);
        if (lines_ >= 0) ::close(lines_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() const { return started() && !status_; }

    // Waits up to `limit` for the child to end; false when it still runs.
    bool wait(std::chrono::milliseconds limit) {
        if (!started()) return false;
        if (status_) return true;
        pollfd ended{exited_, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (::poll(&ended, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        }
    }
    // Waits up to `limit`, then kills a child that still runs; the exit code as exitCode() gives it.
    int finish(std::chrono::milliseconds limit) {
        if (!wait(limit)) {
            kill(SIGKILL);
            wait(limit);
        }
        return exitCode();
    }
    void kill(int signal) const {
        if (running()) ::kill(pid_, signal);
    }
    // The child's exit code once it ended by itself; -1 when it runs, did not start or a signal ended it.
    int exitCode() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }

    // What the child wrote so far to each output kept in a file.
    std::string output() const { return ScratchFolder::read(outputFile()); }
    std::string errors() const { return ScratchFolder::read(errorFile()); }

    // The next line of standard output read by lines, without its end; none when the child closed
    // its output or `limit` passed first.
    std::optional<std::string> readLine(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (lines_ < 0 || left.count() <= 0) return std::nullopt;
            pollfd readable{lines_, POLLIN, 0};
            const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char buffer[4096];
            const ssize_t count = ::read(lines_, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(count));
        }
    }

private:
    std::string outputFile() const { return (folder_.path() / "output").string(); }
    std::string errorFile() const { return (folder_.path() / "errors").string(); }

    static void redirect(posix_spawn_file_actions_t& actions, int descriptor, Output output, const std::string& file) {
        const bool kept = output == Output::file || output == Output::merged;
        posix_spawn_file_actions_addopen(&actions, descriptor, kept ? file.c_str() : "/dev/null",
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    ScratchFolder folder_;
    pid_t pid_ = 0;
    int exited_ = -1;
    int lines_ = -1;
    std::string pending_;
    std::optional<int> status_;
};

}  // namespace lorvane::test
