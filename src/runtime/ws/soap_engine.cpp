// The SOAP 1.1 engine: a WSDL 1.1 description, one service of it, one document/literal operation at a time.

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"
#include "runtime/ws/http_transport.h"
#include "runtime/ws/soap_message.h"
#include "runtime/ws/ws_engine.h"
#include "runtime/ws/wsdl_reader.h"

namespace rp::runtime::ws {

namespace {

// The largest description or answer read; a larger one fails rather than filling the memory.
constexpr std::size_t kMaxDocumentBytes = 64u << 20;
constexpr long kDefaultTimeoutSeconds = 30;

std::u16string Widen(std::string_view text) {
  return Utf8ToUtf16(text);
}

bool Given(const std::optional<std::u16string_view>& text) {
  return text && !text->empty();
}

// The path of a file: URL ("file:///srv/a.wsdl", "file://localhost/srv/a.wsdl", "file:a.wsdl"), its %XX escapes
// decoded; nothing for a URL that names another host.
std::optional<std::string> FileUrlPath(std::string_view url) {
  url.remove_prefix(5);
  if (url.starts_with("//")) {
    url.remove_prefix(2);
    if (url.starts_with("localhost/")) url.remove_prefix(9);
    if (!url.starts_with("/")) return std::nullopt;
  }
  std::string path;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() + 0 && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      path += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

bool ReadFileBounded(const std::string& path, std::string& bytes, std::u16string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = u"cannot open " + Widen(path);
    return false;
  }
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > kMaxDocumentBytes) {
    error = Widen(path) + u" is larger than " + shNumberText(kMaxDocumentBytes) + u" bytes";
    return false;
  }
  file.seekg(0);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  if (!file.read(bytes.data(), size)) {
    error = u"cannot read " + Widen(path);
    return false;
  }
  return true;
}

// A header value must not break the request: line breaks and quotes of a description's action are dropped.
std::string HeaderSafe(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '"' && c != '\0') out += c;
  return out;
}

class SoapEngine final : public IWSEngine {
 public:
  int Initialize() override { return 0; }

  int Release() override {
    description_ = {};
    serviceName_.clear();
    operationName_.clear();
    service_ = nullptr;
    operation_ = nullptr;
    parameters_.clear();
    ClearResults();
    return 0;
  }

  int LoadAssembly(std::u16string_view assembly) override {
    std::u16string reason;
    std::string bytes;
    std::string text = Utf16ToUtf8(assembly);
    bool read = false;
    if (shStartsWithKeyword(assembly, u"http:") || shStartsWithKeyword(assembly, u"https:")) {
      std::string shown;
      if (!IsHttpUrl(text, &shown)) {
        reason = u"the address is no http or https URL";
      } else {
        HttpSettings settings = settings_;
        settings.maxResponseBytes = kMaxDocumentBytes;
        HttpResponse response = http_.Get(text, settings);
        read = TransportSucceeded(response, shown, reason);
        if (read && (response.status < 200 || response.status > 299)) {
          reason = u"the service answered with HTTP status " + shNumberText(response.status);
          read = false;
        }
        if (read) bytes = std::move(response.body);
      }
    } else if (shStartsWithKeyword(assembly, u"file:")) {
      std::optional<std::string> path = FileUrlPath(text);
      if (!path)
        reason = u"a file: URL names a file of this machine";
      else
        read = ReadFileBounded(*path, bytes, reason);
    } else {
      read = ReadFileBounded(text, bytes, reason);
    }
    WsdlDescription description;
    if (read && !ReadWsdl(bytes, description, reason)) read = false;
    if (!read) return Fail(WSError::Description, u"The service description cannot be read: " + reason);
    description_ = std::move(description);
    // A connection sends again only the texts that changed: the service and method chosen before stay chosen
    // when the new description has them.
    ChooseService(description_.FindService(serviceName_));
    return 0;
  }

  int CreateClassInstance(std::u16string_view classText) override {
    std::u16string_view name =
        classText.substr(classText.rfind(u'.') == std::u16string_view::npos ? 0 : classText.rfind(u'.') + 1);
    const WsdlService* service = description_.FindService(Utf16ToUtf8(name));
    if (!service || service->address.empty()) ChooseService(nullptr);
    if (!service)
      return Fail(WSError::Lookup, u"The service " + std::u16string(name) + u" is not in the service description");
    if (service->address.empty())
      return Fail(WSError::Lookup, u"The service " + std::u16string(name) + u" has no SOAP 1.1 port");
    serviceName_ = Utf16ToUtf8(name);
    servicePrefix_ = name;
    ChooseService(service);
    return 0;
  }

