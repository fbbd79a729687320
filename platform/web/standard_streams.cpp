// The standard streams on the web: the page gives the program its console as output and no
// input, and nothing is there to close them or to send a signal.
#include "standard_streams.hpp"

void safeguardStandardStreams() {}
