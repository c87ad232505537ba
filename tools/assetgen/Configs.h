#pragma once
// The configuration files: advertising switch, content-update manifest and
// the sample cross-promotion list with its icons.

#include "app/DeploymentSettings.h"
#include "tools/assetgen/Output.h"

namespace assetgen {

void writeConfigs(Output& out, const DeploymentSettings& settings);

} // namespace assetgen
