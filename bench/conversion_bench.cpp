// The conversion alone, on records of 1, 10 and 100 MB, beside a memcpy of the same bytes: the
// copy is the floor that one pass over the record cannot beat, so the two rates read together.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "conversion/convert_record.h"
#include "record_generator.h"

namespace {

using ugf2sgf::bench::recordOfMoves;
using ugf2sgf::bench::recordWithoutKeys;

constexpr std::size_t megabyte = 1'000'000;

enum class Shape { moves, noKeys };

// Made once per shape and size and kept: a 100 MB record takes longer to make than to convert.
const std::string& record(Shape shape, std::size_t megabytes)
{
    static std::map<std::pair<Shape, std::size_t>, std::string> made;
    auto [slot, isNew] = made.try_emplace({shape, megabytes});
    if (isNew) {
        slot->second = shape == Shape::moves ? recordOfMoves(megabytes * megabyte)
                                             : recordWithoutKeys(megabytes * megabyte);
    }
    return slot->second;
}

void reportBytes(benchmark::State& state, std::size_t bytesPerIteration)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(bytesPerIteration));
}

void convert(benchmark::State& state, Shape shape)
{
    const std::string& text = record(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string sgf = ugf2sgf::convertRecord(text);
        benchmark::DoNotOptimize(sgf.data());
        benchmark::ClobberMemory();
    }
    reportBytes(state, text.size());
}

void copy(benchmark::State& state, Shape shape)
{
    const std::string& text = record(shape, static_cast<std::size_t>(state.range(0)));
    std::string target(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), text.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    reportBytes(state, text.size());
}

void registerSideBySide(const char* shapeName, Shape shape)
{
    for (const std::int64_t megabytes : {1, 10, 100}) {
        const std::string suffix = std::string("/") + shapeName;
        benchmark::RegisterBenchmark(("convertRecord" + suffix).c_str(), convert, shape)
            ->Arg(megabytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("memcpy" + suffix).c_str(), copy, shape)
            ->Arg(megabytes)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    registerSideBySide("moves_MB", Shape::moves);
    registerSideBySide("no_keys_MB", Shape::noKeys);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
