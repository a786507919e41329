// Player save and load through the save-file codec and the atomic file replace, each interleaved with
// the same file work done by hand (temporary file, fsync, rename, fsync of the folder; a plain read of
// the same bytes). Goals: save within 1.05x and load within 1.5x of the hand-written anchor.
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quirn::Common::PlayerData;
using Quirn::Common::SaveFileReader;
using Quirn::Common::SaveFileWriter;

// One fixed record feeds the save, load, encode and decode runs, so their figures all describe the
// same content.
PlayerData typicalPlayer() {
    return PlayerData("TransitionSceneCube", 12345.5f, 42, 1, 1, 3);
}

// A scratch folder per run, removed at exit.
class ScratchFolder {
public:
    // The process id in the name keeps two runs at the same time out of each other's files.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / ("wakefire-bench-save-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error_code, remove_all reports a file system error instead of throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

const ScratchFolder& scratch() {
    // Created on the first call and kept until normal exit, so the file benchmarks share one
    // folder and each needs file names of its own.
    static const ScratchFolder folder;
    return folder;
}

// Turns a failed step into an exception, so a run that did only part of its work can't report a
// good time.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// The anchor: the same durable replace written out with plain POSIX calls.
void rawAtomicWrite(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary sits beside its target because rename can't move a file across file systems.
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    check(out >= 0, "open");
    // A short write counts as a failure too, since there is no loop to write the rest.
    check(::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    check(::fsync(out) == 0, "fsync");
    ::close(out);
    check(::rename(temporary.c_str(), file.c_str()) == 0, "rename");
    // The rename changes an entry in the folder, so the folder needs an fsync of its own to make
    // the new name durable.
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(folder >= 0 && ::fsync(folder) == 0, "fsync folder");
    ::close(folder);
}

std::string rawRead(const std::filesystem::path& file) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    check(in >= 0, "open");
    // A single read fills this buffer, so the file must hold at most 4096 bytes; the resize below
    // cuts it to the count read.
    std::string bytes(4096, '\0');
    const ssize_t count = ::read(in, bytes.data(), bytes.size());
    ::close(in);
    check(count >= 0, "read");
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Ours and the anchor in turn within every iteration (the disk's and the machine's moods hit both
// alike), each side's figure the median of its calls; the ratio ours / anchor is set beside its goal.
template <class Ours, class Anchor>
void sideBySide(benchmark::State& state, double goal, Ours&& ours, Anchor&& anchor) {
    std::vector<double> oursTimes, anchorTimes;
    const auto time = [](auto&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        oursTimes.push_back(time(ours));
        anchorTimes.push_back(time(anchor));
    }
    const double oursMedian = median(oursTimes), anchorMedian = median(anchorTimes);
    state.counters["ours_us"] = oursMedian * 1e6;
    state.counters["anchor_us"] = anchorMedian * 1e6;
    state.counters["ratio"] = oursMedian / anchorMedian;
    state.counters["goal"] = goal;
}

void BM_PlayerSaveVersusRaw(benchmark::State& state) {
    const PlayerData player = typicalPlayer();
    const std::string bytes = SaveFileWriter::writePlayer(player);
    const auto file = scratch().file("manager.quirn");
    const auto anchorFile = scratch().file("anchor.quirn");
    sideBySide(
        state, 1.05, [&] { engine::FileSystem::replaceAtomically(file, SaveFileWriter::writePlayer(player)); },
        [&] { rawAtomicWrite(anchorFile, bytes); });
}
BENCHMARK(BM_PlayerSaveVersusRaw)->Iterations(1500);

void BM_PlayerLoadVersusRaw(benchmark::State& state) {
    const auto file = scratch().file("manager-load.quirn");
    const auto anchorFile = scratch().file("anchor-load.quirn");
    engine::FileSystem::replaceAtomically(file, SaveFileWriter::writePlayer(typicalPlayer()));
    rawAtomicWrite(anchorFile, SaveFileWriter::writePlayer(typicalPlayer()));
    sideBySide(
        state, 1.5,
        [&] {
            const auto bytes = engine::FileSystem::readAll(file);
            auto content = SaveFileReader::read(*bytes, nullptr);
            check(content && content->player(), "load");
            benchmark::DoNotOptimize(content);
        },
        [&] {
            std::string bytes = rawRead(anchorFile);
            benchmark::DoNotOptimize(bytes);
        });
}
BENCHMARK(BM_PlayerLoadVersusRaw)->Iterations(200000);

// The codec alone, to see what it adds to the file work above.
void BM_PlayerEncode(benchmark::State& state) {
    const PlayerData player = typicalPlayer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveFileWriter::writePlayer(player));
    }
}
BENCHMARK(BM_PlayerEncode);

void BM_PlayerDecode(benchmark::State& state) {
    const std::string bytes = SaveFileWriter::writePlayer(typicalPlayer());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveFileReader::read(bytes, nullptr));
    }
}
BENCHMARK(BM_PlayerDecode);

} // namespace
