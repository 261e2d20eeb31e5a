/*
 * Spawns the program with its stderr on a pipe, passes chunks to the callback until end of file,
 * then reaps the child for its exit status and peak memory. Failures before the reap return the
 * default result, with ok false.
 */
#include "ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace bench {

ChildResult RunChild(const std::vector<std::string>& args,
                     const std::function<void(std::string_view chunk, double seconds)>& onStderr) {
    ChildResult result;
    if (args.empty()) return result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading: while it stays open, read never
    // reports end of file and the loop would hang.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        if (onStderr) onStderr(std::string_view(buffer, static_cast<size_t>(n)), since());
    close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.seconds = since();
    result.peakKilobytes = usage.ru_maxrss;
    // A child killed by a signal or exiting non-zero leaves ok false, yet its seconds and
    // peakKilobytes are still filled in.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

}  // namespace bench
