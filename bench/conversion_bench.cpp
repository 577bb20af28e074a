// The conversion alone, on records of 1, 10 and 100 MB, beside a memcpy of the same bytes: the
// copy is the floor that one pass over the record cannot beat, so the two rates read together.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "conversion/convert_record.h"
#include "record_generator.h"

namespace {

using ugf2sgf::bench::recordOfMoves;
using ugf2sgf::bench::recordWithoutKeys;

constexpr std::size_t megabyte = 1'000'000;

enum class Shape { moves, noKeys, equals };

// Made once per shape and size and kept: a 100 MB record takes longer to make than to convert.
const std::string& record(Shape shape, std::size_t megabytes)
{
    static std::map<std::pair<Shape, std::size_t>, std::string> made;
    auto [slot, isNew] = made.try_emplace({shape, megabytes});
    if (isNew) {
        switch (shape) {
        case Shape::moves: slot->second = recordOfMoves(megabytes * megabyte); break;
        case Shape::noKeys: slot->second = recordWithoutKeys(megabytes * megabyte); break;
        case Shape::equals: slot->second = std::string(megabytes * megabyte, '='); break;
        }
    }
    return slot->second;
}

void reportBytes(benchmark::State& state, std::size_t bytesPerIteration)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(bytesPerIteration));
}

// Takes the pieces as a file would, and keeps none: the conversion is timed through its bounded
// buffer, as the program runs it.
class DroppedPieces : public ugf2sgf::SgfSink {
public:
    void write(std::string_view piece) override { benchmark::DoNotOptimize(piece.data()); }
};

void convert(benchmark::State& state, Shape shape)
{
    const std::string& text = record(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        DroppedPieces sink;
        ugf2sgf::SgfOutput output(sink, ugf2sgf::likelySgfTextSize(text.size()));
        ugf2sgf::appendSgfText(text, output);
        output.finish();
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
    registerSideBySide("equals_MB", Shape::equals);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
