#pragma once
// The progression and resource analytics service. No such service is built
// in: with none installed the calls go nowhere; the desktop program installs
// the JSON-lines form below.

#include <string>

namespace GameAnalytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class FlowType { Source, Sink };

class Sdk {
public:
    virtual ~Sdk() = default;
    virtual void configureBuild(const std::string& build) {}
    virtual void initialize(const std::string& gameKey, const std::string& secretKey) {}
    virtual void addProgressionEvent(ProgressionStatus status, const std::string& progression) {}
    virtual void addResourceEvent(FlowType flow, const std::string& currency, float amount, const std::string& itemType,
                                  const std::string& itemId) {}
};

// The service in use (never null). Not owned; an installed one must outlive its use.
Sdk* sdk();
void setSdk(Sdk* installed);

// One JSON object a line per call, appended to a file off the main thread.
// The keys given to initialize() are not written.
class JsonLinesSdk : public Sdk {
public:
    explicit JsonLinesSdk(std::string path) : _path(std::move(path)) {}
    const std::string& path() const { return _path; }

    void configureBuild(const std::string& build) override;
    void initialize(const std::string& gameKey, const std::string& secretKey) override;
    void addProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void addResourceEvent(FlowType flow, const std::string& currency, float amount, const std::string& itemType,
                          const std::string& itemId) override;

private:
    std::string _path;
};

} // namespace GameAnalytics
