#include "LogTable.h"

#include <new>

#include "LogText.h"

namespace logdata {

LogLines ReadLogLines(const Text& path, size_t partSize, std::shared_ptr<const LogBuffer> spare) {
  std::unique_ptr<LineIndex> lines;
  std::unique_ptr<LineSplitter> splitter;
  ReadResult read;
  try {
    read = ReadLogFileInParts(
        path,
        [&](const std::shared_ptr<const LogBuffer>& buffer, size_t filled) {
          if (!lines) {
            lines = std::make_unique<LineIndex>(buffer->size());
            splitter = std::make_unique<LineSplitter>(buffer->view());
          }
          splitter->SetAvailable(filled);
          splitter->Next(*lines, SIZE_MAX);
          return splitter->Done() ? NextPart::kSkipRest : NextPart::kKeep;
        },
        partSize, std::move(spare));
  } catch (const std::bad_alloc&) {
    return {};  // no memory for the index: as a file that cannot be read
  }
  if (!read.buffer || !lines) return {};  // failed, or nothing was left to read
  splitter->SetComplete(read.size);
  splitter->Next(*lines, SIZE_MAX);
  return {read.buffer, read.size, std::move(lines)};
}

void LoadLogTable(const Text& path, const std::function<void(LogRow)>& onRow) {
  const LogLines read = ReadLogLines(path);  // the file is released before any row is cut
  if (!read.text) return;
  const std::string_view text = read.text->view().substr(0, read.size);
  // The fields of one line are found first, so that each row is allocated once at its size.
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < read.lines->size(); ++i) {
    fields.clear();
    ForEachField(read.lines->Line(text, i), [&fields](std::string_view field) {
      fields.emplace_back(field.data(), field.size());
      return true;
    });
    onRow(LogRow(fields.begin(), fields.end()));
  }
}

LogTable LoadLogTable(const Text& path) {
  LogTable table;
  try {
    LoadLogTable(path, [&table](LogRow row) { table.push_back(std::move(row)); });
  } catch (const std::bad_alloc&) {
    return {};  // no memory for the rows: as a file that cannot be read
  }
  return table;
}

}  // namespace logdata
