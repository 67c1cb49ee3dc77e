#include "services/detail/PostRequests.h"

#include <utility>

namespace vexora::detail {

std::shared_ptr<WebRequest> MakePostRequest(std::string url, const UtilsExtend::FormFiller& dataField) {
  WebRequest::Form form;
  if (dataField) dataField(form);
  std::shared_ptr<WebRequest> request = WebRequest::Post(std::move(url), form);
  request->timeout = UtilsExtend::kPostRequestTimeoutSeconds;
  return request;
}

}  // namespace vexora::detail
