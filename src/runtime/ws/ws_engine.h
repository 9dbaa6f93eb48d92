#pragma once
// The web-service engine: one object per connection that reads a service description, takes the parameters of one
// method, calls it and holds its results until the next call.
//
// Results are 0 for success and one of the negative WSError codes for failure; after a failure
// GetLastErrorText answers why, in one of the forms listed with WSError. No text the engine makes holds a password.
// A parameter index counts the method's parameters from 0 in their declared order; -1 names the return value.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ws/ws_value.h"

namespace rp::runtime::ws {

// Failure codes, with the form of the error text that goes with each ({} stands for a detail).
enum class WSError : int {
  None = 0,
  // "The service description cannot be read: {}"  (missing file, bad URL, not WSDL 1.1, bad schema)
  Description = -2,
  // "The service {} is not in the service description"
  // "The service {} has no SOAP 1.1 port"
  // "The method {} is not an operation of the service {}"
  // "The method definition names no method"   (it does not begin with <method name='...')
  // "The parameter {} is not one of the parameters of {}"
  Lookup = -3,
  // "Only document/literal bindings are supported; {} uses {}"
  Binding = -4,
  // "No method has been chosen"  (Invoke or a setter before SetMethodDefinition)
  // "There is no parameter {}"   (an index outside the method's parameters)
  // "The parameter {} of type {} cannot take the value {}"
  // "The parameter {} is an array of {}, not of {}" / "The parameter {} is not an array" / "... is an array"
  Parameter = -5,
  // "The option {} is not supported"          (an option given that this engine has no use for)
  // "The option {} is not valid: {}"          (an address that is no http or https URL, a port out of range)
  Option = -6,
  // "Cannot connect to {}: {}"                (refused, unknown host, TLS failure; the address without user)
  // "The service at {} did not answer within {} seconds"
  Transport = -7,
  // "The service answered with HTTP status {} {}"
  Http = -8,
  // "SOAP fault {}: {}"                       (the fault code and the fault string)
  Fault = -9,
  // "The service's answer is not a SOAP 1.1 response: {}"
  // "The service's answer is larger than {} bytes"
  // "The service's answer from {} was cut short: {}"  (the address without user)
  // "The service's answer holds a value {} for {} of type {}"
  Response = -10,
};

// The connection options, in the numbering the hosts use (see the web-service document in docs/).
struct WSOptionTexts {
  std::optional<std::u16string_view> text1, text2, text3, text4, text5, text6, text7, text8, text9;
};

class IWSEngine {
 public:
  virtual ~IWSEngine() = default;

  // Called once, right after the engine is made.
  virtual int Initialize() = 0;
  // Frees what the engine holds; the object may then be destroyed.
  virtual int Release() = 0;

  // Reads a WSDL 1.1 document: a path (relative to the working directory), a file: URL or an http(s) URL.
  virtual int LoadAssembly(std::u16string_view assembly) = 0;
  // Chooses the service: the text's part after its last dot names a service of the description.
  virtual int CreateClassInstance(std::u16string_view classText) = 0;
  // Chooses the operation named by the text's leading <method name='...'; clears the parameters and results.
  virtual int SetMethodDefinition(std::u16string_view definition) = 0;

  // The text of the last failure; empty when there was none.
  virtual std::u16string GetLastErrorText() const = 0;

