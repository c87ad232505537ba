#include "tools/assetgen/Configs.h"
namespace assetgen {
void writeConfigs(Output&, const DeploymentSettings&) {}
}
