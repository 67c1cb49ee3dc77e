#pragma once
// The request that PostRequest sends, made apart so that its settings can
// be checked without waiting for a time-out.

#include <memory>
#include <string>

#include "vexora/services/UtilsExtendServices.h"

namespace vexora::detail {

// A POST of the form that `dataField` fills (an empty form when it is
// absent) to `url`, with kPostRequestTimeoutSeconds; not yet sent.
std::shared_ptr<WebRequest> MakePostRequest(std::string url, const UtilsExtend::FormFiller& dataField);

}  // namespace vexora::detail
