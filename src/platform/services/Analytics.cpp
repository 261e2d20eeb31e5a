#include "platform/services/Analytics.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"

namespace platform {

std::string_view AnalyticsTypeName(const AnalyticsValue& value) {
    static constexpr std::string_view names[] = {"int32", "int64", "string", "bool"};
    return names[value.index()];
}

std::string AnalyticsJsonLine(std::string_view event, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    nlohmann::ordered_json types = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        types[p.name] = AnalyticsTypeName(p.value);
    }
    nlohmann::ordered_json line = {{"event", event}, {"params", params}, {"types", types}};
    // Invalid UTF-8 in a name is replaced rather than thrown: a report never stops the game.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

void JsonLinesFile::Append(const std::string& line) {
    if (_failed) return;
    if (!_out.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(_path.parent_path(), ec);
        _out.open(_path, std::ios::app);
    }
    if (_out.is_open()) {
        _out << line << '\n';
        _out.flush();  // a killed game keeps what it reported
    }
    if (!_out.is_open() || !_out) {
        _failed = true;
        Log::Warning("analytics: cannot write {}; reports of this run are dropped", _path.string());
    }
}

void JsonLinesPrimaryClient::Report(std::string_view event, const AnalyticsParameters& parameters) {
    _file.Append(AnalyticsJsonLine(event, parameters));
}

JsonLinesSecondaryClient::~JsonLinesSecondaryClient() {
    if (_check.joinable()) _check.join();
}

void JsonLinesSecondaryClient::CheckDependencies(CheckDone done) {
    if (_check.joinable()) _check.join();
#ifdef __EMSCRIPTEN__
    done(_status);  // the browser build has no threads: the answer comes at once
    return;
#endif
    // Like the service it stands for, the answer comes from another thread.
    _check = std::thread([done = std::move(done), status = _status] { done(status); });
}

void JsonLinesSecondaryClient::GetDefaultInstance() {
    if (_check.joinable()) _check.join();  // it has answered: nothing of it is left running
}

void JsonLinesSecondaryClient::LogEvent(std::string_view event, const AnalyticsParameters& parameters) {
    _file.Append(AnalyticsJsonLine(event, parameters));
}

void LocalAttributionClient::Init(const std::string& key, const std::string& callbackObjectName) {
    _hasKey = _hasKey || !key.empty();
    Log::Debug("attribution: local client started ({}, callbacks to '{}'); nothing is sent",
               _hasKey ? "developer key set" : "no developer key", callbackObjectName);
}

void LocalSocialClient::Init(std::function<void(bool, bool)>, std::function<void(bool)>) {
    // Local: it never completes nor shows screens of its own, so neither callback is called.
}

std::string LocalSocialClient::AppId() const {
    return std::string(PlatformInfo::ApplicationId());
}

}  // namespace platform
