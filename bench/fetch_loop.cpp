// The floor of the label export: what the client library alone costs to bring the
// same rows to the client. Attaches, prepares `select * from SOURCE`, describes it,
// gives every column a buffer, executes, fetches every row and drops it, detaches.
//
// Usage:
//   fetch_loop [--user NAME] [--quick-exit] DATABASE PASSWORD SOURCE
//
//   DATABASE      host and path as the client library takes it, e.g. localhost/3050:/data/x.fdb
//   PASSWORD      the user's password (user SYSDBA unless --user names another)
//   SOURCE        what follows "select * from": a relation, or a procedure call such as
//                 "ETYK_BENCH_P_DANE(1, 0)"
//   --quick-exit  after the detach, end the process with _Exit: skips the client
//                 library's exit-time thread join (about 50 ms)
//
// Prints one line on standard output:
//   rows=R columns=C row_buffer_bytes=B value_bytes=V
// where B is the size of one row's buffers as the statement describes them (declared
// widths, VARCHAR length words and null indicators) and V the bytes of the non-NULL
// values actually fetched, summed over all rows. Exit status 0, or 1 with the
// client library's error text on standard error.
#include <ibase.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDialect = 3;
constexpr ISC_STATUS kEndOfCursor = 100;

class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The status vector of one call; Check turns an error into ServerError with the
/// client library's texts, prefixed by the call's name.
class Status {
 public:
  ISC_STATUS* Vector() { return vector_; }
  bool Failed() const { return vector_[0] == 1 && vector_[1] != 0; }

  void Check(const char* call) {
    if (!Failed()) return;
    std::string text = call;
    const ISC_STATUS* cursor = vector_;
    char line[1024];
    while (fb_interpret(line, sizeof line, &cursor) > 0) {
      text += "\n  ";
      text += line;
    }
    throw ServerError(text);
  }

 private:
  ISC_STATUS_ARRAY vector_ = {};
};

void AppendParameter(std::string& dpb, char tag, const std::string& value) {
  dpb += tag;
  dpb += static_cast<char>(value.size());
  dpb += value;
}

class Attachment {
 public:
  Attachment(const std::string& database, const std::string& user, const std::string& password) {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    AppendParameter(dpb, isc_dpb_user_name, user);
    AppendParameter(dpb, isc_dpb_password, password);
    AppendParameter(dpb, isc_dpb_lc_ctype, "NONE");
    Status status;
    isc_attach_database(status.Vector(), 0, database.c_str(), &handle_,
                        static_cast<short>(dpb.size()), dpb.data());
    status.Check("isc_attach_database");
  }
  ~Attachment() {
    if (handle_ == 0) return;
    Status status;
    isc_detach_database(status.Vector(), &handle_);
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  void Detach() {
    Status status;
    isc_detach_database(status.Vector(), &handle_);
    status.Check("isc_detach_database");
  }
  isc_db_handle* Handle() { return &handle_; }

 private:
  isc_db_handle handle_ = 0;
};

class Transaction {
 public:
  explicit Transaction(Attachment& attachment) {
    static const char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                isc_tpb_rec_version, isc_tpb_nowait};
    Status status;
    isc_start_transaction(status.Vector(), &handle_, 1, attachment.Handle(),
                          static_cast<unsigned short>(sizeof kTpb), kTpb);
    status.Check("isc_start_transaction");
  }
  ~Transaction() {
    if (handle_ == 0) return;
    Status status;
    isc_rollback_transaction(status.Vector(), &handle_);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit() {
    Status status;
    isc_commit_transaction(status.Vector(), &handle_);
    status.Check("isc_commit_transaction");
  }
  isc_tr_handle* Handle() { return &handle_; }

 private:
  isc_tr_handle handle_ = 0;
};

/// An output descriptor with room for `columns` columns.
class Descriptor {
 public:
  explicit Descriptor(short columns) : storage_(ByteSize(columns) / sizeof(std::max_align_t) + 1) {
    Get()->version = SQLDA_VERSION1;
    Get()->sqln = columns;
  }
  XSQLDA* Get() { return reinterpret_cast<XSQLDA*>(storage_.data()); }

 private:
  // XSQLDA_LENGTH, without its signed arithmetic.
  static std::size_t ByteSize(short columns) {
    return sizeof(XSQLDA) + (static_cast<std::size_t>(columns) - 1) * sizeof(XSQLVAR);
  }

