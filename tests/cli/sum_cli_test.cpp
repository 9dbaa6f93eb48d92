// The sum of a column or of an expression over every row, as a user asks for it: a decimal sum exact to its last
// place, a number sum the rows' values added in their order, nulls left out.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "program_run.h"

namespace {

using rp::test::RunProgram;

constexpr int kRows = 3000;

// The row's values: x a number (1e16 in the first row, then ones, so that only the rows' order gives the sum), n a
// whole number and p a decimal of two places; each null in some rows.
std::optional<double> X(int i) {
  return i == 1 ? 1e16 : i % 7 == 0 ? std::nullopt : std::optional<double>(1);
}
std::optional<std::int64_t> N(int i) {
  return i % 11 == 0 ? std::nullopt : std::optional<std::int64_t>(i % 50 + 1);
}
std::optional<std::int64_t> PCents(int i) {
  return i % 13 == 0 ? std::nullopt : std::optional<std::int64_t>(12345678901234 + i % 97);
}

std::string Script() {
  const std::string path = ::testing::TempDir() + "sum_rows.sql";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "CREATE TABLE t(id INTEGER PRIMARY KEY, x DOUBLE, n INTEGER, p DECIMAL(14,2));\n"
      << "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < " << kRows << ")\n"
      << "INSERT INTO t SELECT i, CASE WHEN i = 1 THEN 1e16 WHEN i % 7 = 0 THEN NULL ELSE 1 END, "
         "CASE WHEN i % 11 = 0 THEN NULL ELSE i % 50 + 1 END, "
         "CASE WHEN i % 13 = 0 THEN NULL ELSE 123456789012.34 + i % 97 * 0.01 END FROM r;\n";
  return path;
}

// A number as the evaluator writes it: 15 significant digits.
std::string NumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15G", value);
  return text;
}

std::string CentsText(std::int64_t cents) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

TEST(Sum, OverEveryRowADecimalSumIsExactAndANumberSumAddsInRowOrder) {
  double x = 0, nx = 0;
  std::int64_t p = 0, np = 0;
  for (int i = 1; i <= kRows; ++i) {
    if (X(i)) x += *X(i);
    if (N(i) && X(i)) nx += static_cast<double>(*N(i)) * *X(i);
    if (PCents(i)) p += *PCents(i);
    if (N(i) && PCents(i)) np += *N(i) * *PCents(i);
  }
  const std::string script = Script();
  const struct {
    const char* expression;
    std::string sum;
  } cases[] = {
      {"sum(x for all)", NumberText(x)},
      {"sum(n * x for all)", NumberText(nx)},
      {"sum(p for all)", CentsText(p)},
      {"sum(n * p for all)", CentsText(np)},
  };
  for (const auto& c : cases) {
    const auto run = RunProgram({"--db", script, "--from-sql", "select * from t", "style(type=grid)", "--retrieve",
                                 "--describe", std::string("evaluate('") + c.expression + "', 1)"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.sum + "\n") << c.expression;
  }
}

}  // namespace
