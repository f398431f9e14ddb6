// SPDX-License-Identifier: MIT
// The one table bench/run prints: per operation, store size and depth, the dialog's time,
// its floor and their ratio, the time against the same operation on the smallest store,
// the commits and syncs per run and the peak memory, and which targets each row misses.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

class TableReporter : public benchmark::BenchmarkReporter {
public:
    // `heap` says how the heap was set up, for the table's head.
    explicit TableReporter(std::string heap) : heap_(std::move(heap)) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The number of rows that missed a target, once Finalize has run.
    int MissedRows() const { return missed_; }

private:
    struct Row {
        std::string operation;
        unsigned long long objects = 0;
        unsigned depth = 0;
        double micros = 0.0;
        double floorMicros = 0.0;
        std::string floorBy; // which of the floor's ways was the fastest
        double commits = 0.0;
        double syncs = 0.0;
        double peakMegabytes = 0.0;
        std::string error;
    };

    const Row* SmallestStoreRow(const Row& row) const;
    std::string Targets(const Row& row) const;

    std::string heap_;
    std::vector<Row> rows_;
    int missed_ = 0;
};