  std::vector<std::max_align_t> storage_;
};

class Statement {
 public:
  Statement(Attachment& attachment, Transaction& transaction, const std::string& text)
      : transaction_(transaction), output_(std::make_unique<Descriptor>(1)) {
    Status status;
    isc_dsql_allocate_statement(status.Vector(), attachment.Handle(), &handle_);
    status.Check("isc_dsql_allocate_statement");
    isc_dsql_prepare(status.Vector(), transaction.Handle(), &handle_, 0, text.c_str(), kDialect,
                     output_->Get());
    status.Check("isc_dsql_prepare");
    const short columns = output_->Get()->sqld;
    if (columns > output_->Get()->sqln) {
      output_ = std::make_unique<Descriptor>(columns);
      isc_dsql_describe(status.Vector(), &handle_, SQLDA_VERSION1, output_->Get());
      status.Check("isc_dsql_describe");
    }
    BindBuffers();
  }
  ~Statement() {
    if (handle_ == 0) return;
    Status status;
    isc_dsql_free_statement(status.Vector(), &handle_, DSQL_drop);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Execute() {
    Status status;
    isc_dsql_execute(status.Vector(), transaction_.Handle(), &handle_, SQLDA_VERSION1, nullptr);
    status.Check("isc_dsql_execute");
  }

  /// Fetches the next row into the buffers; false at the end of the rows.
  bool Fetch() {
    Status status;
    const ISC_STATUS result =
        isc_dsql_fetch(status.Vector(), &handle_, SQLDA_VERSION1, output_->Get());
    if (result == kEndOfCursor) return false;
    status.Check("isc_dsql_fetch");
    return true;
  }

  /// Bytes of the current row's non-NULL values: the used length of a VARCHAR,
  /// the declared length of everything else.
  std::size_t ValueBytes() {
    std::size_t bytes = 0;
    XSQLDA* sqlda = output_->Get();
    for (short i = 0; i < sqlda->sqld; ++i) {
      const XSQLVAR& column = sqlda->sqlvar[i];
      if ((column.sqltype & 1) != 0 && *column.sqlind == -1) continue;
      if ((column.sqltype & ~1) == SQL_VARYING) {
        std::uint16_t used = 0;
        std::memcpy(&used, column.sqldata, sizeof used);
        bytes += used;
      } else {
        bytes += static_cast<std::size_t>(column.sqllen);
      }
    }
    return bytes;
  }

  short Columns() { return output_->Get()->sqld; }
  std::size_t RowBufferBytes() const { return row_buffer_bytes_; }

  void Close() {
    Status status;
    isc_dsql_free_statement(status.Vector(), &handle_, DSQL_drop);
    status.Check("isc_dsql_free_statement");
  }

 private:
  /// One block for the whole row: each value aligned for its type, then its null
  /// indicator.
  void BindBuffers() {
    XSQLDA* sqlda = output_->Get();
    std::vector<std::size_t> offsets;
    std::size_t size = 0;
    for (short i = 0; i < sqlda->sqld; ++i) {
      const XSQLVAR& column = sqlda->sqlvar[i];
      std::size_t length = static_cast<std::size_t>(column.sqllen);
      if ((column.sqltype & ~1) == SQL_VARYING) length += sizeof(std::uint16_t);
      size = (size + 7) & ~std::size_t{7};
      offsets.push_back(size);
      size += length;
      size = (size + 1) & ~std::size_t{1};
      offsets.push_back(size);
      size += sizeof(short);
    }
    row_buffer_bytes_ = size;
    row_.assign(size / sizeof(std::max_align_t) + 1, std::max_align_t{});
    char* base = reinterpret_cast<char*>(row_.data());
    for (short i = 0; i < sqlda->sqld; ++i) {
      XSQLVAR& column = sqlda->sqlvar[i];
      const auto index = static_cast<std::size_t>(i) * 2;
      column.sqldata = base + offsets[index];
      column.sqlind = reinterpret_cast<short*>(base + offsets[index + 1]);
    }
  }

  Transaction& transaction_;
  isc_stmt_handle handle_ = 0;
  std::unique_ptr<Descriptor> output_;
  std::vector<std::max_align_t> row_;
  std::size_t row_buffer_bytes_ = 0;
};

struct Options {
  std::string user = "SYSDBA";
  bool quick_exit = false;
  std::vector<std::string> positional;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quick-exit") {
      options.quick_exit = true;
    } else if (argument == "--user" && i + 1 < argc) {
      options.user = argv[++i];
    } else {
      options.positional.push_back(argument);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.positional.size() != 3) {
    std::fprintf(stderr,
                 "usage: fetch_loop [--user NAME] [--quick-exit] DATABASE PASSWORD SOURCE\n");
    return 2;
  }
  try {
    std::size_t rows = 0;
    std::size_t value_bytes = 0;
    short columns = 0;
    std::size_t row_buffer_bytes = 0;
    {
      Attachment attachment(options.positional[0], options.user, options.positional[1]);
      {
        Transaction transaction(attachment);
        Statement statement(attachment, transaction, "select * from " + options.positional[2]);
        columns = statement.Columns();
        row_buffer_bytes = statement.RowBufferBytes();
        statement.Execute();
        while (statement.Fetch()) {
          ++rows;
          value_bytes += statement.ValueBytes();
        }
        statement.Close();
        transaction.Commit();
      }
      attachment.Detach();
    }
    std::printf("rows=%zu columns=%d row_buffer_bytes=%zu value_bytes=%zu\n", rows, columns,
                row_buffer_bytes, value_bytes);
  } catch (const ServerError& error) {
    std::fprintf(stderr, "fetch_loop: %s\n", error.what());
    return 1;
  }
  if (options.quick_exit) {
    std::fflush(stdout);
    std::_Exit(0);
  }
  return 0;
}
