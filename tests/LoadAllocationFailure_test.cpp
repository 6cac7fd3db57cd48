// Loads with each of their allocations failing in turn, until one completes. After every failed
// load the file must be released and its memory given back (the sanitizers' leak check sees
// the rest at exit). Its own program: it replaces the global operator new (FailingAllocation.h).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FailingAllocation.h"
#include "TempTree.h"
#include "logdata/LogTable.h"
#include "logdata/LogText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#endif

namespace {

using logdata::Text;
using testing_support::FailingAllocation;
using testing_support::TempTree;

#ifdef _WIN32
// A writer can open the file only once no reader holds it (readers deny writers).
bool Released(const Text& path, const std::set<std::string>&) {
  const HANDLE writer = CreateFileW(testing_support::PathFromText(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writer == INVALID_HANDLE_VALUE) return false;
  CloseHandle(writer);
  return true;
}
std::set<std::string> OpenFiles() { return {}; }
#else
// The process's open descriptors, as "number -> target".
std::set<std::string> OpenFiles() {
  std::set<std::string> open;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    open.insert(entry.path().filename().string() + " -> " +
                std::filesystem::read_symlink(entry.path(), error).string());
  }
  return open;
}
bool Released(const Text&, const std::set<std::string>& before) { return OpenFiles() == before; }
#endif

// How many rows a load gave; -1 when an exception came out of it.
using Load = long (*)(const Text& path);

long LoadTable(const Text& path) {
  try {
    return static_cast<long>(logdata::LoadLogTable(path).size());
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Twice in small parts, the second time into the memory of the first, as parses in a row do.
long LoadLinesTwice(const Text& path) {
  try {
    logdata::LogLines first = logdata::ReadLogLines(path, 64);
    if (!first.text) return 0;
    const logdata::LogLines read = logdata::ReadLogLines(path, 64, std::move(first.text));
    return read.text ? static_cast<long>(read.lines->size()) : 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

struct Case {
  const char* name;
  Load load;
};

class LoadUnderAllocationFailure : public ::testing::TestWithParam<Case> {};

TEST_P(LoadUnderAllocationFailure, ReleasesTheFileAndGivesNothingOrEverything) {
  TempTree tree;
  std::string log;
  for (int i = 0; i < 40; ++i) log += "2017-11-27 08:00:0" + std::to_string(i % 10) + " GET /\r\n";
  const Text path = tree.Write("u_ex171127.log", log);
  const long rows = 40;

  long n = 1;
  for (;; ++n) {
    const std::set<std::string> before = OpenFiles();
    long got = 0;
    bool failed = false;
    {
      FailingAllocation failing(n);
      got = GetParam().load(path);
      failed = failing.Failed();
    }
    ASSERT_TRUE(Released(path, before)) << "allocation " << n;
    if (!failed) {
      EXPECT_EQ(got, rows);
      break;
    }
    EXPECT_LE(got, 0) << "allocation " << n << " failed, yet rows came";
    ASSERT_LT(n, 100000) << "the load never completes";
  }
  printf("  %s: %ld allocations, each failed once\n", GetParam().name, n - 1);
  EXPECT_GT(n, 2);                         // the loads allocate: the failures did hit them
  EXPECT_EQ(GetParam().load(path), rows);  // and a later load works
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadUnderAllocationFailure,
                         ::testing::Values(Case{"LoadLogTable", LoadTable},
                                           Case{"ReadLogLinesTwice", LoadLinesTwice}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
