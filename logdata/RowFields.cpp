#include "RowFields.h"

#include "LogText.h"

namespace logdata {

FieldSpans FieldSpans::Of(std::string_view line) {
  FieldSpans result;
  ForEachField(line, [&](std::string_view field) {
    result.spans[result.count++] = {static_cast<uint32_t>(field.data() - line.data()),
                                    static_cast<uint32_t>(field.size())};
    return result.count < kCount;
  });
  return result;
}

const FieldSpans& RowFieldsCache::Get(size_t row, std::string_view line) {
  Slot& slot = slots_[row % kSlots];
  if (slot.row != row) {
    slot.fields = FieldSpans::Of(line);
    slot.row = row;
  }
  return slot.fields;
}

void RowFieldsCache::Clear() {
  for (Slot& slot : slots_) slot.row = SIZE_MAX;
}

}  // namespace logdata
