#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>

class SyntheticDataFile;

// Makes the application object of a benchmark; a benchmark that paints
// passes one that makes a widget application.
using BenchmarkApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;

// The main() of a store benchmark: a throw-away home, the data file made or
// found and brought up to date, then the registered benchmarks. Returns the
// exit code. Without a factory the application is a QCoreApplication.
int runStoreBenchmarks(int argc, char** argv, const SyntheticDataFile& dataFile,
                       const BenchmarkApplicationFactory& makeApplication = {});
