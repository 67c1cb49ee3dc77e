#pragma once
// The role record handed to AndroidDelegate::SelectRole.

#include <string>

namespace vexora {

struct RoleInfo {
  std::string ServerID;
  std::string RoleID;
  std::string SdkUID;
  std::string ChannelID;
};

}  // namespace vexora
