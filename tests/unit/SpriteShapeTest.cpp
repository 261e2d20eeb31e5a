// Sprite names: content refers to sprites by name and code by number; both must stay put when shapes
// are added at the end.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Graphic.h"

namespace {

using platform::SpriteShape;

TEST(SpriteShape, EveryShapeHasANameThatReadsBackAsItself) {
    // The loop needs the shapes to be numbered without gaps up to Glow. A shape added after Glow
    // must replace it here and in the check below.
    for (int i = 0; i <= static_cast<int>(SpriteShape::Glow); ++i) {
        const auto shape = static_cast<SpriteShape>(i);
        const std::string name(platform::SpriteName(shape));
        ASSERT_FALSE(name.empty()) << "shape " << i << " has no name";
        SpriteShape read = SpriteShape::Rect;
        EXPECT_TRUE(platform::ParseEnum(name, read)) << name;
        EXPECT_EQ(read, shape) << name;
    }
    // The number after the last shape must give an empty name, so this fails when a named shape is
    // added and the loop's end is not moved.
    EXPECT_TRUE(
        platform::SpriteName(static_cast<SpriteShape>(static_cast<int>(SpriteShape::Glow) + 1)).empty());
}

TEST(SpriteShape, AddedShapesComeAfterTheExistingNumbers) {
    // Written as plain numbers on purpose: inserting a shape in the middle shifts those after it
    // and fails here.
    EXPECT_EQ(static_cast<int>(SpriteShape::Chest), 12);
    EXPECT_EQ(static_cast<int>(SpriteShape::Bolt), 13);
    EXPECT_EQ(static_cast<int>(SpriteShape::Bulb), 14);
    EXPECT_EQ(static_cast<int>(SpriteShape::ChestOpen), 15);
    EXPECT_EQ(static_cast<int>(SpriteShape::Video), 16);
    EXPECT_EQ(static_cast<int>(SpriteShape::Pause), 17);
    EXPECT_EQ(static_cast<int>(SpriteShape::Gear), 18);
    EXPECT_EQ(static_cast<int>(SpriteShape::Glow), 22);
    SpriteShape s = SpriteShape::Rect;
    EXPECT_TRUE(platform::ParseEnum("Bulb", s));
    EXPECT_EQ(s, SpriteShape::Bulb);
    EXPECT_TRUE(platform::ParseEnum("ChestOpen", s));
    EXPECT_EQ(s, SpriteShape::ChestOpen);
    // Names are matched with their case, so a lower-case spelling is refused.
    EXPECT_FALSE(platform::ParseEnum("chestopen", s));
}

}  // namespace
