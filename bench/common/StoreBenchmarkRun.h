#pragma once

class SyntheticDataFile;

// The main() of a store benchmark: a throw-away home, the data file made or
// found and brought up to date, then the registered benchmarks. Returns the
// exit code.
int runStoreBenchmarks(int argc, char** argv, const SyntheticDataFile& dataFile);
