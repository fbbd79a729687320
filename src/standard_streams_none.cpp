// The standard streams where there is nothing to safeguard: a Windows GUI program has no
// descriptors a parent could hand over closed, and there are no pipe signals; nor on the web.
#include "standard_streams.hpp"

void safeguardStandardStreams() {}
