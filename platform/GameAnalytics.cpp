/*
 * Passes analytics calls to the installed Sdk and implements the one that logs them as JSON lines.
 * Until setSdk() installs one, sdk() hands out a static object whose methods do nothing, so
 * callers need no null check. JsonLinesSdk builds each line on the calling thread, so the time in
 * it is that of the call and not of the write, and leaves the newline and the disk work to
 * BackgroundFileWriter.
 */
#include "platform/GameAnalytics.h"

#include "platform/BackgroundFileWriter.h"
#include "toolkit/TimerHelper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>
#include <vector>

namespace GameAnalytics {

namespace {

Sdk gNoSdk;
Sdk* gSdk = nullptr;

const char* statusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "";
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& writer, const char* key, const std::string& value) {
    writer.Key(key);
    // The length is passed so that a zero byte inside the value is escaped instead of ending it.
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// {"time": ms since the epoch, "call": name, then the given string members}.
std::string line(const char* call, const std::vector<std::pair<const char*, std::string>>& members,
                 float* amount = nullptr) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(static_cast<int64_t>(TimerHelper::getTimeMilliSeconds()));
    writer.Key("call");
    writer.String(call);
    for (const auto& [key, value] : members) writeString(writer, key, value);
    // A pointer, so that an amount of 0 is still written while calls without an amount have no
    // such member.
    if (amount) {
        writer.Key("amount");
        // The float is widened to double and printed as such: 0.1f appears as 0.10000000149011612.
        writer.Double(*amount);
    }
    writer.EndObject();
    return buffer.GetString();
}

} // namespace

Sdk* sdk() { return gSdk ? gSdk : &gNoSdk; }

// Null brings back the service that does nothing.
void setSdk(Sdk* installed) { gSdk = installed; }

void JsonLinesSdk::configureBuild(const std::string& build) {
    BackgroundFileWriter::getInstance()->appendLine(_path, line("configureBuild", {{"build", build}}));
}

void JsonLinesSdk::initialize(const std::string&, const std::string&) {
    BackgroundFileWriter::getInstance()->appendLine(_path, line("initialize", {}));
}

void JsonLinesSdk::addProgressionEvent(ProgressionStatus status, const std::string& progression) {
    BackgroundFileWriter::getInstance()->appendLine(
        _path, line("addProgressionEvent", {{"status", statusName(status)}, {"progression", progression}}));
}

void JsonLinesSdk::addResourceEvent(FlowType flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
    BackgroundFileWriter::getInstance()->appendLine(
        _path, line("addResourceEvent",
                    {{"flow", flow == FlowType::Source ? "Source" : "Sink"},
                     {"currency", currency},
                     {"itemType", itemType},
                     {"itemId", itemId}},
                    &amount));
}

} // namespace GameAnalytics