  // Parameter setters. Each fails (WSError::Parameter) when the parameter's XSD type cannot take the value:
  // a number out of its range or with a fraction for an integer type, a text that is no lexical value of it.
  virtual int SetByteParameter(int index, std::int64_t value) = 0;
  virtual int SetSByteParameter(int index, std::int64_t value) = 0;
  virtual int SetInt16Parameter(int index, std::int64_t value) = 0;
  virtual int SetUInt16Parameter(int index, std::int64_t value) = 0;
  virtual int SetInt32Parameter(int index, std::int64_t value) = 0;
  virtual int SetUInt32Parameter(int index, std::int64_t value) = 0;
  virtual int SetInt64Parameter(int index, std::int64_t value) = 0;
  virtual int SetUInt64Parameter(int index, std::uint64_t value) = 0;
  virtual int SetSingleParameter(int index, float value) = 0;
  // A double; for an xs:duration parameter, seconds.
  virtual int SetDoubleParameter(int index, double value) = 0;
  // Null sets a null (nil) value.
  virtual int SetStringParameter(int index, std::optional<std::u16string_view> value) = 0;
  virtual int SetBooleanParameter(int index, bool value) = 0;
  // A decimal number as text ("-12.50").
  virtual int SetDecimalParameter(int index, std::u16string_view value) = 0;
  // ISO 8601: "2006-03-04T05:06:07.123456", optionally with a zone; a date alone for an xs:date parameter.
  virtual int SetDateTimeParameter(int index, std::u16string_view value) = 0;
  // An array parameter: every element checked as its setter would; Structure passes only an empty array.
  virtual int SetArrayParameter(int index, std::span<const WSVariant> elements, WSTypeCode elementType) = 0;

  // Calls the method with the parameters set; the parameters are cleared afterwards, whatever the outcome.
  // On success the results stay until the next Invoke or SetMethodDefinition.
  virtual int Invoke() = 0;

  // Options, in the order the connection applies them; each answers WSError::Option for an option given that
  // this engine does not take (see docs/). A null or empty text counts as not given.
  virtual int SetOptionA(std::optional<std::u16string_view> address) = 0;
  virtual int SetOptionsDE(std::optional<std::u16string_view> text4, std::optional<std::u16string_view> text5) = 0;
  // User and password; `flag` set: they go with the first request, else only when the service asks.
  virtual int SetOptionsBC(std::optional<std::u16string_view> user, std::optional<std::u16string_view> password,
                           bool flag) = 0;
  virtual int SetOptionF(std::optional<std::u16string_view> text6) = 0;
  // A proxy: host (text 7), port (number 1 as decimal digits, "0" for the scheme's default), user and password
  // (texts 8, 9). The other arguments must be empty and 0.
  virtual int SetOptionsGHI(std::optional<std::u16string_view> g1, std::optional<std::u16string_view> proxyHost,
                            std::optional<std::u16string_view> proxyPort, std::optional<std::u16string_view> g4,
                            std::optional<std::u16string_view> proxyUser,
                            std::optional<std::u16string_view> proxyPassword, std::int32_t g7, std::int32_t g8,
                            std::optional<std::u16string_view> g9) = 0;
  // The time-out of a call in seconds; 0 means 30.
  virtual int SetOptionN(std::int32_t seconds) = 0;
  // Ignored: relative paths are the working directory's.
  virtual int SetBaseDirectory(std::u16string_view folder) = 0;

  // The .NET name of a parameter's type (-1: the return value): "System.Int32", "System.Int32[]" for an array of
  // simple values, "<Service>.<Type>" for a structure or an array of structures. Empty when there is no such
  // parameter or no method.
  virtual std::u16string GetParameterTypeName(int index) const = 0;
  // The value of a result (-1: the return value; else an out or in-out parameter). Empty for none; Null for nil.
  virtual WSVariant GetResultValue(int index) const = 0;
  // The values of an array result, or the fields of a structure result; answers their count (negative: failure).
  virtual int GetResultValues(int index, std::vector<WSVariant>& values) const = 0;
  // The structures of an array-of-structures result (a single structure gives one); answers their count.
  virtual int GetStructureArray(int index, std::vector<WSStructure>& rows) const = 0;
};

// Makes the SOAP 1.1 engine (HTTP and HTTPS).
std::unique_ptr<IWSEngine> MakeSoapEngine();

// The engine that connections use: MakeSoapEngine, unless a test replaced it. Answers the factory it replaced.
using WSEngineFactory = std::function<std::unique_ptr<IWSEngine>()>;
std::unique_ptr<IWSEngine> CreateWSEngine();
WSEngineFactory ReplaceWSEngineFactory(WSEngineFactory factory);

}  // namespace rp::runtime::ws
