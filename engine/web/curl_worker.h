#pragma once
// The one background thread that runs every web transfer, on a single curl multi handle.
// It starts on the first transfer and is stopped and joined when the program exits.
#include <memory>

#include "engine/web/transfer.h"

namespace engine::detail {

// Runs the transfer in the background; its outcome arrives through transfer->Finish(), on the
// worker thread. Any thread may call this.
void StartTransfer(std::shared_ptr<Transfer> transfer);
// Makes the worker drop abandoned transfers now rather than at its next look. Harmless when
// the worker never started or has already stopped.
void WakeTransferWorker();

}  // namespace engine::detail