  int SetMethodDefinition(std::u16string_view definition) override {
    std::size_t start = definition.find_first_not_of(u" \t\r\n");
    std::u16string_view rest = start == std::u16string_view::npos ? u"" : definition.substr(start);
    constexpr std::u16string_view kOpen = u"<method name='";
    std::size_t end = rest.starts_with(kOpen) ? rest.find(u'\'', kOpen.size()) : std::u16string_view::npos;
    // Whatever fails below leaves no method chosen, so that a call cannot reach the one chosen before.
    operation_ = nullptr;
    parameters_.clear();
    ClearResults();
    if (end == std::u16string_view::npos) return Fail(WSError::Lookup, u"The method definition names no method");
    std::u16string name(rest.substr(kOpen.size(), end - kOpen.size()));
    if (!service_) return Fail(WSError::Lookup, u"No service has been chosen");
    const WsdlOperation* found = nullptr;
    for (const auto& operation : service_->operations)
      if (Widen(operation.name) == name) found = &operation;
    if (!found)
      return Fail(WSError::Lookup, u"The method " + name + u" is not an operation of the service " + servicePrefix_);
    if (!found->refusal.empty())
      return Fail(WSError::Binding,
                  u"Only document/literal bindings are supported; " + name + u" uses " + Widen(found->refusal));
    // Every parameter the definition lists must be one of the operation's.
    constexpr std::u16string_view kParam = u"<param name='";
    for (std::size_t at = definition.find(kParam); at != std::u16string_view::npos;
         at = definition.find(kParam, at + 1)) {
      std::size_t from = at + kParam.size();
      std::size_t to = definition.find(u'\'', from);
      if (to == std::u16string_view::npos) break;
      std::u16string parameter(definition.substr(from, to - from));
      bool known = std::any_of(found->parameters.begin(), found->parameters.end(),
                               [&](const SchemaField& field) { return Widen(field.name) == parameter; });
      if (!known)
        return Fail(WSError::Lookup, u"The parameter " + parameter + u" is not one of the parameters of " + name);
    }
    operation_ = found;
    operationName_ = found->name;
    parameters_.assign(found->parameters.size(), {});
    ClearResults();
    return 0;
  }

  std::u16string GetLastErrorText() const override { return error_; }

  int SetByteParameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetSByteParameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetInt16Parameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetUInt16Parameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetInt32Parameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetUInt32Parameter(int index, std::int64_t value) override { return SetInteger(index, value); }
  int SetInt64Parameter(int index, std::int64_t value) override { return SetInteger(index, value); }

