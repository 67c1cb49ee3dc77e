#pragma once
// PostRequest in two steps, so that tests can run the routine on a request
// with a time-out shorter than kPostRequestTimeoutSeconds.

#include <memory>
#include <string>

#include "vexora/services/UtilsExtendServices.h"

namespace vexora::detail {

// A connection or protocol error.
inline bool RequestFailed(WebRequest::Result result) {
  return result == WebRequest::Result::ConnectionError || result == WebRequest::Result::ProtocolError;
}

// A POST of the form that `dataField` fills (an empty form when it is
// absent) to `url`, with a whole-transfer time-out of `timeoutSeconds`;
// not yet sent.
std::shared_ptr<WebRequest> MakePostRequest(std::string url, const UtilsExtend::FormFiller& dataField,
                                            int timeoutSeconds = UtilsExtend::kPostRequestTimeoutSeconds);

// Sends `request` and reports its end as PostRequest does.
Routine RunPostRequest(std::shared_ptr<WebRequest> request, UtilsExtend::TextCallback returnCall,
                       UtilsExtend::TextCallback errorCall);

}  // namespace vexora::detail
