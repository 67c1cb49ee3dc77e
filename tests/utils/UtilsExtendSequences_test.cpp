/*
 * Checks the helpers for containers and sprite atlases by comparing whole results with small
 * literal inputs. The tests share no state, and the edge cases show what a caller gets instead of
 * an exception: null entries, an empty array with a logged error, or the empty value of the type.
 */
#include "vexora/utils/UtilsExtendSequences.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/LogCapture.h"
#include "vexora/render/SpriteAtlas.h"

namespace vexora {
namespace {

TEST(UtilsExtendSequences, AllSpriteFillsByName) {
  Texture2D texture(64, 64);
  // Owns the sprites for the whole test; the list below and the atlas are given raw pointers to
  // them.
  std::vector<std::unique_ptr<Sprite>> owned;
  std::vector<Sprite*> sprites;
  for (const char* name : {"hp", "mp", "hp", "xp"}) {
    owned.push_back(Sprite::Create(&texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, name));
    sprites.push_back(owned.back().get());
  }
  const SpriteAtlas atlas("bars", sprites);

  EXPECT_EQ(UtilsExtend::AllSprite(atlas), sprites);
  // The result keeps the atlas's size of 4: the matches at 0 and 2 are packed to the front and the
  // rest stays null.
  EXPECT_EQ(UtilsExtend::AllSprite(atlas, "hp"), (std::vector<Sprite*>{sprites[0], sprites[2], nullptr, nullptr}));
  EXPECT_EQ(UtilsExtend::AllSprite(atlas, "none"), (std::vector<Sprite*>(4, nullptr)));
}

TEST(UtilsExtendSequences, CountWalksAnySequence) {
  EXPECT_EQ(UtilsExtend::Count(std::vector<int>{1, 2, 3}), 3);
  EXPECT_EQ(UtilsExtend::Count(std::list<std::string>{}), 0);
  const std::map<int, int> m{{1, 1}, {2, 2}};
  EXPECT_EQ(UtilsExtend::Count(m), 2);
}

TEST(UtilsExtendSequences, CutArrayCopiesARangeAndRefusesOneOutside) {
  const std::vector<int> arr{10, 11, 12, 13, 14};
  EXPECT_EQ(UtilsExtend::CutArray(arr, 1, 3), (std::vector<int>{11, 12, 13}));
  // A start equal to the size is accepted when nothing is taken, whereas {6, 0} below is refused.
  EXPECT_EQ(UtilsExtend::CutArray(arr, 5, 0), std::vector<int>{});
  EXPECT_EQ(UtilsExtend::CutArray(arr, 0, 5), arr);

  LogCapture log;
  struct Case {
    int start, count;
  };
  // In the last case start plus count exceeds the range of int, so a bounds check that adds them
  // would overflow.
  for (const Case& c : std::vector<Case>{{3, 3}, {-1, 2}, {1, -1}, {6, 0}, {2147483647, 1}}) {
    EXPECT_TRUE(UtilsExtend::CutArray(arr, c.start, c.count).empty()) << c.start << "+" << c.count;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CutArray: 3 elements from 3 do not fit an array of 5"));
  // One error for each refused range; the valid calls above ran before the capture began.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 5u);
}

TEST(UtilsExtendSequences, GetValueGivesTheEmptyValueForAMissingKey) {
  int hp = 7;
  const std::map<std::string, int*> refs{{"hp", &hp}};
  EXPECT_EQ(UtilsExtend::GetValue(refs, "hp"), &hp);
  // The map is const, so looking up a missing key cannot insert it.
  EXPECT_EQ(UtilsExtend::GetValue(refs, "mp"), nullptr);
  const std::unordered_map<int, double> numbers{{1, 2.5}};
  EXPECT_EQ(UtilsExtend::GetValue(numbers, 1), 2.5);
  EXPECT_EQ(UtilsExtend::GetValue(numbers, 2), 0.0);
}

TEST(UtilsExtendSequences, ToTypeListConvertsEveryElement) {
  const std::vector<double> in{1.9, -2.5, 3};
  // Conversion to int drops the fraction towards zero: 1.9 gives 1 and -2.5 gives -2, not -3.
  const std::vector<int> out = UtilsExtend::ToTypeList<int>(in);
  EXPECT_EQ(out, (std::vector<int>{1, -2, 3}));
  // Capacity equal to the size shows that the storage was not left with spare room.
  EXPECT_EQ(out.capacity(), 3u);
  UtilsExtend::empty();
}

}  // namespace
}  // namespace vexora
