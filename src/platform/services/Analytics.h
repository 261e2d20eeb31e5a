#pragma once
// Analytics clients: where the game's reports go. Four interfaces, each with our local implementation;
// nothing leaves the machine.
//
//   PrimaryAnalyticsClient     every report: a name, optionally an ordered parameter map
//   SecondaryAnalyticsClient   level reports once its dependency check has completed with Available
//   AttributionClient          a developer key and an init call; sends nothing of the game's
//   SocialClient               an init call with two callbacks; sends nothing of the game's
//
//   JsonLinesPrimaryClient / JsonLinesSecondaryClient   append one JSON object per report to a file:
//       {"event":"finish_level","params":{"level_id":5,"result":"win"},"types":{"level_id":"int32",...}}
//       A file that cannot be opened or written is reported once in the log; the game goes on.
//   LocalAttributionClient / LocalSocialClient          no-ops that log one line each (never the key)
//   RecordingPrimaryClient / RecordingSecondaryClient   keep the reports in memory (tests)
//
// Contracts
//   - Report and LogEvent are called on the main thread. Parameters are copied; nothing is retried.
//   - CheckDependencies completes exactly once, possibly on another thread (the local client uses
//     one): the callback must only hand the status over (an atomic), never touch game state.
//   - The local secondary client's check thread is joined once its answer is taken up (the next call
//     on the main thread), or by the destructor.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<int32_t, int64_t, std::string, bool>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;  // in insertion order

// "int32", "int64", "string" or "bool".
std::string_view AnalyticsTypeName(const AnalyticsValue& value);
// One report as the JSON line the local clients write (no line break).
std::string AnalyticsJsonLine(std::string_view event, const AnalyticsParameters& parameters);

class PrimaryAnalyticsClient {
public:
    virtual ~PrimaryAnalyticsClient() = default;
    virtual void Report(std::string_view event, const AnalyticsParameters& parameters = {}) = 0;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

class SecondaryAnalyticsClient {
public:
    using CheckDone = std::function<void(DependencyStatus)>;
    virtual ~SecondaryAnalyticsClient() = default;
    virtual void CheckDependencies(CheckDone done) = 0;
    virtual void GetDefaultInstance() = 0;
    // Values are int64 or string.
    virtual void LogEvent(std::string_view event, const AnalyticsParameters& parameters) = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void SetDevKey(const std::string& key) = 0;
    virtual void Init(const std::string& key, const std::string& callbackObjectName) = 0;
};

class SocialClient {
public:
    virtual ~SocialClient() = default;
    // onInitialised(loggedIn, initialised); onGameShown(shown).
    virtual void Init(std::function<void(bool, bool)> onInitialised,
                      std::function<void(bool)> onGameShown) = 0;
    virtual std::string AppId() const = 0;
};

// Appends lines to one file, opened on the first write; directories are created as needed.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}
    void Append(const std::string& line);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;  // reported once; later writes are dropped
};

class JsonLinesPrimaryClient final : public PrimaryAnalyticsClient {
public:
    explicit JsonLinesPrimaryClient(std::filesystem::path path) : _file(std::move(path)) {}
    void Report(std::string_view event, const AnalyticsParameters& parameters = {}) override;

private:
    JsonLinesFile _file;
};

class JsonLinesSecondaryClient final : public SecondaryAnalyticsClient {
public:
    // The check answers `status` from its own thread.
    explicit JsonLinesSecondaryClient(std::filesystem::path path,
                                      DependencyStatus status = DependencyStatus::Available)
        : _file(std::move(path)), _status(status) {}
    ~JsonLinesSecondaryClient() override;
    void CheckDependencies(CheckDone done) override;
    void GetDefaultInstance() override;
    void LogEvent(std::string_view event, const AnalyticsParameters& parameters) override;

private:
    JsonLinesFile _file;
    DependencyStatus _status;
    std::thread _check;
};

class LocalAttributionClient final : public AttributionClient {
public:
    void SetDevKey(const std::string& key) override { _hasKey = !key.empty(); }
    void Init(const std::string& key, const std::string& callbackObjectName) override;

private:
    bool _hasKey = false;
};

class LocalSocialClient final : public SocialClient {
public:
    void Init(std::function<void(bool, bool)> onInitialised, std::function<void(bool)> onGameShown) override;
    std::string AppId() const override;
};

struct RecordedReport {
    std::string event;
    AnalyticsParameters parameters;
};

class RecordingPrimaryClient final : public PrimaryAnalyticsClient {
public:
    void Report(std::string_view event, const AnalyticsParameters& parameters = {}) override {
        reports.push_back({std::string(event), parameters});
    }
    std::vector<RecordedReport> reports;
};

// The check completes only when the test calls Complete (from any thread).
class RecordingSecondaryClient final : public SecondaryAnalyticsClient {
public:
    void CheckDependencies(CheckDone done) override { _done = std::move(done); }
    void GetDefaultInstance() override { ++instanceRequests; }
    void LogEvent(std::string_view event, const AnalyticsParameters& parameters) override {
        reports.push_back({std::string(event), parameters});
    }
    void Complete(DependencyStatus status) {
        if (_done) _done(status);
    }
    std::vector<RecordedReport> reports;
    int instanceRequests = 0;

private:
    CheckDone _done;
};

}  // namespace platform
