#include "engine/data/retrieve_ws.h"

#include "engine/data/table_record.h"

namespace rp {

RPRetrieveWS::RPRetrieveWS(RPInstance& instance, RPTableRecord& table, const RPWebServiceSettings& settings)
    : RPRetrieveBase(instance, table),
      assembly_(settings.assembly),
      nameSpace_(settings.nameSpace),
      className_(settings.className),
      method_(settings.method),
      inputParameters_(settings.inputParameters),
      structureName_(settings.structureName),
      wsdl_(settings.wsdl),
      resultSetParameter_(settings.resultSetParameter) {}

void RPRetrieveWS::CloseCursor(RPInstance& /*instance*/) {}

int RPRetrieveWS::Connect(RPInstance& /*instance*/) {
  // TODO: the web-service engine object is made here once a web-service engine exists; until then it cannot be.
  return -17;
}

int RPRetrieveWS::Disconnect(RPInstance& /*instance*/) {
  return 0;
}

int RPRetrieveWS::Retrieve(RPInstance& /*instance*/, const RPRetrieveArgValues* /*arguments*/, bool /*refresh*/,
                           bool /*interactive*/, bool /*crosstabPass*/) {
  // TODO: the web-service call runs once a web-service engine exists; until then nothing is retrieved.
  return 0;
}

int RPRetrieveWS::FetchRows(RPInstance& /*instance*/, std::int32_t /*maxRows*/, bool /*refresh*/,
                            bool /*interactive*/) {
  // TODO: the result that the web-service call holds becomes rows of the Primary buffer once web services exist;
  // until then no call has a result.
  return -1;
}

int RPRetrieveWS::ReportError(int /*messageId*/) {
  // TODO: the web-service error is shown in the engine's message box once a web-service engine exists.
  return -1;
}

int RPRetrieveWS::FetchMore(RPInstance& /*instance*/, bool /*allRows*/) {
  return -1;
}

}  // namespace rp
