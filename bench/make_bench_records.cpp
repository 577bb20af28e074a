// Writes benchmark inputs:
//   make_bench_records batch FOLDER COUNT MOVES   COUNT full records FOLDER/0001.ugf ... of MOVES moves
//   make_bench_records moves FILE BYTES           one record of move lines, BYTES bytes long
//   make_bench_records tree FOLDER FOLDERS COUNT MOVES
//                                                 COUNT full records of MOVES moves spread evenly
//                                                 over FOLDERS folders FOLDER/001 ... as in batch
//   make_bench_records equals FILE BYTES          one record of BYTES "=" bytes, where every byte
//                                                  could end a key
//   make_bench_records escapes FILE BYTES         one record of move lines whose coordinates are
//                                                  both escaped
//   make_bench_records breaks FILE BYTES          one record of BYTES lone LF bytes, each of which
//                                                  becomes CR LF in the record's text
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record_generator.h"

namespace {

std::optional<std::size_t> number(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream.flush());
}

bool writeBatch(const std::filesystem::path& folder, std::size_t count, std::size_t moves)
{
    const std::string record = ugf2sgf::bench::fullRecord(moves);
    std::filesystem::create_directories(folder);
    for (std::size_t n = 1; n <= count; ++n) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "%04zu.ugf", n);
        if (!write(folder / name.data(), record)) {
            return false;
        }
    }
    return true;
}

bool writeTree(const std::filesystem::path& folder, std::size_t folders, std::size_t count, std::size_t moves)
{
    for (std::size_t n = 1; n <= folders; ++n) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "%03zu", n);
        const std::size_t before = count * (n - 1) / folders;
        if (!writeBatch(folder / name.data(), count * n / folders - before, moves)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    bool written = false;
    if (arguments.size() == 4 && arguments[0] == "batch") {
        const auto count = number(arguments[2]);
        const auto moves = number(arguments[3]);
        written = count && moves && writeBatch(std::string(arguments[1]), *count, *moves);
    } else if (arguments.size() == 3 && arguments[0] == "moves") {
        const auto bytes = number(arguments[2]);
        written = bytes && write(std::string(arguments[1]), ugf2sgf::bench::recordOfMoves(*bytes));
    } else if (arguments.size() == 5 && arguments[0] == "tree") {
        const auto folders = number(arguments[2]);
        const auto count = number(arguments[3]);
        const auto moves = number(arguments[4]);
        written = folders && *folders > 0 && count && moves
               && writeTree(std::string(arguments[1]), *folders, *count, *moves);
    } else if (arguments.size() == 3 && arguments[0] == "equals") {
        const auto bytes = number(arguments[2]);
        written = bytes && write(std::string(arguments[1]), std::string(*bytes, '='));
    } else if (arguments.size() == 3 && arguments[0] == "escapes") {
        const auto bytes = number(arguments[2]);
        written = bytes && write(std::string(arguments[1]), ugf2sgf::bench::recordOfEscapedMoves(*bytes));
    } else if (arguments.size() == 3 && arguments[0] == "breaks") {
        const auto bytes = number(arguments[2]);
        written = bytes && write(std::string(arguments[1]), std::string(*bytes, '\n'));
    } else {
        std::cerr << "usage: make_bench_records batch FOLDER COUNT MOVES | moves FILE BYTES"
                     " | tree FOLDER FOLDERS COUNT MOVES | equals FILE BYTES"
                     " | escapes FILE BYTES | breaks FILE BYTES\n";
        return 2;
    }
    if (!written) {
        std::cerr << "make_bench_records: cannot write the records\n";
        return 1;
    }
    return 0;
}
