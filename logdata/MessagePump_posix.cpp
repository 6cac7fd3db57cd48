#include "LogScan.h"

namespace logdata {

// A POSIX thread has no message queue, so there is nothing to dispatch.
bool PumpPendingMessages() { return true; }

void SetMessageProcessor(MessageProcessor) {}

}  // namespace logdata
