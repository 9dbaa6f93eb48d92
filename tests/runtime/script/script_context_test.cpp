/*
 * Tests the script layer: global functions, host settings of a context, the argument cursor of a
 * call, value conversions and the process-wide runtime mode. Functions go in through Register,
 * come out of Find as a status, a result type and a handle, and run through the static Invoke,
 * which needs only the handle and the arguments. Values travel as ScriptValue, whose readers give
 * an empty optional when the kind does not fit. The runtime mode and user presence belong to the
 * whole process, so the test that changes them puts them back.
 */
#include "runtime/script/script_context.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/script/host_runtime.h"
#include "runtime/script/script_call.h"

namespace rp::runtime {
namespace {

using T = ScriptType;
using Registry = GlobalFunctionRegistry;

// A null or non-text argument adds nothing, so the result is text even when no argument holds any.
std::optional<ScriptValue> Concat(std::span<const ScriptValue> arguments) {
  std::u16string out;
  for (const ScriptValue& value : arguments) {
    if (const auto* text = value.TextValue()) out += *text;
  }
  return ScriptValue::Text(out);
}

TEST(GlobalFunctions, FindsByNameAndArgumentTypes) {
  ScriptContext context;
  Registry& functions = context.GlobalFunctions();
  functions.Register(u"Concat", {T::String, T::String}, T::String, Concat);
  functions.Register(u"twice", {T::Double}, T::Double, [](std::span<const ScriptValue> a) {
    return std::optional(ScriptValue::Number(*a[0].ToDouble() * 2));
  });
  // Both overloads share a name but differ in result type, so the cases below can tell from
  // result_type alone which one Find chose.
  functions.Register(u"twice", {T::Integer}, T::Integer, [](std::span<const ScriptValue> a) {
    return std::optional(ScriptValue::Whole(T::Integer, *a[0].WholeValue() * 2));
  });
  functions.Register(u"daysince", {T::DateTime}, T::Double, [](auto) { return std::optional(ScriptValue::Number(1)); });

  // A failed lookup is expected to report String whatever was registered: daysince returns Double,
  // yet asking with a Time gives String. The status therefore has to be read before the result
  // type.
  const struct {
    std::u16string_view name;
    std::vector<ScriptType> types;
    Registry::FindStatus status;
    ScriptType result;
  } cases[] = {
      {u"concat", {T::String, T::String}, Registry::FindStatus::Found, T::String},
      {u"CONCAT", {T::String, T::String}, Registry::FindStatus::Found, T::String},
      {u"concat", {T::String}, Registry::FindStatus::ArgumentsDoNotFit, T::String},
      {u"concat", {T::String, T::Double}, Registry::FindStatus::ArgumentsDoNotFit, T::String},
      {u"missing", {}, Registry::FindStatus::NotFound, T::String},
      {u"twice", {T::Double}, Registry::FindStatus::Found, T::Double},  // exact match wins
      {u"twice", {T::Integer}, Registry::FindStatus::Found, T::Integer},
      {u"twice", {T::Decimal}, Registry::FindStatus::Found, T::Double},  // a number type fits
      {u"daysince", {T::Date}, Registry::FindStatus::Found, T::Double},  // a date column fits a date-time
      {u"daysince", {T::Time}, Registry::FindStatus::ArgumentsDoNotFit, T::String},
  };
  for (const auto& c : cases) {
    const auto found = functions.Find(c.name, c.types);
    EXPECT_EQ(found.status, c.status) << ::testing::PrintToString(std::u16string(c.name));
    EXPECT_EQ(found.result_type, c.result);
    // The handle is non-null exactly when the status is Found, so testing either one is enough.
    EXPECT_EQ(found.handle != nullptr, c.status == Registry::FindStatus::Found);
  }
}

// Every failure of Invoke comes back as an empty optional: a wrong count, a null handle, a
// function that throws and one that returns nothing. The exception thrown by "fails" does not
// reach the caller.
TEST(GlobalFunctions, InvokesAndSurvivesHostFailures) {
  Registry functions;
  functions.Register(u"concat", {T::String, T::String}, T::String, Concat);
  functions.Register(u"fails", {}, T::String,
                     [](auto) -> std::optional<ScriptValue> { throw std::runtime_error("x"); });
  functions.Register(u"nothing", {}, T::String, [](auto) { return std::optional<ScriptValue>(); });

  const std::vector<ScriptType> two = {T::String, T::String};
  const auto concat = functions.Find(u"concat", two).handle;
  const ScriptValue args[] = {ScriptValue::Text(u"ab"), ScriptValue::Text(u"cd")};
  EXPECT_EQ(*Registry::Invoke(concat, args)->TextValue(), u"abcd");
  EXPECT_FALSE(Registry::Invoke(concat, std::span(args, 1)));  // wrong count
  EXPECT_FALSE(Registry::Invoke(nullptr, args));
  EXPECT_FALSE(Registry::Invoke(functions.Find(u"fails", {}).handle, {}));
  EXPECT_FALSE(Registry::Invoke(functions.Find(u"nothing", {}).handle, {}));

  // Replacing or removing a function leaves a handle found before still usable.
  functions.Register(u"concat", two, T::String, [](auto) { return std::optional(ScriptValue::Text(u"new")); });
  EXPECT_EQ(*Registry::Invoke(concat, args)->TextValue(), u"abcd");
  // Registering the same name and types again replaces the entry, so a new lookup runs the new
  // function while the older handle still joins the texts.
  EXPECT_EQ(*Registry::Invoke(functions.Find(u"concat", two).handle, args)->TextValue(), u"new");
  // Removal ignores case as lookup does, and the second call returns false because nothing is left
  // to remove.
  EXPECT_TRUE(functions.Unregister(u"Concat", two));
  EXPECT_FALSE(functions.Unregister(u"concat", two));
  // With its only signature gone the name itself is unknown, hence NotFound and not
  // ArgumentsDoNotFit.
  EXPECT_EQ(functions.Find(u"concat", two).status, Registry::FindStatus::NotFound);
  EXPECT_EQ(*Registry::Invoke(concat, args)->TextValue(), u"abcd");
}

TEST(ScriptContext, HostTextsNoDialogAndCallbacks) {
  ScriptContext context;
  EXPECT_FALSE(context.NoDialog());
  context.SetNoDialog(true);
  EXPECT_TRUE(context.NoDialog());
  EXPECT_EQ(context.HostText(ScriptContext::kApplicationName), u"");
  context.SetHostText(ScriptContext::kApplicationName, u"Orders");
  // Text set through the constant is read back at index 8, which pins the constant's value. An
  // index that was not set reads as empty text.
  EXPECT_EQ(context.HostText(8), u"Orders");
  EXPECT_EQ(context.HostText(7), u"");

  // Without a callback the window is 0. With one, its answer is passed on unchanged: 42 + 1 = 43.
  EXPECT_EQ(context.ObjectWindow({42}), 0u);
  context.SetObjectWindowCallback([](ScriptObject object) { return object.handle + 1; });
  EXPECT_EQ(context.ObjectWindow({42}), 43u);
  void* registered = nullptr;
  context.RegisterModule(&registered);  // no callback: nothing happens
  context.SetModuleCallback([&](void* module) { registered = module; });
  context.RegisterModule(&context);
  EXPECT_EQ(registered, &context);
}

TEST(ScriptCall, TakesArgumentsInOrder) {
  ScriptContext context;
  // Each read below uses up one argument even when it yields nothing. The null string is consumed
  // by its failed NextString, so the following NextLong meets -3.75.
  ScriptCall call(context, {ScriptValue::Object({7}), ScriptValue::Text(u"text"), ScriptValue::Null(T::String),
                            ScriptValue::Number(-3.75), ScriptValue::Number(1e12),
                            ScriptValue::Whole(T::Integer, 40000), ScriptValue::Whole(T::Integer, 5)});
  EXPECT_EQ(call.ArgumentCount(), 7u);
  EXPECT_EQ(call.NextObject(), ScriptObject{7});
  EXPECT_EQ(call.NextString(), u"text");
  EXPECT_FALSE(call.NextString());  // null
  // The fraction is cut toward zero: rounding down would give -4.
  EXPECT_EQ(call.NextLong(), -3);   // whole part
  EXPECT_FALSE(call.NextLong());    // out of range
  // 40000 is above 32767, the largest signed 16-bit number, and is refused instead of wrapping to
  // a negative one.
  EXPECT_FALSE(call.NextShort());   // out of 16-bit range
  // The pointer leads into the call's own argument list, so the 6 written through it shows up in
  // Arguments()[6]. The assertion guards the write that follows.
  ScriptValue* reference = call.NextReference();
  ASSERT_TRUE(reference);
  *reference = ScriptValue::Whole(T::Integer, 6);
  EXPECT_FALSE(call.NextReference());  // none left
  EXPECT_FALSE(call.NextString());
  EXPECT_EQ(call.Arguments()[6].WholeValue(), 6);

  call.SetReturnValue(ScriptValue::Boolean(1));
  EXPECT_EQ(call.ReturnValue()->WholeValue(), 1);
  call.SignalError(12, u"fngrTitle");
  // The first error is kept: 13 arrives after 12 and changes neither the number nor the function
  // name.
  call.SignalError(13, u"other");
  EXPECT_EQ(call.ErrorNumber(), 12);
  EXPECT_EQ(call.ErrorFunction(), u"fngrTitle");
}

TEST(ScriptValue, ReadersAnswerOnlyForTheirKind) {
  EXPECT_FALSE(ScriptValue::Null(T::String).TextValue());
  EXPECT_FALSE(ScriptValue::Number(1).TextValue());
  EXPECT_EQ(ScriptValue::Character(u'x').WholeValue(), u'x');
  // A boolean keeps the number it was made with, so -1 is not turned into 1.
  EXPECT_EQ(ScriptValue::Boolean(-1).ToDouble(), -1.0);
  // Text is not parsed as a number, even when it consists of digits.
  EXPECT_FALSE(ScriptValue::Text(u"1").ToDouble());
  EXPECT_FALSE(ScriptValue::Null(T::Double).ToDouble());
  DateTime date;
  date.year = 120;
  EXPECT_EQ(ScriptValue::OfDateTime(T::DateTime, date).DateTimeValue()->year, 120);
  EXPECT_TRUE(IsNumberType(T::Double));
  EXPECT_TRUE(IsNumberType(static_cast<ScriptType>(21)));
  EXPECT_FALSE(IsNumberType(T::Decimal));
  EXPECT_FALSE(IsNumberType(T::String));
}

TEST(ScriptValue, NumbersAndDecimalsConvertIntoEachOther) {
  Decimal tenth;
  ASSERT_EQ(shDecFromText(tenth, u"12.5"), 0);
  // 12.5 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(ScriptValue::OfDecimal(tenth).ToDouble(), 12.5);
  EXPECT_FALSE(ScriptValue::OfDecimal(Decimal::Null()).ToDouble());
  // 0.1 has no exact binary form, yet its decimal must read "0.1" and not the long expansion of
  // the stored double. Infinity and text have no decimal at all.
  const struct {
    ScriptValue value;
    const char16_t* text;  // null: no decimal
  } cases[] = {
      {ScriptValue::Number(0.1), u"0.1"},
      {ScriptValue::Whole(T::Integer, -7), u"-7"},
      {ScriptValue::Number(std::numeric_limits<double>::infinity()), nullptr},
      {ScriptValue::Text(u"1"), nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<Decimal> decimal = c.value.ToDecimal();
    // Stopping here on a mismatch ensures that c.text is not null when the text is compared below.
    ASSERT_EQ(decimal.has_value(), c.text != nullptr) << (c.text ? "has one" : "has none");
    if (decimal) {
      EXPECT_EQ(shDecToText(*decimal), c.text);
    }
  }
}

TEST(HostRuntime, ModeAndUserPresenceAreWhatTheHostSet) {
  // These first checks need the process still in its initial state, so a test that runs earlier
  // must not leave a mode or a user set.
  EXPECT_EQ(shRuntimeMode(), 0u);
  EXPECT_FALSE(UserIsPresent());  // no message box waits for a user nobody said was there
  SetRuntimeMode(kRuntimeModeWebServer);
  SetUserPresent(true);
  EXPECT_EQ(shRuntimeMode(), 0x10002u);
  EXPECT_TRUE(UserIsPresent());
  SetRuntimeMode(0);
  SetUserPresent(false);
}

TEST(HostRuntime, UniqueNumbersAreNeverRepeatedAcrossThreads) {
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  // All inner vectors exist before the first thread starts and each thread appends only to its
  // own, so no lock is needed.
  std::vector<std::vector<std::uint32_t>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kEach; ++i) {
        taken[t].push_back(shUniqueNumber());
      }
    });
  }
  // Joining must come before the numbers are read, and a std::thread destroyed while still
  // joinable would end the process.
  for (auto& thread : threads) {
    thread.join();
  }
  std::set<std::uint32_t> all;
  for (const auto& numbers : taken) {
    all.insert(numbers.begin(), numbers.end());
  }
  // The set drops duplicates, so it reaches 4 * 5000 = 20000 entries only if no number was handed
  // out twice.
  EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
  EXPECT_EQ(all.count(0), 0u);
}

}  // namespace
}  // namespace rp::runtime
