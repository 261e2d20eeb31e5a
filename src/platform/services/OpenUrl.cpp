/*
 * Checks an address by its form, then starts a program with it, logs it or records it, depending
 * on the opener. The openers share the check and the way of reporting failure, an error text and
 * false, so one can replace another without changes in the caller. On success the error text is
 * left as it was.
 */
#include "platform/services/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/services/Log.h"

extern char** environ;

namespace platform {

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.substr(0, 8) == "https://")
        rest = url.substr(8);
    else if (url.substr(0, 7) == "http://")
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;  // no host
    // The cast lets UTF-8 bytes such as 0xC3 pass; as a signed char they would be negative and
    // count as below a space.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool SystemUrlOpener::Open(const std::string& url, std::string& error) {
    if (!IsWebAddress(url)) {
        error = "not a web address: '" + url + "'";
        return false;
    }
    std::string name = program;
    std::string address = url;
    char* argv[] = {name.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, so that result is
    // what strerror gets.
    const int failed = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        error = "cannot start " + program + ": " + std::strerror(failed);
        return false;
    }
    // The browser may stay in the foreground of the opener: reap it off the main thread.
    std::thread([pid, name] {
        // The pid and name are captured by copy because this detached thread can outlive Open.
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            Log::Warning("{} could not show the page (status {})", name,
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return true;
}

bool LoggingUrlOpener::Open(const std::string& url, std::string& error) {
    if (!IsWebAddress(url)) {
        error = "not a web address: '" + url + "'";
        return false;
    }
    Log::Info("would open {} (no browser in this run)", url);
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url, std::string& error) {
    if (!IsWebAddress(url)) {
        error = "not a web address: '" + url + "'";
        return false;
    }
    if (fail) {
        error = "no browser";
        return false;
    }
    opened.push_back(url);
    return true;
}

}  // namespace platform
