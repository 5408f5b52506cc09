/*
 * Walks a table of rows with one forward cursor that starts on the first row. A caller tests
 * AtEnd, reads cells of the current row by field index, then calls Next; nothing moves the cursor
 * back. Every value getter fetches its cell through At and converts it to the type asked for, NULL
 * giving an empty or zero result.
 */
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "db/row_source.h"
#include "text/code_page.h"
#include "text/failure.h"

/// A row source over rows kept in memory, for the logic above the database.
/// A cell is NULL (monostate), a text, an integer or a double; dates are doubles.
/// Texts come as their bytes in `code_page` (Windows-1250 unless given), as a
/// column without a character set of its own gives them.
class MemoryRowSource : public RowSource {
 public:
  using Cell = std::variant<std::monostate, std::u16string, int64_t, double>;

  // Only a reference to the code page is kept, so the page must outlive the source.
  MemoryRowSource(std::vector<FieldInfo> fields, std::vector<std::vector<Cell>> rows,
                  const CodePage& code_page = CodePage::ForNumber(1250))
      : fields_(std::move(fields)), rows_(std::move(rows)), code_page_(code_page) {}

  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  const FieldInfo& Field(int index) const override {
    return fields_.at(static_cast<size_t>(index));
  }
  // Letter case is ignored for a to z only, and the first of several equal names wins.
  int FieldByName(std::u16string_view name) const override {
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (Upper(fields_[i].name) == Upper(name)) return static_cast<int>(i);
    }
    throw Failure(u"IBQuery1: Field '" + std::u16string(name) + u"' not found");
  }
  bool AtEnd() const override { return current_ >= rows_.size(); }
  void Next() override {
    if (current_ < rows_.size()) ++current_;
  }

  // The result refers to bytes_, which the next non-NULL text overwrites, so use or copy it before
  // reading another. Numbers give the same empty value as NULL.
  TextValue Text(int field) const override {
    const Cell& cell = At(field);
    auto* text = std::get_if<std::u16string>(&cell);
    if (text == nullptr) return {};
    bytes_ = code_page_.Encode(*text);
    return TextValue{bytes_, &code_page_, false};
  }
  int32_t AsInteger(int field) const override {
    const Cell& cell = At(field);
    if (auto* i = std::get_if<int64_t>(&cell)) return static_cast<int32_t>(*i);
    // In the default rounding mode ties go to the even integer: 2.5 gives 2 and 3.5 gives 4.
    if (auto* d = std::get_if<double>(&cell)) return static_cast<int32_t>(std::nearbyint(*d));
    if (std::holds_alternative<std::u16string>(cell)) {
      throw Failure(u"''" + std::get<std::u16string>(cell) + u"'' is not a valid integer value");
    }
    return 0;
  }
  CurrencyValue AsCurrency(int field) const override {
    const Cell& cell = At(field);
    // Amounts are counted in ten-thousandths: 12 becomes 120000, and the double 1.25 below becomes
    // 12500.
    if (auto* i = std::get_if<int64_t>(&cell)) return *i * 10000;
    if (auto* d = std::get_if<double>(&cell)) {
      const double scaled = std::nearbyint(*d * 10000.0);
      // The bound is 2^63. The test is negated so that NaN, which fails every comparison, throws
      // too.
      if (!(std::fabs(scaled) < 9.2233720368547758e18)) throw Failure(u"Floating point overflow");
      return static_cast<CurrencyValue>(scaled);
    }
    return 0;
  }
  DateTimeValue AsDateTime(int field) const override {
    const Cell& cell = At(field);
    if (auto* d = std::get_if<double>(&cell)) return *d;
    return 0;
  }

  size_t CurrentRow() const { return current_; }

 private:
  static std::u16string Upper(std::u16string_view text) {
    std::u16string upper(text);
    for (auto& c : upper) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return upper;
  }
  // Both lookups are checked: a read past the last row or a bad field index throws
  // std::out_of_range.
  const Cell& At(int field) const { return rows_.at(current_).at(static_cast<size_t>(field)); }

  std::vector<FieldInfo> fields_;
  std::vector<std::vector<Cell>> rows_;
  const CodePage& code_page_;
  mutable std::string bytes_;  // the last text's, valid until the next
  size_t current_ = 0;
};
