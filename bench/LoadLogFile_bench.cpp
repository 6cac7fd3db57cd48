// Loading one big log file, timed against `wc -l` on the same file: the line index alone (read
// and find the line ends) and the whole table (every row cut into fields and handed over).
//
//   logdata_bench [--benchmark_... flags] FILE
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "logdata/LogTable.h"
#include "logdata/LogText.h"

extern char** environ;

namespace {

std::string g_path;
int64_t g_fileSize = 0;

double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// As the viewer reads a log: in parts of `partSize` bytes, the lines of each part found right
// after it has been read, into the line index that the table reads. Returns the number of lines
// and leaves the buffer in `text`, which goes in as the spare buffer of an earlier read.
size_t ReadAndIndex(size_t partSize, std::shared_ptr<const logdata::LogBuffer>& text) {
  const logdata::LogLines read = logdata::ReadLogLines(g_path, partSize, std::move(text));
  text = read.text;
  return read.text ? read.lines->Publish() : 0;
}

// A first load: parts of state.range(0) KiB into fresh memory.
void ReadAndIndexLines(benchmark::State& state) {
  size_t lines = 0;
  for (auto _ : state) {
    std::shared_ptr<const logdata::LogBuffer> text;
    lines = ReadAndIndex(static_cast<size_t>(state.range(0)) << 10, text);
  }
  if (lines == 0) state.SkipWithError("no lines read");
  state.SetLabel(std::to_string(lines) + " lines");
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// Loading the same log again (F7 once more): the previous load's buffer is read into again.
void ReadAgainAndIndexLines(benchmark::State& state) {
  std::shared_ptr<const logdata::LogBuffer> text;
  ReadAndIndex(logdata::kReadPartSize, text);
  size_t lines = 0;
  for (auto _ : state) lines = ReadAndIndex(logdata::kReadPartSize, text);
  if (lines == 0) state.SkipWithError("no lines read");
  state.SetLabel(std::to_string(lines) + " lines");
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// The two parts of ReadAndIndexLines on their own, to show where its time goes.
logdata::ReadResult ReadWholeFile() {
  return logdata::ReadLogFileInParts(
      g_path, [](const auto&, size_t) { return logdata::NextPart::kKeep; }, SIZE_MAX);  // one read of the whole length
}

void ReadOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile().size);
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

void IndexLinesInMemory(benchmark::State& state) {
  const logdata::ReadResult read = ReadWholeFile();
  if (!read.buffer) return state.SkipWithError("cannot read the file");
  const std::string_view text = read.buffer->view().substr(0, read.size);
  for (auto _ : state) {
    logdata::LineIndex index(text.size());
    logdata::LineSplitter(text).Next(index, SIZE_MAX);
    benchmark::DoNotOptimize(index.Publish());
  }
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

void LoadTable(benchmark::State& state) {
  size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    size_t fieldBytes = 0;
    logdata::LoadLogTable(g_path, [&](logdata::LogRow row) {
      ++rows;
      for (const logdata::Text& field : row) fieldBytes += field.size();
    });
    benchmark::DoNotOptimize(fieldBytes);
  }
  if (rows == 0) state.SkipWithError("no rows loaded");
  state.SetLabel(std::to_string(rows) + " rows");
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// The whole command, process start included, as a user would time it in a shell.
void WcLines(benchmark::State& state) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("wc"), const_cast<char*>("-l"), g_path.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("wc -l failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// One iteration per repetition: a run takes long enough to time on its own, and the best of
// the repetitions is the figure compared.
void Configure(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", Min);
}

BENCHMARK(WcLines)->Apply(Configure);
BENCHMARK(ReadAndIndexLines)->Arg(256)->Arg(1024)->Arg(4096)->Arg(16384)->Apply(Configure);
BENCHMARK(ReadAgainAndIndexLines)->Apply(Configure);
BENCHMARK(LoadTable)->Apply(Configure);
BENCHMARK(ReadOnly)->Apply(Configure);
BENCHMARK(IndexLinesInMemory)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct stat info {};
  if (argc != 2 || stat(argv[1], &info) != 0) {
    std::fprintf(stderr, "usage: %s [--benchmark_... flags] FILE\n", argv[0]);
    return 2;
  }
  g_path = argv[1];
  g_fileSize = info.st_size;
  // Warm the page cache so that every benchmark reads from memory.
  benchmark::DoNotOptimize(ReadWholeFile().size);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
