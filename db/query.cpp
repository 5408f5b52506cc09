/*
 * Rewrites named parameters as the "?" marks the server takes and runs the result through a
 * Cursor. SetSql records each distinct parameter and, separately, which parameter every "?" stands
 * for; Open uses that record to line the values up with the marks. The query is open exactly while
 * cursor_ is set, and the row methods forward to it. Parameter values survive Close, so a query
 * can be reopened with them, but not SetSql.
 */
#include "db/query.h"

#include <utility>

#include "db/database_error.h"
#include "db/sql_name.h"
#include "text/letter_case.h"

namespace {

// A named parameter ":NAME" may also start with "_".
bool IsParameterNameStart(char16_t c) { return IsAsciiLetter(c) || c == u'_'; }

}  // namespace

Query::Query(Attachment& attachment, ClientHandle& transaction, std::u16string name)
    : attachment_(attachment), transaction_(transaction), name_(std::move(name)) {}

Query::~Query() { Close(); }

void Query::SetSql(std::u16string text) {
  Close();
  sql_ = std::move(text);
  prepared_text_.clear();
  parameters_.clear();
  parameter_uses_.clear();
  char16_t quote = 0;
  for (size_t i = 0; i < sql_.size(); ++i) {
    const char16_t c = sql_[i];
    if (quote != 0) {
      // A doubled quote needs no case of its own: in 'it''s' the second quote closes the text and
      // the third opens it again at once.
      if (c == quote) quote = 0;
      prepared_text_ += c;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
      prepared_text_ += c;
    } else if (c == u'?') {
      // The index is taken before the push, so it is that of the new entry. Each plain "?" gets a
      // nameless parameter of its own.
      parameter_uses_.push_back(parameters_.size());
      parameters_.push_back(Parameter{});
      prepared_text_ += c;
    } else if (c == u':' && i + 1 < sql_.size() && IsParameterNameStart(sql_[i + 1])) {
      size_t end = i + 1;
      while (end < sql_.size() && IsNamePart(sql_[end])) ++end;
      const std::u16string_view name = std::u16string_view(sql_).substr(i + 1, end - i - 1);
      // Repeated names share one entry: "A = :X or B = :x" becomes "A = ? or B = ?" with one
      // parameter and the uses 0, 0.
      size_t index = 0;
      while (index < parameters_.size() && !EqualIgnoringCase(parameters_[index].name, name)) ++index;
      if (index == parameters_.size()) parameters_.push_back(Parameter{std::u16string(name), {}});
      parameter_uses_.push_back(index);
      prepared_text_ += u'?';
      // The loop's own increment then lands on the first character after the name: for ":ID" at
      // 10, `end` is 13 and `i` becomes 12.
      i = end - 1;
    } else {
      prepared_text_ += c;
    }
  }
}

void Query::SetParamInteger(std::u16string_view name, int32_t value) {
  bool found = false;
  for (Parameter& parameter : parameters_) {
    // Nameless entries come from a plain "?" and cannot be set by name, not even by an empty one.
    if (!parameter.name.empty() && EqualIgnoringCase(parameter.name, name)) {
      parameter.value = value;
      found = true;
    }
  }
  if (!found) throw ClientError(name_ + u": Parameter '" + std::u16string(name) + u"' not found");
}

void Query::Open() {
  if (Active()) return;
  if (!attachment_.Attached()) throw ClientError(u"Cannot perform operation -- DB is not open");
  if (transaction_ == ClientHandle{}) throw ClientError(u"Transaction is not active");
  std::vector<std::optional<int32_t>> values;
  // One value per "?", in text order, so a parameter used twice is passed twice.
  for (const size_t use : parameter_uses_) values.push_back(parameters_[use].value);
  // If the Cursor's constructor throws, cursor_ is still null and the query remains closed.
  cursor_ = std::make_unique<Cursor>(attachment_, transaction_, name_, prepared_text_, values);
}

void Query::Close() noexcept { cursor_.reset(); }

Cursor& Query::Rows() const {
  if (!cursor_) throw ClientError(name_ + u": Cannot perform this operation on a closed dataset");
  return *cursor_;
}

int Query::FieldCount() const { return cursor_ ? cursor_->FieldCount() : 0; }

const FieldInfo& Query::Field(int index) const { return Rows().Field(index); }

int Query::FieldByName(std::u16string_view name) const {
  // While closed, the name is looked up in an empty field list instead of through Rows(), which
  // would raise the closed dataset's error.
  return cursor_ ? cursor_->FieldByName(name) : FieldPosition({}, name, name_);
}

void Query::First() { Rows().First(); }

void Query::Next() { Rows().Next(); }

// A closed query counts as ended, so a loop on !Eof() does not start.
bool Query::Eof() const { return cursor_ ? cursor_->Eof() : true; }

std::u16string Query::AsString(int field) const { return Rows().AsString(field); }

void Query::AppendString(int field, std::u16string& out) const {
  Rows().AppendString(field, out);
}

int32_t Query::AsInteger(int field) const { return Rows().AsInteger(field); }

CurrencyValue Query::AsCurrency(int field) const { return Rows().AsCurrency(field); }

DateTimeValue Query::AsDateTime(int field) const { return Rows().AsDateTime(field); }
