#pragma once
// The names of a character's skeletal-animation clips, set in the editor
// and read by the scripts. No behaviour of its own.

#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"

namespace vexora {

class SkeletonAnimaCollection : public Behaviour {
 public:
  std::string walk;
  std::string run;
  std::string idle;
  std::string atk;
  std::string magic;
  std::string archer;
  std::string hit;
  std::string dead;
  std::string fly;
  std::string flyIdle;
  std::vector<std::string> skills;
};

}  // namespace vexora
