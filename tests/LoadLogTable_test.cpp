#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempTree.h"
#include "logdata/LogTable.h"
#include "logdata/LogText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;
using logdata::LoadLogTable;
using logdata::LogRow;
using logdata::LogTable;
using logdata::Text;
using testing_support::FixturePath;
using testing_support::PathFromText;
using testing_support::TempTree;

struct Example {
  const char* name;
  std::string bytes;
  LogTable rows;
  friend void PrintTo(const Example& example, std::ostream* out) { *out << example.name; }
};

class LoadLogTableExamples : public ::testing::TestWithParam<Example> {};

TEST_P(LoadLogTableExamples, GivesTheRowsOfTheText) {
  TempTree tree;
  const Example& example = GetParam();
  const auto path = tree.Write("x.log", example.bytes);
  EXPECT_EQ(LoadLogTable(path), example.rows);
}

INSTANTIATE_TEST_SUITE_P(
    CuttingRule, LoadLogTableExamples,
    ::testing::Values(
        Example{"EmptyFile", "", {}},
        Example{"TwoRowsWithFinalCrLf", "a b\r\nc d\r\n", {{"a", "b"}, {"c", "d"}}},
        Example{"TwoRowsWithoutFinalCrLf", "a b\r\nc d", {{"a", "b"}, {"c", "d"}}},
        Example{"BlankLineInTheMiddle", "a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}},
        Example{"OnlyCrLf", "\r\n", {{}}},
        Example{"TwoSpacesGiveEmptyField", "a  b\r\n", {{"a", "", "b"}}},
        Example{"TrailingSpaceAddsNothing", "a b \r\n", {{"a", "b"}}},
        Example{"LeadingSpace", " a\r\n", {{"", "a"}}}, Example{"OnlySpace", " \r\n", {{""}}},
        Example{"LineFeedsAlone", "a b\nc d\n", {{"a", "b\nc", "d\n"}}},
        Example{"CarriageReturnAlone", "a\rb\r\r\nc", {{"a\rb\r"}, {"c"}}},
        Example{"FieldsDirective",
                "#Fields: date time c-ip\r\n",
                {{"#Fields:", "date", "time", "c-ip"}}},
        // The end of the text.
        Example{"NulEndsTheText", "a b\r\nc\0d\r\ne\r\n"s, {{"a", "b"}, {"c"}}},
        Example{"SubEndsTheText",
                "a\r\nb \x1A"
                "c\r\nd"s,
                {{"a"}, {"b"}}},
        Example{"NulRightAfterCrLf", "a\r\n\0b\r\n"s, {{"a"}}}, Example{"NulFirst", "\0a\r\n"s, {}},
        Example{"NulAsSecondByteDropsItsLeadByte", "a b\x81\0c\r\nd"s, {{"a", "b"}}},
        Example{"OnlyLeadByteAndNul", "\x81\0"s, {}},
        Example{"SubAsSecondByteIsContent",
                "a\x81\x1A"
                "b c\r\nd"s,
                {{"a\x81\x1A"
                  "b",
                  "c"},
                 {"d"}}},
        Example{"NulAfterTwoByteCharacter", "\xC4\xE3\0x"s, {{"\xC4\xE3"}}},
        // A byte of 0x80 or above takes the next byte with it, whatever it is.
        Example{"LeadByteSwallowsCr", "a\x81\r\nb c\r\nd\r\n", {{"a\x81\r\nb", "c"}, {"d"}}},
        Example{"LeadByteSwallowsSpace", "a\x81 b c\r\n", {{"a\x81 b", "c"}}},
        Example{"LowestAndHighestLeadBytes", "\x80 \xFF x y", {{"\x80 \xFF x", "y"}}},
        Example{"TwoByteCharactersKeptAsStored",
                "\xC4\xE3\xBA\xC3 \xCA\xC0\r\n",
                {{"\xC4\xE3\xBA\xC3", "\xCA\xC0"}}},
        Example{"LeadByteAsLastByteStays", "a\r\nb \x81", {{"a"}, {"b", "\x81"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is read in parts and its lines are found as each part comes in: the same rows come
// out wherever a part ends, in the middle of a CR LF or of a two-byte character included.
TEST_P(LoadLogTableExamples, GivesTheSameRowsWhereverAPartEnds) {
  TempTree tree;
  const Example& example = GetParam();
  for (size_t cut = 0; cut <= example.bytes.size(); ++cut) {
    const std::string filler(logdata::kReadPartSize - cut - 2, 'p');
    LogTable rows{{filler}};
    rows.insert(rows.end(), example.rows.begin(), example.rows.end());
    const auto path = tree.Write("x.log", filler + "\r\n" + example.bytes);
    ASSERT_EQ(LoadLogTable(path), rows) << "part ends " << cut << " bytes into the example";
  }
}

LogTable LoadThroughCallback(const Text& path) {
  LogTable rows;
  LoadLogTable(path, [&rows](LogRow row) { rows.push_back(std::move(row)); });
  return rows;
}

TEST(LoadLogTable, PathsThatNameNoReadableFileGiveNoRows) {
  TempTree tree;
  const Text missing = tree.Root() + "/missing.log";
  for (const Text& path : {Text(), missing, tree.Root(), tree.MakeDir("d.log")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadLogTable(path), LogTable());
    EXPECT_EQ(LoadThroughCallback(path), LogTable());
  }
  EXPECT_FALSE(std::filesystem::exists(PathFromText(missing)));  // never created
}

// The length is taken as a signed 32-bit count: 2 GiB and more is refused, also when the low
// 32 bits of the length would look small. The files are sparse, so this costs no disk.
TEST(LoadLogTable, FileOf2GiBOrMoreGivesNoRows) {
  TempTree tree;
  for (const std::uintmax_t size : {std::uintmax_t{1} << 31, (std::uintmax_t{1} << 32) + 3}) {
    SCOPED_TRACE(size);
    const Text path = tree.Write("big.log", "a\r\n");
    std::filesystem::resize_file(PathFromText(path), size);
    EXPECT_EQ(LoadLogTable(path), LogTable());
  }
}

// Lines of a text cut at CR LF. Right for texts in which no byte of 0x80 or above stands
// directly before a CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::string ReadAll(const Text& path) {
  std::ifstream in(PathFromText(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Join(const LogRow& row) {
  std::string line;
  for (size_t i = 0; i < row.size(); ++i) line += (i ? " " : "") + row[i];
  return line;
}

struct Cell {
  size_t row, column;
  std::string text;
};

// A log in a shape that real servers write, with the cells that show what is special in it.
struct FixtureLog {
  const char* file;
  size_t rows;
  bool lastLineCut;  // the final line stops in the middle of a field
  std::vector<Cell> cells;
};

class FixtureLogs : public ::testing::TestWithParam<FixtureLog> {};

// Each line before the first NUL is one row whose fields, joined by single spaces, give the line
// back; each complete line under a #Fields directive has one field per field name; and the
// callback form hands over the same rows.
TEST_P(FixtureLogs, GiveOneRowPerLineAndOneFieldPerName) {
  const FixtureLog& log = GetParam();
  const Text path = FixturePath(log.file);
  const LogTable rows = LoadLogTable(path);
  const std::string bytes = ReadAll(path);
  const std::vector<std::string> lines = CrLfLines(bytes.substr(0, bytes.find('\0')));
  ASSERT_EQ(lines.size(), log.rows);
  ASSERT_EQ(rows.size(), lines.size());
  size_t names = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(Join(rows[i]), lines[i]);
    const std::string first = rows[i].empty() ? "" : rows[i].front();
    if (first == "#Fields:") names = rows[i].size() - 1;
    const bool complete = !(log.lastLineCut && i + 1 == rows.size());
    if (first[0] != '#' && complete) {
      EXPECT_EQ(rows[i].size(), names);
    }
  }
  for (const Cell& cell : log.cells) {
    ASSERT_LT(cell.row, rows.size());
    ASSERT_LT(cell.column, rows[cell.row].size()) << "row " << cell.row;
    EXPECT_EQ(rows[cell.row][cell.column], cell.text) << "row " << cell.row;
  }
  EXPECT_EQ(LoadThroughCallback(path), rows);
}

INSTANTIATE_TEST_SUITE_P(
    ServerShapes, FixtureLogs,
    ::testing::Values(
        // Default fields of IIS 7.5; the directives again after a restart; IPv6 and ::1.
        FixtureLog{
            "iis75_default.log",
            15,
            false,
            {{5, 8, "2001:da8:8000:6010::2:7"}, {7, 2, "::1"}, {13, 7, "CONTOSO\\zhangwei"}}},
        // IIS 8.5 puts the referrer before the status: the later fields move one place right.
        FixtureLog{"iis85_default.log",
                   9,
                   false,
                   {{6, 8, "240e:e0:8a3c:1f00:d9b1:6a27:c4e2:9d41"},
                    {6, 10, "https://www.example.cn/search.aspx?q=%E6%97%A5%E5%BF%97"},
                    {8, 11, "500"}}},
        // Percent-encoded URIs stay encoded; a URI of raw GBK bytes keeps its bytes.
        FixtureLog{"iis10_default.log",
                   8,
                   false,
                   {{4, 5, "q=%E6%97%A5%E5%BF%97+%E5%88%86%E6%9E%90&page=1"},
                    {6, 4, "/\xCF\xC2\xD4\xD8/\xCA\xB9\xD3\xC3\xCB\xB5\xC3\xF7.doc"},
                    {7, 2, "fe80::5efe:ac10:50a%11"}}},
        // Three field sets in one file: 15, 18 and 7 fields.
        FixtureLog{"fields_changed.log",
                   18,
                   false,
                   {{9, 18, "cs(Host)"}, {10, 17, "www.example.cn"}, {17, 2, "2001:db8:1:2::15"}}},
        FixtureLog{"cut_mid_field.log", 6, true, {{5, 9, "Mozilla/5.0+(Windows+NT+10.0;+Wi"}}},
        // A cut line and then NUL padding to 4 KiB: the rows end with the cut line.
        FixtureLog{"crashed_writer.log", 7, true, {{6, 4, "/news/deta"}}},
        // Line feeds alone do not end a row: the whole file is one, the last byte a line feed.
        FixtureLog{"lf_only.log", 1, false, {{0, 0, "#Software:"}, {0, 35, "187\n"}}}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

#ifdef _WIN32

struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

Handle OpenOther(const Text& path, DWORD access, DWORD share) {
  return {CreateFileW(PathFromText(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr)};
}

TEST(LoadLogTable, FileHeldOpenForWritingGivesNoRows) {
  TempTree tree;
  const Text path = tree.Write("x.log", "a\r\n");
  {
    const Handle writer = OpenOther(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(writer.h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LoadLogTable(path), LogTable());
  }
  EXPECT_EQ(LoadLogTable(path), LogTable({{"a"}}));  // once the writer is gone
}

TEST(LoadLogTable, FileHeldOpenForReadingStillLoads) {
  TempTree tree;
  const Text path = tree.Write("x.log", "a\r\n");
  const Handle reader = OpenOther(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader.h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(LoadLogTable(path), LogTable({{"a"}}));
}

TEST(LoadLogTable, HiddenAndSystemAttributesDoNotMatter) {
  TempTree tree;
  const Text path = tree.Write("x.log", "a\r\n");
  const std::wstring wide = PathFromText(path).wstring();
  ASSERT_TRUE(SetFileAttributesW(
      wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(LoadLogTable(path), LogTable({{"a"}}));
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the tree can be removed
}

#else

// POSIX has no share modes; a writer announces itself with a write lock on the file.
TEST(LoadLogTable, FileLockedByAWriterGivesNoRows) {
  TempTree tree;
  const Text path = tree.Write("x.log", "a\r\n");
  for (const short type : {F_WRLCK, F_RDLCK}) {
    const int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(LoadLogTable(path), type == F_WRLCK ? LogTable() : LogTable({{"a"}}));
    close(other);
  }
  EXPECT_EQ(LoadLogTable(path), LogTable({{"a"}}));
}

#endif

}  // namespace
