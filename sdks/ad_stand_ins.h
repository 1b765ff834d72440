#pragma once
// One call that puts every ad stand-in (stage, networks, native popup, pending deliveries) back
// to its defaults: for tests and for a run that starts over.
namespace sdks {

void ResetAdStandIns();

}  // namespace sdks