  int SetUInt64Parameter(int index, std::uint64_t value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, LexicalFromUnsigned(field->type, value), Widen(fmt::format("{}", value)));
  }

  int SetSingleParameter(int index, float value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, SingleLexical(field->type, value), Widen(fmt::format("{}", value)));
  }

  int SetDoubleParameter(int index, double value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, LexicalFromNumber(field->type, value), Widen(fmt::format("{}", value)));
  }

  int SetStringParameter(int index, std::optional<std::u16string_view> value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    if (!value) return StoreNull(index, *field, field->nillable || field->optional);
    return Store(index, *field, TextLexical(field->type, *value), Quoted(*value));
  }

  int SetBooleanParameter(int index, bool value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, BooleanLexical(field->type, value), value ? u"true" : u"false");
  }

  int SetDecimalParameter(int index, std::u16string_view value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, DecimalLexical(field->type, value), Quoted(value));
  }

  int SetDateTimeParameter(int index, std::u16string_view value) override {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, DateTimeForType(field->type, value), Quoted(value));
  }

  int SetArrayParameter(int index, std::span<const WSVariant> elements, WSTypeCode elementType) override {
    const SchemaField* field = Parameter(index);
    if (!field) return LastCode();
    std::u16string name = Widen(field->name);
    if (field->shape != ValueShape::SimpleArray && field->shape != ValueShape::StructureArray)
      return Fail(WSError::Parameter, u"The parameter " + name + u" is not an array");
    ParameterValue value;
    value.set = true;
    // An empty array fits every array, whatever its element type.
    if (elements.empty()) {
      parameters_[index] = std::move(value);
      return 0;
    }
    // Structures are passed only empty.
    if (field->shape == ValueShape::StructureArray || elementType == WSTypeCode::Structure)
      return Fail(WSError::Parameter, u"The parameter " + name + u" is an array of " +
                                          DotNetNameOf(*field, servicePrefix_) + u", not of the values given");
    for (const WSVariant& element : elements) {
      if (element.IsNull()) {
        if (!field->itemNillable && field->wrapped)
          return Fail(WSError::Parameter, u"The parameter " + name + u" cannot hold a null element");
        value.elements.emplace_back();
        continue;
      }
      std::optional<std::u16string> lexical = VariantLexical(field->type, element);
      if (!lexical)
        return Fail(WSError::Parameter, u"The parameter " + name + u" of type " + XsdTypeName(field->type) +
                                            u" cannot take the value " + VariantShown(element));
      value.elements.push_back(std::move(lexical));
    }
    parameters_[index] = std::move(value);
    return 0;
  }

  int Invoke() override {
    if (!operation_) return Fail(WSError::Parameter, u"No method has been chosen");
    std::string request = WriteSoapRequest(*operation_, parameters_);
    parameters_.assign(operation_->parameters.size(), {});
    ClearResults();
    std::string address = address_.empty() ? service_->address : address_;
    std::string shown;
    if (!IsHttpUrl(address, &shown))
      return Fail(WSError::Transport, u"Cannot connect: the address is not an http or https URL");
    HttpSettings settings = settings_;
    settings.maxResponseBytes = kMaxDocumentBytes;
    HttpResponse http = http_.PostSoap(address, HeaderSafe(operation_->soapAction), request, settings);
    std::u16string reason;
    if (!TransportSucceeded(http, shown, reason)) return LastCode();
    SoapResponse response;
    std::u16string readError;
    bool read = ReadSoapResponse(http.body, *operation_, response, readError);
    if (read && response.fault)
      return Fail(WSError::Fault, u"SOAP fault " + response.faultCode + u": " + response.faultString);
    if (http.status < 200 || http.status > 299)
      return Fail(WSError::Http, u"The service answered with HTTP status " + shNumberText(http.status) +
                                     (http.statusText.empty() ? u"" : u" " + Widen(http.statusText)));
    if (!read) return Fail(WSError::Response, readError);
    response_ = std::move(response);
    hasResults_ = true;
    return 0;
  }

  int SetOptionA(std::optional<std::u16string_view> address) override {
    address_.clear();
    if (!Given(address)) return 0;
    std::string text = Utf16ToUtf8(*address);
    if (!IsHttpUrl(text)) return Fail(WSError::Option, u"The option 1 is not valid: not an http or https address");
    address_ = text;
    return 0;
  }

  int SetOptionsDE(std::optional<std::u16string_view> text4, std::optional<std::u16string_view> text5) override {
    if (Given(text4)) return Unsupported(u"4");
    if (Given(text5)) return Unsupported(u"5");
    return 0;
  }

  int SetOptionsBC(std::optional<std::u16string_view> user, std::optional<std::u16string_view> password,
                   bool flag) override {
    settings_.user = Given(user) ? Utf16ToUtf8(*user) : "";
    settings_.password = Given(password) ? Utf16ToUtf8(*password) : "";
    settings_.sendCredentialsFirst = flag;
    if (settings_.user.empty() && !settings_.password.empty()) {
      settings_.password.clear();
      return Fail(WSError::Option, u"The option 3 is not valid: a password without a user");
    }
    return 0;
  }

  int SetOptionF(std::optional<std::u16string_view> text6) override { return Given(text6) ? Unsupported(u"6") : 0; }

  int SetOptionsGHI(std::optional<std::u16string_view> g1, std::optional<std::u16string_view> proxyHost,
                    std::optional<std::u16string_view> proxyPort, std::optional<std::u16string_view> g4,
                    std::optional<std::u16string_view> proxyUser, std::optional<std::u16string_view> proxyPassword,
                    std::int32_t g7, std::int32_t g8, std::optional<std::u16string_view> g9) override {
    settings_.proxyHost.clear();
    settings_.proxyPort = 0;
    settings_.proxyUser.clear();
    settings_.proxyPassword.clear();
    if (Given(g1) || Given(g4) || Given(g9) || g7 != 0 || g8 != 0) return Unsupported(u"of the proxy");
    long port = 0;
    if (Given(proxyPort)) {
      for (char16_t c : *proxyPort) {
        if (c < u'0' || c > u'9' || port > 65535) return Fail(WSError::Option, u"The option number 1 is not valid");
        port = port * 10 + (c - u'0');
      }
      if (port > 65535) return Fail(WSError::Option, u"The option number 1 is not valid");
    }
    if (!Given(proxyHost)) {
      if (port != 0) return Fail(WSError::Option, u"The option number 1 is not valid: a proxy port without a proxy");
      if (Given(proxyUser) || Given(proxyPassword))
        return Fail(WSError::Option, u"The option 8 is not valid: a proxy user without a proxy");
      return 0;
    }
    if (!Given(proxyUser) && Given(proxyPassword))
      return Fail(WSError::Option, u"The option 9 is not valid: a password without a user");
    settings_.proxyHost = Utf16ToUtf8(*proxyHost);
    settings_.proxyPort = port;
    if (Given(proxyUser)) {
      settings_.proxyUser = Utf16ToUtf8(*proxyUser);
      settings_.proxyPassword = Given(proxyPassword) ? Utf16ToUtf8(*proxyPassword) : "";
    }
    return 0;
  }

  int SetOptionN(std::int32_t seconds) override {
    if (seconds < 0) {
      settings_.timeoutSeconds = kDefaultTimeoutSeconds;
      return Fail(WSError::Option, u"The option number 2 is not valid: a negative time-out");
    }
    settings_.timeoutSeconds = seconds == 0 ? kDefaultTimeoutSeconds : seconds;
    return 0;
  }

  int SetBaseDirectory(std::u16string_view /*folder*/) override { return 0; }

  std::u16string GetParameterTypeName(int index) const override {
    const SchemaField* field = index == -1 ? ReturnField() : ParameterField(index);
    return field ? DotNetNameOf(*field, servicePrefix_) : std::u16string();
  }

  WSVariant GetResultValue(int index) const override {
    const ResultValue* result = Result(index);
    if (!result) return {};
    switch (result->shape) {
      case ValueShape::Simple:
        return result->value;
      case ValueShape::Structure:
        if (result->rows.empty()) return WSVariant::Null();
        return result->rows.front().empty() ? WSVariant::Null() : result->rows.front().front();
      default:
        return {};
    }
  }

  int GetResultValues(int index, std::vector<WSVariant>& values) const override {
    values.clear();
    const ResultValue* result = Result(index);
    if (!result) return 0;
    switch (result->shape) {
      case ValueShape::Simple:
        values.push_back(result->value);
        break;
      case ValueShape::SimpleArray:
        values = result->values;
        break;
      case ValueShape::Structure:
        if (!result->rows.empty()) values = result->rows.front();
        break;
      case ValueShape::StructureArray:
        // Read into a single column: the first field of each structure.
        for (const auto& row : result->rows) values.push_back(row.empty() ? WSVariant::Null() : row.front());
        break;
      default:
        break;
    }
    return static_cast<int>(values.size());
  }

  int GetStructureArray(int index, std::vector<WSStructure>& rows) const override {
    rows.clear();
    const ResultValue* result = Result(index);
    if (!result) return 0;
    switch (result->shape) {
      case ValueShape::Simple:
        rows.push_back({result->value});
        break;
      case ValueShape::SimpleArray:
        for (const auto& value : result->values) rows.push_back({value});
        break;
      case ValueShape::Structure:
      case ValueShape::StructureArray:
        rows = result->rows;
        break;
      default:
        break;
    }
    return static_cast<int>(rows.size());
  }

 private:
  // Makes a service the chosen one (none when null or without a SOAP 1.1 port), and in it the operation of the
  // name chosen last, when it has one that can be called.
  void ChooseService(const WsdlService* service) {
    service_ = service && !service->address.empty() ? service : nullptr;
    operation_ = nullptr;
    if (service_)
      for (const auto& operation : service_->operations)
        if (operation.name == operationName_ && operation.refusal.empty()) operation_ = &operation;
    parameters_.assign(operation_ ? operation_->parameters.size() : 0, {});
    ClearResults();
  }

  void ClearResults() {
    response_ = {};
    hasResults_ = false;
  }

  int Fail(WSError code, std::u16string text) {
    error_ = std::move(text);
    lastCode_ = static_cast<int>(code);
    return lastCode_;
  }
  int LastCode() const { return lastCode_; }
  int Unsupported(std::u16string_view option) {
    return Fail(WSError::Option, u"The option " + std::u16string(option) + u" is not supported");
  }

  // Turns a transport failure into the error text; true when the server answered.
  bool TransportSucceeded(const HttpResponse& response, const std::string& shown, std::u16string& reason) {
    switch (response.outcome) {
      case HttpOutcome::Answered:
        return true;
      case HttpOutcome::TimedOut:
        reason = u"The service at " + Widen(shown) + u" did not answer within " +
                 shNumberText(settings_.timeoutSeconds) + u" seconds";
        Fail(WSError::Transport, reason);
        return false;
      case HttpOutcome::TooLarge:
        reason = u"The service's answer is larger than " + shNumberText(kMaxDocumentBytes) + u" bytes";
        Fail(WSError::Response, reason);
        return false;
      case HttpOutcome::CutShort:
        reason = u"The service's answer from " + Widen(shown) + u" was cut short: " + Widen(response.detail);
        Fail(WSError::Response, reason);
        return false;
      default:
        reason = u"Cannot connect to " + Widen(shown) + u": " + Widen(response.detail);
        Fail(WSError::Transport, reason);
        return false;
    }
  }

  const SchemaField* ParameterField(int index) const {
    if (!operation_ || index < 0 || static_cast<std::size_t>(index) >= operation_->parameters.size()) return nullptr;
    return &operation_->parameters[static_cast<std::size_t>(index)];
  }

  // The response's first element that is not named as a parameter.
  const SchemaField* ReturnField() const {
    if (!operation_) return nullptr;
    for (const auto& output : operation_->outputs) {
      bool isParameter = std::any_of(operation_->parameters.begin(), operation_->parameters.end(),
                                     [&](const SchemaField& p) { return p.name == output.name; });
      if (!isParameter) return &output;
    }
    return nullptr;
  }

  const SchemaField* Parameter(int index) {
    if (!operation_) {
      Fail(WSError::Parameter, u"No method has been chosen");
      return nullptr;
    }
    const SchemaField* field = ParameterField(index);
    if (!field) Fail(WSError::Parameter, u"There is no parameter " + shNumberText(index));
    return field;
  }

  const SchemaField* SimpleParameter(int index) {
    const SchemaField* field = Parameter(index);
    if (!field) return nullptr;
    if (field->shape != ValueShape::Simple) {
      Fail(WSError::Parameter, u"The parameter " + Widen(field->name) +
                                   (field->shape == ValueShape::Structure ? u" is a structure" : u" is an array"));
      return nullptr;
    }
    return field;
  }

  const ResultValue* Result(int index) const {
    if (!hasResults_) return nullptr;
    if (index == -1) return &response_.returned;
    if (index < 0 || static_cast<std::size_t>(index) >= response_.outputs.size()) return nullptr;
    return &response_.outputs[static_cast<std::size_t>(index)];
  }

  int Store(int index, const SchemaField& field, std::optional<std::u16string> lexical, std::u16string_view shown) {
    if (!lexical)
      return Fail(WSError::Parameter, u"The parameter " + Widen(field.name) + u" of type " + XsdTypeName(field.type) +
                                          u" cannot take the value " + std::u16string(shown));
    ParameterValue& value = parameters_[static_cast<std::size_t>(index)];
    value = {};
    value.set = true;
    value.value = std::move(lexical);
    return 0;
  }

  int StoreNull(int index, const SchemaField& field, bool allowed) {
    if (!allowed)
      return Fail(WSError::Parameter, u"The parameter " + Widen(field.name) + u" of type " + XsdTypeName(field.type) +
                                          u" cannot take the value null");
    ParameterValue& value = parameters_[static_cast<std::size_t>(index)];
    value = {};
    value.set = field.nillable;  // a parameter that cannot be nil is left out
    return 0;
  }

  int SetInteger(int index, std::int64_t number) {
    const SchemaField* field = SimpleParameter(index);
    if (!field) return LastCode();
    return Store(index, *field, LexicalFromInteger(field->type, number), shNumberText(number));
  }

  static std::u16string Quoted(std::u16string_view text) {
    std::u16string shown(text.substr(0, 40));
    return u"\"" + shown + (text.size() > 40 ? u"...\"" : u"\"");
  }

  static std::optional<std::u16string> SingleLexical(XsdType type, float value) {
    if (type == XsdType::Double) return CheckLexical(type, Widen(fmt::format("{}", value)));
    return LexicalFromNumber(type, value);
  }

  static std::optional<std::u16string> BooleanLexical(XsdType type, bool value) {
    if (type == XsdType::Boolean || type == XsdType::String) return value ? u"true" : u"false";
    return std::nullopt;
  }

  static bool IsNumeric(XsdType type) {
    return type != XsdType::String && type != XsdType::Char && type != XsdType::Boolean && type != XsdType::DateTime &&
           type != XsdType::Date && type != XsdType::Time && type != XsdType::Duration && type != XsdType::Unsupported;
  }

  // A decimal text for a numeric parameter: an integer type takes it when its fraction is zero ("12.00").
  static std::optional<std::u16string> DecimalLexical(XsdType type, std::u16string_view text) {
    if (type == XsdType::String) return CheckLexical(type, text);
    if (!IsNumeric(type) || !CheckLexical(XsdType::Decimal, text)) return std::nullopt;
    if (type == XsdType::Decimal || type == XsdType::Float || type == XsdType::Double) return CheckLexical(type, text);
    std::u16string whole(text);
    std::size_t point = whole.find(u'.');
    if (point != std::u16string::npos) {
      if (whole.find_first_not_of(u"0 ", point + 1) != std::u16string::npos) return std::nullopt;
      whole.erase(point);
      if (whole.empty() || whole == u"-" || whole == u"+") whole += u'0';
    }
    return CheckLexical(type, whole);
  }

  static std::optional<std::u16string> TextLexical(XsdType type, std::u16string_view text) {
    if (type == XsdType::DateTime || type == XsdType::Date || type == XsdType::Time) return DateTimeForType(type, text);
    if (IsNumeric(type) && type != XsdType::Float && type != XsdType::Double) return DecimalLexical(type, text);
    return CheckLexical(type, text);
  }

  static std::optional<std::u16string> VariantLexical(XsdType type, const WSVariant& value) {
    switch (value.kind) {
      case WSVariantKind::Boolean:
        return BooleanLexical(type, value.boolean);
      case WSVariantKind::SByte:
      case WSVariantKind::Byte:
      case WSVariantKind::Int16:
      case WSVariantKind::UInt16:
      case WSVariantKind::Int32:
      case WSVariantKind::UInt32:
        return LexicalFromInteger(type, value.integer);
      case WSVariantKind::Single:
        return SingleLexical(type, static_cast<float>(value.number));
      case WSVariantKind::Double:
        return LexicalFromNumber(type, value.number);
      case WSVariantKind::Int64:
      case WSVariantKind::UInt64:
      case WSVariantKind::Decimal:
        return DecimalLexical(type, value.text);
      case WSVariantKind::DateTime:
        return DateTimeForType(type, value.text);
      case WSVariantKind::Duration:
        if (type == XsdType::Duration || type == XsdType::String) return CheckLexical(type, value.text);
        return std::nullopt;
      case WSVariantKind::Text:
        return TextLexical(type, value.text);
      default:
        return std::nullopt;
    }
  }

  static std::u16string VariantShown(const WSVariant& value) {
    switch (value.kind) {
      case WSVariantKind::Boolean:
        return value.boolean ? u"true" : u"false";
      case WSVariantKind::Single:
      case WSVariantKind::Double:
        return Widen(fmt::format("{}", value.number));
      case WSVariantKind::SByte:
      case WSVariantKind::Byte:
      case WSVariantKind::Int16:
      case WSVariantKind::UInt16:
      case WSVariantKind::Int32:
      case WSVariantKind::UInt32:
        return shNumberText(value.integer);
      default:
        return Quoted(value.text);
    }
  }

  WsdlDescription description_;
  const WsdlService* service_ = nullptr;
  std::string serviceName_, operationName_;  // as chosen last
  std::u16string servicePrefix_;
  const WsdlOperation* operation_ = nullptr;
  std::vector<ParameterValue> parameters_;
  SoapResponse response_;
  bool hasResults_ = false;
  std::string address_;
  HttpSettings settings_;
  HttpClient http_;
  std::u16string error_;
  int lastCode_ = 0;
};

}  // namespace

std::unique_ptr<IWSEngine> MakeSoapEngine() {
  return std::make_unique<SoapEngine>();
}

}  // namespace rp::runtime::ws
