// The standard streams of the Windows program: a GUI program has no descriptors a parent could
// hand over closed, and there are no pipe signals.
#include "standard_streams.hpp"

void safeguardStandardStreams() {}
