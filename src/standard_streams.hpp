// Standard input, output and error as the demo needs them before raylib writes its first log
// line. Each platform brings its own implementation (platform/<name>/standard_streams.cpp): on
// Linux a started process may lack a descriptor or lose its reader; elsewhere there is nothing to do.
#pragma once

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that nothing the libraries
// open later (the display connection) lands there and receives the log; ignores SIGPIPE, so a
// reader of the log that goes away costs log lines, not the run. Call first thing in main.
void safeguardStandardStreams();
