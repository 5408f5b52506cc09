// Peak memory of the label data query's row store: opens a relation, moves to
// the end (or stays on the first row with --first-only), prints the rows and
// the store's bytes. Run under /usr/bin/time -v for the peak resident size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/client_library.h"
#include "db/connect_to_database.h"
#include "db/open_label_query.h"
#include "text/code_page.h"
#include "text/utf.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: row_store_memory HOST PATH PASSWORD [RELATION] [--first-only]\n");
    return 2;
  }
  const bool first_only = argc > 5 && std::strcmp(argv[5], "--first-only") == 0;
  ClientLibrary library;
  Database db(library, CodePage::ForNumber(1250));
  Transaction& main_transaction = db.AddTransaction();
  Transaction& read_transaction = db.AddTransaction();
  Query& query = read_transaction.AddQuery(u"IBQuery1");
  if (const auto refusal =
          ConnectToDatabase(db, main_transaction, FromUtf8(argv[1]), FromUtf8(argv[2]), u"",
                            u"SYSDBA", FromUtf8(argv[3]))) {
    std::fprintf(stderr, "row_store_memory: %s\n%s\n", ToUtf8(refusal->error_text).c_str(),
                 ToUtf8(refusal->no_access_text).c_str());
    return 1;
  }
  OpenLabelQuery(read_transaction, query, argc > 4 ? FromUtf8(argv[4]) : u"LABELS", u"");
  size_t text_units = 0;
  if (!first_only) {
    for (; !query.Eof(); query.Next()) {
      for (int i = 0; i < query.FieldCount(); ++i) {
        if (query.Field(i).type == FieldType::ftWideString) text_units += query.AsString(i).size();
      }
    }
  }
  std::printf("fields=%d rows=%zu store_bytes=%zu store_bytes_per_row=%.1f text_units=%zu\n",
              query.FieldCount(), query.FetchedRowCount(), query.StoredBytes(),
              query.FetchedRowCount() ? static_cast<double>(query.StoredBytes()) /
                                            static_cast<double>(query.FetchedRowCount())
                                      : 0.0,
              text_units);
  DisconnectDatabase(db);
  return 0;
}
