#pragma once
// The run's configuration-server switches from the command line, and the package's documents
// put in flight before the first frame, so that the managers that hold that frame for them wait
// side by side rather than one after the other.
#include "app/options.h"

namespace rescue::app {

void ApplyConfigServerOptions(const Options& o);
// The mediation and analytics documents of the running package identifier.
void PrefetchPackageDocuments();
// Once the first frame has run: whatever no manager asked for is cancelled.
void DropUnusedPrefetches();

}  // namespace rescue::app
