/*
 * Holds the setup and teardown shared by the store benchmark programs. It creates the application
 * from the given factory, or a QCoreApplication when none is given. It then creates a temporary
 * home and makes sure the data file exists and has been opened once through the store. After
 * running the registered benchmarks, it resets the store and options instances.
 */
#include "bench/common/StoreBenchmarkRun.h"

#include "bench/common/SyntheticDataFile.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <cstdio>

int runStoreBenchmarks(int argc, char** argv, const SyntheticDataFile& dataFile,
                       const BenchmarkApplicationFactory& makeApplication)
{
    const std::unique_ptr<QCoreApplication> app =
        makeApplication ? makeApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Options and anything else the program writes go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    // Either failure returns 1 before any benchmark runs.
    if (!dataFile.ensureExists() || !dataFile.openOnceThroughStore()) {
        std::fprintf(stderr, "cannot make the benchmark data file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Reset before the temporary home and the application go out of scope.
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return 0;
}
