#pragma once
// The web-service retrieve driver.

#include <cstdint>
#include <string>

#include "engine/data/retrieve_driver.h"

namespace rp {

struct RPWebServiceSettings;

class RPRetrieveWS : public RPRetrieveBase {
 public:
  // Copies what the call needs from the settings.
  RPRetrieveWS(RPInstance& instance, RPTableRecord& table, const RPWebServiceSettings& settings);

  void CloseCursor(RPInstance& instance) override;
  // Makes the web-service engine object on first use; -17 when it cannot be made.
  int Connect(RPInstance& instance) override;
  int Disconnect(RPInstance& instance) override;
  int Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh, bool interactive,
               bool crosstabPass) override;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::WebService; }
  int FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) override;
  int ReportError(int messageId) override;
  // Web services have no cursor: -1.
  int FetchMore(RPInstance& instance, bool allRows) override;

  const std::u16string& Assembly() const { return assembly_; }
  const std::u16string& Method() const { return method_; }

 private:
  std::u16string assembly_, nameSpace_, className_, method_, inputParameters_, structureName_, wsdl_;
  std::int32_t resultSetParameter_ = -1;
};

}  // namespace rp
