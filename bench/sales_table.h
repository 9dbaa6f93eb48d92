#pragma once
// The benchmark table: `count` sales rows, the same on every run. Each column is a fixed function of the row
// number, so a table of ten times the rows holds ten times the same mix of values.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/db/db_transaction.h"
#include "runtime/files/text_encoding.h"

namespace rp::bench {

inline constexpr std::u16string_view kSalesTable =
    u"create table sales(id integer primary key, region varchar(12), customer varchar(24), product varchar(24), "
    u"qty integer, price decimal(10,2), discount double, sold date)";

// The definition that retrieves the whole table.
inline constexpr std::u16string_view kSalesDefinition =
    u"release 11.5;\ntable(column=(type=long name=id dbname=\"sales.id\" key=yes update=yes) "
    u"column=(type=char(12) name=region dbname=\"sales.region\" update=yes) "
    u"column=(type=char(24) name=customer dbname=\"sales.customer\" update=yes) "
    u"column=(type=char(24) name=product dbname=\"sales.product\" update=yes) "
    u"column=(type=long name=qty dbname=\"sales.qty\" update=yes) "
    u"column=(type=decimal(2) name=price dbname=\"sales.price\" update=yes) "
    u"column=(type=number name=discount dbname=\"sales.discount\" update=yes) "
    u"column=(type=date name=sold dbname=\"sales.sold\" update=yes) "
    u"retrieve=\"select id, region, customer, product, qty, price, discount, sold from sales\" update=\"sales\" "
    u"updatewhere=0)";

inline std::u16string Padded(const char* prefix, std::int64_t number, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%0*lld", prefix, digits, static_cast<long long>(number));
  return runtime::Utf8ToUtf16(text);
}

// The values of row `i` (from 1) in column order.
inline std::vector<runtime::DbValue> SalesRow(std::int64_t i) {
  std::vector<runtime::DbValue> row;
  row.emplace_back(i);
  row.emplace_back(runtime::Utf8ToUtf16(std::string("Region ") + static_cast<char>('A' + i * 7 % 20)));
  row.emplace_back(Padded("Customer ", i * 7919 % 100003, 6));
  row.emplace_back(Padded("Product ", i * 104729 % 2003, 4));
  row.emplace_back(std::int64_t{1 + i * 31 % 50});
  row.emplace_back(static_cast<double>(100 + i * 613 % 99901) / 100.0);
  row.emplace_back(static_cast<double>(i * 13 % 30) / 100.0);
  const int day = static_cast<int>(i * 17 % 1800);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2020 + day / 360, 1 + day / 30 % 12, 1 + day % 28);
  row.emplace_back(runtime::Utf8ToUtf16(date));
  return row;
}

// Makes the database file with `count` rows in one transaction. The reason of a failure, or empty.
inline std::u16string MakeSalesDatabase(const std::string& path, std::int64_t count) {
  std::remove(path.c_str());
  auto db = runtime::DbTransaction::Open(runtime::Utf8ToUtf16(path));
  if (!db->Connected() || !db->ExecSql(kSalesTable) ||
      !db->Prepare(u"insert into sales values (?, ?, ?, ?, ?, ?, ?, ?)")) {
    return db->ErrorText();
  }
  for (std::int64_t i = 1; i <= count; ++i) {
    if (!db->Bind(SalesRow(i)) || !db->Execute() || !db->Reset()) {
      return db->ErrorText();
    }
  }
  db->Close();
  return db->Commit() ? std::u16string() : db->ErrorText();
}

}  // namespace rp::bench
