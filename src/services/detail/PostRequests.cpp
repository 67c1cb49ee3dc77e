/*
 * Builds a POST request from a filled form, then waits for it frame by frame and calls at most one
 * of the two callbacks.
 */
#include "services/detail/PostRequests.h"

#include <utility>

#include "vexora/core/Logger.h"

namespace vexora::detail {

std::shared_ptr<WebRequest> MakePostRequest(std::string url, const UtilsExtend::FormFiller& dataField,
                                            int timeoutSeconds) {
  WebRequest::Form form;
  if (dataField) dataField(form);
  std::shared_ptr<WebRequest> request = WebRequest::Post(std::move(url), form);
  request->timeout = timeoutSeconds;
  return request;
}

Routine RunPostRequest(std::shared_ptr<WebRequest> request, UtilsExtend::TextCallback returnCall,
                       UtilsExtend::TextCallback errorCall) {
  request->SendWebRequest();
  while (!request->isDone()) co_await NextFrame{};
  // Only connection and protocol errors count as failure; another result goes to returnCall. On
  // failure errorCall runs before the error is logged.
  if (RequestFailed(request->result())) {
    const std::string error = request->error();
    if (errorCall) errorCall(error);
    Logger::Error(error);
  } else if (returnCall) {
    returnCall(request->text());
  }
}

}  // namespace vexora::detail
