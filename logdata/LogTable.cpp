#include "LogTable.h"

#include "LogText.h"

namespace logdata {

void LoadLogTable(const Text& path, const std::function<void(LogRow)>& onRow) {
  const LogBuffer buffer = ReadLogFile(path);  // the file is released before any row is cut
  const std::string_view text = buffer.view();
  LineIndex lines(text.size());
  LineSplitter(text).Next(lines, SIZE_MAX);
  // The fields of one line are found first, so that each row is allocated once at its size.
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < lines.size(); ++i) {
    fields.clear();
    ForEachField(lines.Line(text, i), [&fields](std::string_view field) {
      fields.emplace_back(field.data(), field.size());
      return true;
    });
    onRow(LogRow(fields.begin(), fields.end()));
  }
}

LogTable LoadLogTable(const Text& path) {
  LogTable table;
  LoadLogTable(path, [&table](LogRow row) { table.push_back(std::move(row)); });
  return table;
}

}  // namespace logdata
