#include "sprites/detail/FramePlayback.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "vexora/assets/TextAsset.h"
#include "vexora/core/Logger.h"
#include "vexora/sprites/extendRoleAnition.h"

namespace vexora::detail {

namespace {

// One decimal number, "." as the separator whatever the locale; spaces
// and tabs around it are allowed, and a leading "+".
bool ParseNumber(std::string_view s, float& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

namespace {

// Sequences by their sprites' instance ids (never reused, so a key cannot
// name other sprites later). Weak: a sequence goes when its last animation
// drops it; expired entries are swept as the table grows.
struct IdsHash {
  std::size_t operator()(const std::vector<std::int64_t>& ids) const {
    std::size_t h = ids.size();
    for (std::int64_t id : ids) h = h * 1000003u ^ std::hash<std::int64_t>()(id);
    return h;
  }
};
using SequenceTable = std::unordered_map<std::vector<std::int64_t>, std::weak_ptr<const FrameSequence>, IdsHash>;

SequenceTable& Sequences() {
  static SequenceTable table;
  return table;
}

}  // namespace

std::shared_ptr<const FrameSequence> FramePlayback::Shared(std::span<Sprite* const> sprites) {
  static std::size_t next_sweep = 64;
  std::vector<std::int64_t> ids;
  ids.reserve(sprites.size());
  for (const Sprite* s : sprites) ids.push_back(s ? s->GetInstanceID() : 0);
  SequenceTable& table = Sequences();
  std::weak_ptr<const FrameSequence>& slot = table[ids];
  if (auto live = slot.lock()) return live;
  auto sequence = std::make_shared<FrameSequence>();
  sequence->reserve(sprites.size());
  for (Sprite* s : sprites)
    sequence->push_back({s, s ? Vector2(s->rect().width / 2, -s->rect().height / 2) : Vector2(0, 0)});
  slot = sequence;
  if (table.size() >= next_sweep) {
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
    next_sweep = std::max<std::size_t>(64, 2 * table.size());
  }
  return sequence;
}

void FramePlayback::LogError(const char* text) { Logger::Error(text); }

void FramePlayback::ClearClone(std::span<Sprite* const> sprites) { extendRoleAnition::ClearClone(sprites); }

std::shared_ptr<PlacementMap> FramePlayback::ReadPlacement(std::span<TextAsset* const> texts, float sx, float sy) {
  auto map = std::make_shared<PlacementMap>();
  std::string text;
  for (const TextAsset* asset : texts) {
    if (!asset) continue;
    std::string_view raw = asset->text();
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);  // a byte-order mark is not part of the number
    text.clear();
    for (char c : raw)
      if (c != '\r') text.push_back(c);
    const std::size_t first = text.find('\n');
    if (first == std::string::npos) continue;  // fewer than two lines
    const std::size_t second = text.find('\n', first + 1);
    const std::string_view all(text);
    const std::string_view lx = all.substr(0, first);
    const std::string_view ly = all.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    float x = 0, y = 0;
    if (!ParseNumber(lx, x) || !ParseNumber(ly, y))
      throw std::invalid_argument("placement " + asset->name() + ": a line is not a number");
    (*map)[asset->name()] = Vector2(x * sx, y * sy);
  }
  return map;
}

}  // namespace vexora::detail
