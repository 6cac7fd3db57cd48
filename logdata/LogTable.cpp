#include "LogTable.h"

#include <optional>

#include "LogText.h"

namespace logdata {

void LoadLogTable(const Text& path, const std::function<void(LogRow)>& onRow) {
  // Lines are found part by part as the file is read, while each part is still in the cache;
  // the file is released before any row is cut.
  std::optional<LineIndex> lines;
  std::optional<LineSplitter> splitter;
  const ReadResult read = ReadLogFileInParts(
      path, [&](const std::shared_ptr<const LogBuffer>& buffer, size_t filled) {
        if (!lines) {
          lines.emplace(buffer->size());
          splitter.emplace(buffer->view());
        }
        splitter->SetAvailable(filled);
        splitter->Next(*lines, SIZE_MAX);
        return true;
      });
  if (!read.buffer || !lines) return;
  splitter->SetComplete(read.size);
  splitter->Next(*lines, SIZE_MAX);
  const std::string_view text = read.buffer->view().substr(0, read.size);
  // The fields of one line are found first, so that each row is allocated once at its size.
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < lines->size(); ++i) {
    fields.clear();
    ForEachField(lines->Line(text, i), [&fields](std::string_view field) {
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
