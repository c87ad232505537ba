#pragma once
// Connects the engine's services to each other once at start-up: audio,
// HTTP and content updates deliver on the scheduler's main-thread queue and
// find files through the search paths.

namespace qe {

void installEngineServices();

} // namespace qe
