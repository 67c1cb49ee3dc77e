/*
 * Draws random numbers, ids and names; a name joins an entry of one common table to an entry of
 * the table chosen by the flag.
 */
#include "vexora/utils/UtilsExtendRandom.h"

#include "utils/detail/Guid.h"
#include "utils/detail/NameTables.h"
#include "vexora/core/Random.h"

namespace vexora::UtilsExtend {
namespace {

template <class Table>
std::string_view Draw(const Table& table) {
  // The bound passed is the table's size, so this relies on an exclusive int maximum and a table
  // that is not empty.
  return table[static_cast<std::size_t>(RandomRange(0, static_cast<int>(table.size())))];
}

}  // namespace

float RandomRange(float min, float max) { return Random::Range(min, max); }

int RandomRange(int min, int max) { return Random::Range(min, max); }

std::int64_t UUID() { return detail::GuidToInt64(detail::GuidV4(detail::RandomGuidBytes())); }

std::string RandomName(bool man) {
  std::string name(Draw(detail::firName));
  name += man ? Draw(detail::manSecond) : Draw(detail::womanSecond);
  return name;
}

}  // namespace vexora::UtilsExtend
