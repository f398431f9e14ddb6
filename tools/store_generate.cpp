// SPDX-License-Identifier: MIT
// "store generate": a large store for measuring, N objects in parent chains D deep with
// pressure and temperature criteria on each chain's root, written in one transaction.
#include "store_generate.h"

#include <CLI/CLI.hpp>

#include <array>
#include <memory>

#include "commands.h"
#include "host_options.h"
#include "progress_line.h"

namespace {

// Fills an empty store with chains of generated objects whose roots hold ready-made criteria.
// AppendCriteria flattens a constant table into named attributes, and GeneratedRootCriteria joins
// the pressure and temperature tables into the list for a root. The command's callback puts a
// closure into `run`; when that is called, RunGenerate opens or makes the store, puts the sizes,
// the naming and that list into a plan and hands it to KvStore_GenerateChains. On failure the
// store is removed only when this run made it.
constexpr const char* GeneratedScope = "Design Criteria";
constexpr unsigned long GeneratedUser = 1;
// More objects than this the store cannot number.
constexpr unsigned long long MaxGeneratedObjects = 1ULL << 48;

// A row of `ranges` is one range, and its four columns follow the order of `prefixes`, so a prefix
// and its value share an index. Reordering one needs the same change in the other.
struct KindCriteria {
    const char* count;
    const char* baseUnitsAttribute;
    const char* baseUnits;
    std::array<const char*, 4> prefixes; // lower, upper, A, B; followed by the range number
    std::array<std::array<const char*, 4>, 5> ranges;
};

// Five ranges that pass the criteria dialogs' validation: the defaults of a minimum of 30
// PSIA and of 50 DEG F.
constexpr KindCriteria Pressure{
    "Number of Design Pressure Ranges",
    "Design Pressure Base Units",
    "PSIA",
    {"DESIGN PRESSURE LOWER LIMIT RANGE ", "DESIGN PRESSURE UPPER LIMIT RANGE ",
     "DESIGN PRESSURE PARAMETER A RANGE ", "DESIGN PRESSURE PARAMETER B RANGE "},
    {{{"0.000000", "30.000000", "-100.000000", "30.000000"},
      {"30.000000", "130.000000", "10.000000", "0.000000"},
      {"130.000000", "230.000000", "10.000000", "0.000000"},
      {"230.000000", "330.000000", "10.000000", "0.000000"},
      {"330.000000", "", "10.000000", "0.000000"}}}};

// The ranges join without gaps: an upper limit is the next range's lower limit (50, 150, 250,
// 350), and the last one is empty because that range is open.
constexpr KindCriteria Temperature{
    "Number of Design Temperature Ranges",
    "Design Temperature Base Units",
    "DEG F",
    {"DESIGN TEMPERATURE LOWER LIMIT RANGE ", "DESIGN TEMPERATURE UPPER LIMIT RANGE ",
     "DESIGN TEMPERATURE PARAMETER A RANGE ", "DESIGN TEMPERATURE PARAMETER B RANGE "},
    {{{"-460.000000", "50.000000", "-100.000000", "50.000000"},
      {"50.000000", "150.000000", "0.000000", "50.000000"},
      {"150.000000", "250.000000", "0.000000", "50.000000"},
      {"250.000000", "350.000000", "0.000000", "50.000000"},
      {"350.000000", "", "0.000000", "50.000000"}}}};

// Appends 22 attributes for a kind: the count, the base units, and four values for each of five
// ranges.
void AppendCriteria(const KindCriteria& kind, std::vector<KvGeneratedAttribute>* attributes) {
    KvGeneratedAttribute count;
    count.name = kind.count;
    // Only the count is marked as a number; the limits and parameters go in as text, although they
    // look numeric.
    count.isNumber = true;
    count.number = static_cast<double>(kind.ranges.size());
    attributes->push_back(count);

    KvGeneratedAttribute baseUnits;
    baseUnits.name = kind.baseUnitsAttribute;
    baseUnits.text = kind.baseUnits;
    attributes->push_back(baseUnits);

    for (std::size_t range = 0; range < kind.ranges.size(); ++range) {
        for (std::size_t column = 0; column < kind.prefixes.size(); ++column) {
            KvGeneratedAttribute value;
            // Indexes start at 0 but the names count ranges from 1: for pressure, range 1 and
            // column 2 give "DESIGN PRESSURE PARAMETER A RANGE 2" with the text "10.000000".
            value.name = kind.prefixes[column] + std::to_string(range + 1);
            value.text = kind.ranges[range][column];
            attributes->push_back(value);
        }
    }
}

void ShowProgress(unsigned long long written, unsigned long long total, void* /*context*/) {
    ShowProgressLine("store generate", "objects", written, total);
}

struct GenerateArgs {
    unsigned long long objects = 0;
    unsigned long long depth = 1;
};

int RunGenerate(const HostOptions& options, const GenerateArgs& args) {
    bool created = false;
    if (!OpenEmptyStoreOrFail(options, "store generate", &created)) {
        return ExitFailure;
    }
    KvGenerateChainsPlan plan;
    plan.objectCount = args.objects;
    plan.depth = args.depth;
    plan.userInstance = GeneratedUser;
    plan.scope = GeneratedScope;
    plan.namePrefix = GeneratedNamePrefix;
    plan.rootAttributes = GeneratedRootCriteria();
    plan.storeIsNew = created;

    // Without a terminal the callback is null, so a redirected standard error gets no progress
    // lines.
    const KvGenerateProgress progress = ProgressIsShown() ? ShowProgress : nullptr;
    std::string error;
    if (!KvStore_GenerateChains(plan, progress, nullptr, &error)) {
        if (created) {
            RemoveMadeStore(options);
        }
        return Fail(error);
    }
    KvStore_Close();
    return ExitDone;
}

} // namespace

// Chain 3 and level 2 give "chain3-2", whose parent is "chain3-1".
std::string GeneratedObjectName(unsigned long long chain, unsigned long long level) {
    return GeneratedNamePrefix + std::to_string(chain) + "-" + std::to_string(level);
}

// Gives 44 attributes, the 22 for pressure before the 22 for temperature.
std::vector<KvGeneratedAttribute> GeneratedRootCriteria() {
    std::vector<KvGeneratedAttribute> attributes;
    AppendCriteria(Pressure, &attributes);
    AppendCriteria(Temperature, &attributes);
    return attributes;
}

void AddStoreGenerateCommand(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* generate = store.add_subcommand(
        "generate",
        "Fill a new file or an empty store with N objects (scope \"Design Criteria\", user 1) "
        "in parent chains D deep, the last chain shorter when N is not a multiple of D: "
        "chainC-1 is the root of chain C, chainC-L inherits from chainC-(L-1). Each root "
        "holds pressure and temperature criteria (count, base units and twenty per-range "
        "values each); the other objects hold nothing. One transaction: the store gets all "
        "or nothing. Progress goes to standard error when it is a terminal. An object deeper "
        "than " +
            std::to_string(KvStore_MaxAncestors) + " below its root does not see the root");
    auto args = std::make_shared<GenerateArgs>();
    // Zero is refused for both options during parsing, before a store is opened or made. For
    // example, 10 objects at depth 4 make chains of 4, 4 and 2.
    generate->add_option("--objects", args->objects, "How many objects to make")
        ->type_name("N")
        ->required()
        ->check(CLI::Range(1ULL, MaxGeneratedObjects));
    generate->add_option("--depth", args->depth, "How many objects a chain holds")
        ->type_name("D")
        ->capture_default_str()
        ->check(CLI::Range(1ULL, MaxGeneratedObjects));
    generate->callback(
        [&options, &run, args] { run = [&options, args] { return RunGenerate(options, *args); }; });
}
