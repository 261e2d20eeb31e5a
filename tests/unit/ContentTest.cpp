// Authored content: the shipped content loads and is playable as authored (every tag has models to
// spare, every level entry can be filled, the tutorial can be won), the catalogue's pointers survive a
// move, recipes become the colliders they describe, and every kind of authoring fault stops loading
// with one message naming the file and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "core/Layers.h"
#include "harness/Found.h"
#include "levels/ItemRecipeJson.h"
#include "levels/TutorialLevelRefs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Content.h"
#include "scenes/GameUiAds.h"
#include "scenes/GameUiEconomy.h"

namespace GAME {
namespace {

namespace fs = std::filesystem;

// A helper that returns a value cannot use ASSERT, so a failed load is recorded with EXPECT and
// the caller still gets whatever is in the content. The callers therefore assert sizes before they
// index. The result leaves by value, so the pointers inside it must hold for the returned object,
// not for this local.
Content LoadShipped() {
    Content c;
    std::string error;
    EXPECT_TRUE(LoadContent(DefaultContentDirectory(), c, error)) << error;
    return c;
}

// Both conditions count: a model that carries the tag but is marked dontUse does not help to fill
// a level. The checks on tags and on level entries share this rule, so a change here moves both.
bool Usable(const ItemModelRefs& m, EnumItemTag tag) {
    return !m.dontUse && m.tag == tag;
}

// --- the shipped content

TEST(ShippedContentTest, LoadsWithTheCatalogueWiredUp) {
    const Content c = LoadShipped();
    // The three sizes are asserted, not expected, because the loop below uses one index for
    // recipes, templates and level models. With unequal sizes it would read past the end of the
    // shorter vectors.
    ASSERT_GE(c.recipes.size(), 32u);
    ASSERT_EQ(c.modelTemplates.size(), c.recipes.size());
    ASSERT_EQ(c.levels.models.size(), c.recipes.size());
    for (std::size_t i = 0; i < c.recipes.size(); ++i) {
        const ItemModelRefs& t = *c.modelTemplates[i];
        // Addresses are compared, not contents. A template that points to an equal recipe in some
        // other Content would pass a comparison by value and still dangle once that other object
        // is gone.
        EXPECT_EQ(t.recipe, &c.recipes[i]) << i;
        EXPECT_EQ(c.levels.models[i], c.modelTemplates[i].get()) << i;
        EXPECT_EQ(t.tag, c.recipes[i].tag) << c.recipes[i].name;
        EXPECT_EQ(t.dontUse, c.recipes[i].dontUse) << c.recipes[i].name;
        // A model's id is its position in the recipes, looked up here by name. This can hold for
        // each index only if no name occurs twice, as a lookup can return just one position for a
        // repeated name.
        EXPECT_EQ(c.ModelId(c.recipes[i].name), static_cast<int>(i));
        const std::size_t parts = c.recipes[i].parts.size();
        EXPECT_TRUE(parts >= 2 && parts <= 8) << c.recipes[i].name << " has " << parts << " parts";
    }
    EXPECT_EQ(c.FindModel("NoSuchModel"), nullptr);
    // At least one shipped recipe is marked dontUse, so the number of recipes is larger than the
    // number of models a level may draw from. Count with Usable when the question is what can be
    // spawned.
    EXPECT_TRUE(
        std::any_of(c.recipes.begin(), c.recipes.end(), [](const ItemRecipe& r) { return r.dontUse; }));
}

// The knives and the banana are the thin ones a finger misses; the pick layer touches nothing, whatever
// the collision matrix file says.
TEST(ShippedContentTest, TheThinItemsHaveTouchAreasOnALayerThatCollidesWithNothing) {
    const Content c = LoadShipped();
    platform::ColliderShape area;
    for (const ItemRecipe& r : c.recipes) {
        // Knives are picked by tag, so a new knife model comes under the check by itself, while
        // the banana is picked by name. Apple and Donut are the counterexamples that must get no
        // area; a recipe in neither group is not checked here.
        const bool thin = r.tag == EnumItemTag::Knife || r.name == "Banana";
        if (thin) {
            EXPECT_TRUE(ItemModelRefs::PickAreaOf(r, area)) << r.name << " is hard to touch";
        } else if (r.name == "Apple" || r.name == "Donut") {
            EXPECT_FALSE(ItemModelRefs::PickAreaOf(r, area)) << r.name;
        }
    }
    EXPECT_EQ(c.collisionMatrix.MaskOf(kPickLayer), 0u);
}

TEST(ShippedContentTest, EveryTagHasAtLeastFourUsableModels) {
    const Content c = LoadShipped();
    // The tags are walked as the numbers 1 to 8 and cast back to the enum. A tag added with a
    // value above 8 stays outside this check until the bound is raised.
    for (int t = 1; t <= 8; ++t) {
        const auto tag = static_cast<EnumItemTag>(t);
        const auto usable = std::count_if(c.modelTemplates.begin(), c.modelTemplates.end(),
                                          [tag](const auto& m) { return Usable(*m, tag); });
        EXPECT_GE(usable, 4) << ToString(tag);
    }
}

TEST(ShippedContentTest, EveryLevelEntryCanBeFilledAsAuthored) {
    const Content c = LoadShipped();
    ASSERT_GE(c.levels.levels.size(), 22u);
    for (std::size_t i = 0; i < c.levels.levels.size(); ++i) {
        const LevelSettings& level = c.levels.levels[i];
        int groups = 0;
        // One list element describes count groups of copies items, and a group needs a model of
        // its own. For example, {copies 2, count 3} and {copies 4, count 1} make 4 groups, so the
        // entry needs at least 4 usable models, however many items that is. Zero copies would pass
        // the evenness check; the loader refuses that case separately.
        for (const CopiesCount& cc : level.copiesCountList) {
            EXPECT_EQ(cc.copies % 2, 0) << "entry " << i;
            groups += cc.count;
        }
        const auto candidates =
            std::count_if(c.modelTemplates.begin(), c.modelTemplates.end(), [&](const auto& m) {
                // The tag search sits inside the count over models, so a model counts once even if
                // the entry names its tag twice. Summing the models tag by tag would count it
                // twice and could hide a shortage.
                return std::any_of(level.itemTags.begin(), level.itemTags.end(),
                                   [&](EnumItemTag t) { return Usable(*m, t); });
            });
        // The generator can fill as many groups as there are candidates (the last one when it is alone).
        EXPECT_LE(groups, candidates) << "entry " << i << " would be built with fewer groups than authored";
    }
}

TEST(ShippedContentTest, TheFirstLevelIsSmallAndTheLastAreLarge) {
    const Content c = LoadShipped();
    // Pairs are half of all items in the entry. With copies 2 and count 3 that is 6 items and 3
    // pairs, while copies 4 and count 3 give 12 items and 6 pairs, so raising copies makes a level
    // larger without needing more models.
    const auto pairs = [&](std::size_t i) {
        int items = 0;
        for (const CopiesCount& cc : c.levels.levels[i].copiesCountList) items += cc.copies * cc.count;
        return items / 2;
    };
    EXPECT_EQ(pairs(1), 3);  // the first level after the tutorial
    EXPECT_GE(pairs(c.levels.levels.size() - 1), 18);
    EXPECT_GT(pairs(0), pairs(1));  // reached only after a wrap
}

TEST(ShippedContentTest, NoTwoRecipesAreTheSameShape) {
    // Copy-paste slips: two recipes with the same parts would be one model under two names.
    const Content c = LoadShipped();
    // The key holds shape and size for the parts in their order. Position, rotation and colour are
    // left out, so a recipe that only recolours or moves another's parts counts as a repeat, while
    // the same parts listed in a different order do not.
    std::set<std::string> outlines;
    for (const ItemRecipe& r : c.recipes) {
        std::ostringstream s;
        // The stream keeps its default precision of six significant digits, so two sizes that
        // differ only beyond that produce the same text. The semicolon closes a part, which stops
        // the numbers of neighbouring parts from running together.
        for (const ItemPart& p : r.parts)
            s << static_cast<int>(p.shape) << ":" << p.size.x << "," << p.size.y << "," << p.size.z << ";";
        EXPECT_TRUE(outlines.insert(s.str()).second) << r.name << " repeats another recipe's parts";
    }
}

TEST(ShippedContentTest, TheTutorialLevelUsesDistinctCatalogueModels) {
    const Content c = LoadShipped();
    const TutorialLevelContent& t = c.tutorialLevel;
    // Points and group ids are parallel lists: the id at index i says which group the item at
    // point i belongs to. Two items with the same id are partners, so the lists must have equal
    // length.
    ASSERT_EQ(t.points.size(), t.groupIds.size());
    ASSERT_GE(t.models.size(), 2u);
    for (const std::string& name : t.models) EXPECT_NE(c.FindModel(name), nullptr) << name;
    // The hint points at item 0 first; its partner must exist.
    EXPECT_EQ(std::count(t.groupIds.begin(), t.groupIds.end(), t.groupIds[0]), 2);
}

TEST(ShippedContentTest, AMovedContentKeepsItsPointers) {
    Content c = LoadShipped();
    // The template's address is taken before the two moves and compared after them. Templates are
    // held by pointer, so a move hands over ownership and the object itself stays where it is on
    // the heap.
    const ItemModelRefs* firstTemplate = c.modelTemplates.front().get();
    Content moved(std::move(c));
    Content assigned;
    assigned = std::move(moved);
    // An empty catalogue would make the loop below pass without checking a single pointer, and
    // front() on an empty vector is undefined, so this has to stop the test.
    ASSERT_FALSE(assigned.recipes.empty());
    EXPECT_EQ(assigned.modelTemplates.front().get(), firstTemplate);
    // The content has now gone through a move construction and a move assignment. A moved vector
    // passes on its buffer, so recipe addresses survive; copying the elements instead would leave
    // the recipe pointers aimed at the old storage.
    for (std::size_t i = 0; i < assigned.recipes.size(); ++i) {
        EXPECT_EQ(assigned.modelTemplates[i]->recipe, &assigned.recipes[i]);
        EXPECT_EQ(assigned.levels.models[i], assigned.modelTemplates[i].get());
    }
}

TEST(ShippedContentTest, TheCollisionMatrixKeepsHeldItemsSolid) {
    const Content c = LoadShipped();
    // Both layers come from the settings file, so these checks follow when the ids are changed
    // there. Layers 11 and 12 below are literals and have to be edited by hand if the walls or the
    // hole's barrier move to another layer.
    const int held = c.items.holeLayerId, items = c.items.defaultItemLayerId;
    EXPECT_TRUE(c.collisionMatrix.Collides(held, items));
    EXPECT_TRUE(c.collisionMatrix.Collides(held, kFloorLayer));
    EXPECT_TRUE(c.collisionMatrix.Collides(held, 11));  // walls
    EXPECT_TRUE(c.collisionMatrix.Collides(items, 11));
    EXPECT_TRUE(c.collisionMatrix.Collides(items, 12));  // free items cannot slide into the hole
}

// --- recipes into colliders and instances

ItemRecipe OneOfEach() {
    // Seven parts cover the six shapes, with the sphere given twice because its proportions decide
    // what it turns into. The order matters: the expected table in the next test is matched to it
    // by index.
    ItemRecipe r;
    r.name = "Probe";
    r.tag = EnumItemTag::Toy;
    // The recipe's own turn is deliberately not zero here. The test that instantiates under a
    // parent uses this recipe and expects an unrotated object, which would prove nothing with a
    // zero rotation.
    r.rotation = {20.0f, 30.0f, 0.0f};
    r.parts = {
        {PartShape::Box, {0.4f, 0.2f, 0.6f}, {0.1f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, platform::Color(1.0f)},
        {PartShape::Sphere, {0.5f, 0.4f, 0.5f}, {}, {}, platform::Color(1.0f)},    // round enough: a ball
        {PartShape::Sphere, {0.3f, 0.05f, 0.15f}, {}, {}, platform::Color(1.0f)},  // a leaf: a box
        {PartShape::Cylinder, {0.2f, 0.5f, 0.3f}, {}, {}, platform::Color(1.0f)},
        {PartShape::Cone, {0.4f, 0.6f, 0.4f}, {}, {}, platform::Color(1.0f)},
        {PartShape::Torus, {0.8f, 0.2f, 0.8f}, {}, {}, platform::Color(1.0f)},
        {PartShape::Capsule, {0.2f, 0.6f, 0.2f}, {}, {}, platform::Color(1.0f)},
    };
    return r;
}

TEST(ItemModelRefsTest, EveryPartBecomesTheShapeItDescribes) {
    const ItemRecipe r = OneOfEach();
    std::vector<platform::ColliderShape> shapes;
    for (const ItemPart& part : r.parts) shapes.push_back(ItemModelRefs::ColliderShapeOf(part));
    using platform::ShapeType;
    // A box keeps its full edges, while round shapes carry a radius in x and a height in y. The
    // radius is half the larger side: the sphere of 0.5 by 0.4 by 0.5 gives 0.25, and the cylinder
    // 0.2 by 0.3 across gives 0.15 with height 0.5. A torus 0.8 wide and 0.2 high becomes a
    // cylinder of radius 0.4 and height 0.2.
    struct Expected {
        ShapeType type;
        platform::Vec3 size;
    };
    const Expected expected[] = {
        {ShapeType::Box, {0.4f, 0.2f, 0.6f}},     {ShapeType::Sphere, {0.25f, 0.0f, 0.0f}},
        {ShapeType::Box, {0.3f, 0.05f, 0.15f}},   {ShapeType::Cylinder, {0.15f, 0.5f, 0.0f}},
        {ShapeType::Cone, {0.2f, 0.6f, 0.0f}},    {ShapeType::Cylinder, {0.4f, 0.2f, 0.0f}},
        {ShapeType::Capsule, {0.1f, 0.6f, 0.0f}},
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i].type, expected[i].type) << "part " << i;
        // The comparison covers x and y, where the round shapes keep their numbers. A sphere must
        // leave y at zero, so a height left over from the part's size would be caught as well.
        for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(shapes[i].size[k], expected[i].size[k]) << "part " << i;
    }
    EXPECT_FLOAT_EQ(shapes[0].position.x, 0.1f);
    // Turning the +x axis shows both the amount and the direction of the rotation. A turn of 90
    // degrees about y takes it to -z; with the sign reversed it would end at +z, and with the
    // degrees read as radians it would land somewhere in between.
    const platform::Vec3 turned = shapes[0].rotation * platform::Vec3(1, 0, 0);
    EXPECT_NEAR(turned.z, -1.0f, 1e-5f);  // 90 degrees about y
}

TEST(ItemModelRefsTest, TheColliderKeepsOnlyTheBigPartsInRecipeOrder) {
    ItemRecipe r;
    auto part = [](float edge) {
        return ItemPart{PartShape::Box, {edge, edge, edge}, {}, {}, platform::Color(1.0f)};
    };
    // Volumes 0.001, 1, 0.125, 0.512, 0.343: the stem (0.1) is below a fifth of the body and the
    // fourth-largest part is one too many.
    r.parts = {part(0.1f), part(1.0f), part(0.5f), part(0.8f), part(0.7f)};
    std::vector<platform::ColliderShape> shapes;
    ItemModelRefs::BuildColliderShapes(r, shapes);
    ASSERT_EQ(shapes.size(), ItemModelRefs::kMaxColliderShapes);
    EXPECT_FLOAT_EQ(shapes[0].size.x, 1.0f);
    EXPECT_FLOAT_EQ(shapes[1].size.x, 0.8f);
    EXPECT_FLOAT_EQ(shapes[2].size.x, 0.7f);
    // Smallness is judged against the largest part of the same item. The 0.3 cube has volume
    // 0.027, tiny beside the 1.0 cube above, but here it is itself the largest, so it stays and
    // the item is not left without a collider.
    r.parts = {part(0.3f)};
    // The same vector is used for both builds and is emptied in between, so the size below counts
    // the shapes of the second recipe and nothing from the first.
    shapes.clear();
    ItemModelRefs::BuildColliderShapes(r, shapes);
    EXPECT_EQ(shapes.size(), 1u) << "a one-part item keeps its part, however small";
}

TEST(ItemModelRefsTest, InstantiateBuildsALiveInstanceWithItsColliderInPlace) {
    platform::Engine engine;
    // The world is bound to the engine before any object is made and is the one asked for the ray
    // further down. It is declared after the engine, so it is destroyed first, while the engine it
    // refers to still exists.
    platform::PhysicsWorld world(engine, platform::CollisionMatrix{});
    ItemRecipe recipe;
    recipe.name = "Ball";
    recipe.tag = EnumItemTag::Food;
    recipe.rotation = {15.0f, 0.0f, 0.0f};
    recipe.parts = {{PartShape::Sphere, {1.0f, 1.0f, 1.0f}, {}, {}, platform::Color(1.0f)}};
    // This template is a plain local that no engine owns. It borrows the recipe by pointer, and
    // the instance receives the same pointer, so the recipe has to outlive both.
    ItemModelRefs templ;
    templ.tag = recipe.tag;
    // The flag does not stop Instantiate; it is copied to the instance like the tag and the size.
    // Keeping unused models out of a level is up to the code that chooses among the templates.
    templ.dontUse = true;
    templ.sizeInPercent = 80.0f;
    templ.recipe = &recipe;

    ItemModelRefs& inst = templ.Instantiate(engine, {2.0f, 1.0f, 0.0f});
    platform::GameObject& o = inst.GetObject();
    EXPECT_EQ(o.name, "Ball");
    EXPECT_EQ(inst.tag, EnumItemTag::Food);
    EXPECT_TRUE(inst.dontUse);
    EXPECT_FLOAT_EQ(inst.sizeInPercent, 80.0f);
    EXPECT_EQ(inst.recipe, &recipe);
    // The recipe's rotation is handed on as the template's angles but is not applied to the
    // object, whose quaternion stays at identity with w equal to 1. Code that wants the item in
    // its authored pose has to apply these angles itself.
    EXPECT_FLOAT_EQ(inst.TemplateEulerAngles().x, 15.0f);
    EXPECT_FLOAT_EQ(o.transform.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(o.transform.GetRotation().w, 1.0f);
    ASSERT_NE(o.GetComponent<ItemMesh>(), nullptr);
    EXPECT_EQ(GAME::test::Found(o.GetComponent<ItemMesh>(), "ItemMesh").recipe, &recipe);
    auto* collider = o.GetComponent<platform::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsActiveAndEnabled());
    // The collider came alive with its shape: a ray from above meets the ball's top.
    platform::RaycastHit hit;
    // No simulation step comes before the query, so the collider must be registered by Instantiate
    // alone. The ball has diameter 1 and sits at height 1, so its top is at 1 + 0.5 = 1.5. Had
    // sizeInPercent shrunk the shape to 80 percent, the hit would be at 1.4, outside the
    // tolerance.
    ASSERT_TRUE(world.Raycast({{2.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, 0xFFFFFFFFu, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.05f);
}

// The touch area: only an item whose largest part is narrow in two directions gets one: the item's
// bounds (a turned part counts with its turned extents), at least kMinPickWidth every way.
TEST(ItemModelRefsTest, OnlyAThinItemGetsATouchAreaAsLongAsItself) {
    const auto box = [](platform::Vec3 size, platform::Vec3 at, platform::Vec3 turn) {
        return ItemPart{PartShape::Box, size, at, turn, platform::Color(1.0f)};
    };
    const float w = ItemModelRefs::kMinPickWidth;
    // A thin case with size.x left at zero checks just the yes or no answer; the loop skips its
    // dimensions. Fill in size and centre when the exact area matters.
    struct Case {
        const char* what;
        std::vector<ItemPart> parts;
        bool thin;
        platform::Vec3 size, centre;
    };
    // In the first case the blade spans x from -0.2 to 0.4 and the handle from -0.45 to -0.15, so
    // the bounds run from -0.45 to 0.4: length 0.85, centre -0.025. Heights and depths below the
    // minimum are raised to w. The upright blade is turned 90 degrees about z, so its 0.6 moves to
    // y. The bent bars span about 0.74 by 0.48 together, yet the item is thin because a single bar
    // is 0.1 by 0.1 across.
    const Case cases[] = {
        {"a blade and a handle",
         {box({0.6f, 0.03f, 0.14f}, {0.1f, 0, 0}, {}), box({0.3f, 0.08f, 0.1f}, {-0.3f, 0, 0}, {})},
         true,
         {0.85f, w, w},
         {-0.025f, 0, 0}},
        {"a blade turned upright", {box({0.6f, 0.03f, 0.14f}, {}, {0, 0, 90})}, true, {w, 0.6f, w}, {}},
        {"a ball",
         {ItemPart{PartShape::Sphere, {0.7f, 0.7f, 0.7f}, {}, {}, platform::Color(1.0f)}},
         false,
         {},
         {}},
        {"a flat disc (one thin side)", {box({0.7f, 0.05f, 0.7f}, {}, {})}, false, {}, {}},
        {"a bent bar (its bounds are not thin)",
         {box({0.5f, 0.1f, 0.1f}, {-0.2f, 0, 0}, {0, 0, 60}),
          box({0.5f, 0.1f, 0.1f}, {0.2f, 0, 0}, {0, 0, -60})},
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        ItemRecipe r;
        r.parts = c.parts;
        platform::ColliderShape area;
        // The return value is the decision, and the area has meaning only when it is true. The
        // assertion therefore ends the test before a wrong decision leads to reading the
        // dimensions of an area that was not filled.
        ASSERT_EQ(ItemModelRefs::PickAreaOf(r, area), c.thin) << c.what;
        if (!c.thin || c.size.x == 0.0f) continue;
        EXPECT_EQ(area.type, platform::ShapeType::Box) << c.what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(area.size[k], c.size[k], 1e-4f) << c.what << " axis " << k;
            EXPECT_NEAR(area.position[k], c.centre[k], 1e-4f) << c.what << " axis " << k;
        }
    }
}

TEST(ItemModelRefsTest, AThinInstanceCarriesItsTouchAreaOnThePickLayerApartFromItsBody) {
    platform::Engine engine;
    platform::PhysicsWorld world(engine, platform::CollisionMatrix{});
    ItemRecipe recipe;
    recipe.name = "Knife";
    // The blade is narrow in two directions, 0.04 and 0.12, which is what earns it a touch area.
    // Its depth of 0.12 is below the minimum, so the area is widened to kMinPickWidth, as the last
    // size check shows.
    recipe.parts = {{PartShape::Box, {0.8f, 0.04f, 0.12f}, {}, {}, platform::Color(1.0f)}};
    ItemModelRefs templ;
    templ.recipe = &recipe;
    platform::GameObject& o = templ.Instantiate(engine, {0.0f, 0.0f, 0.0f}).GetObject();
    ASSERT_EQ(o.transform.Children().size(), 1u);
    // The area lives on a child object because a layer belongs to the whole object. The item keeps
    // its own layer for collisions, while the child can sit on the pick layer, where it meets
    // nothing and serves queries alone.
    platform::GameObject& area = o.transform.Children()[0]->GetObject();
    EXPECT_EQ(area.name, "PickArea");
    EXPECT_EQ(area.layer, kPickLayer);
    auto* touch = area.GetComponent<platform::Collider>();
    ASSERT_NE(touch, nullptr);
    // The touch collider must stay out of the item's rigid body. If it joined, the widened box
    // would become part of the knife's physical shape, and the knife would rest and bump as if it
    // were that thick.
    EXPECT_FALSE(touch->joinsBody);
    ASSERT_EQ(touch->shapes.size(), 1u);
    EXPECT_NEAR(touch->shapes[0].size.z, ItemModelRefs::kMinPickWidth, 1e-4f);

    // The template holds a pointer to the recipe, so editing the recipe changes what the next
    // Instantiate builds. The 0.6 cube is wide in all three directions and gets no child.
    recipe.parts[0].size = {0.6f, 0.6f, 0.6f};  // a chunky item has none
    EXPECT_TRUE(templ.Instantiate(engine, {2.0f, 0.0f, 0.0f}).GetTransform().Children().empty());
}

TEST(ItemModelRefsTest, InstantiateUnderAParentKeepsTheWorldPlaceAndNoRotation) {
    platform::Engine engine;
    platform::GameObject& parent = engine.CreateObject("Wrapper");
    // The parent is both shifted and turned, so mixing up local and world space becomes visible.
    // If the requested place (3, 0.5, -1) were stored as a local position, the instance would end
    // at (0, 0.5, -3) in the world.
    parent.transform.localPosition = {1.0f, 0.0f, 0.0f};
    parent.transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
    ItemRecipe recipe = OneOfEach();
    ItemModelRefs templ;
    templ.recipe = &recipe;
    ItemModelRefs& inst = templ.Instantiate(engine, {3.0f, 0.5f, -1.0f}, &parent.transform);
    const platform::Transform& t = inst.GetTransform();
    EXPECT_EQ(t.GetParent(), &parent.transform);
    EXPECT_NEAR(t.GetPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(t.GetPosition().z, -1.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so w may come out as 1 or -1 for
    // an unturned object. The parent's 90 degrees must have been cancelled in the local rotation
    // for this to hold.
    EXPECT_NEAR(std::fabs(t.GetRotation().w), 1.0f, 1e-5f);
}

TEST(TutorialLevelRefsTest, IsBuiltFromTheShippedTutorialLevel) {
    // The content is declared before the engine and so outlives it. The refs built below hold
    // pointers to templates owned by this content, and those must stay valid as long as the
    // engine's objects do.
    const Content c = LoadShipped();
    platform::Engine engine;
    TutorialLevelRefs& refs = CreateTutorialLevelRefs(engine, c.tutorialLevel, c);
    // Counts are asserted before the loop because it indexes both lists with one counter. The
    // points are transforms in the engine by now, so their world positions are compared with a
    // small tolerance and not exactly.
    ASSERT_EQ(refs.points.size(), c.tutorialLevel.points.size());
    for (std::size_t i = 0; i < refs.points.size(); ++i) {
        EXPECT_NEAR(refs.points[i]->GetPosition().x, c.tutorialLevel.points[i].x, 1e-5f);
        EXPECT_NEAR(refs.points[i]->GetPosition().z, c.tutorialLevel.points[i].z, 1e-5f);
    }
    ASSERT_EQ(refs.models.size(), c.tutorialLevel.models.size());
    for (std::size_t m = 0; m < refs.models.size(); ++m)
        EXPECT_EQ(refs.models[m], c.FindModel(c.tutorialLevel.models[m]));
    EXPECT_EQ(refs.groupIds, c.tutorialLevel.groupIds);
}

// --- colours and names

TEST(ItemRecipeJsonTest, HexColoursAreSrgbAndBecomeLinear) {
    platform::Color c;
    ASSERT_TRUE(ParseColorHex("#ff8000", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.2158f, 1e-3f);  // sRGB 128 is linear 0.216
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // The eight-digit form carries alpha in its last two digits, and upper-case digits are
    // accepted. The six-digit form above leaves alpha at 1. Hex 80 is 128, so alpha is 128 / 255,
    // about 0.502, whereas the same digits in a colour channel gave 0.216.
    ASSERT_TRUE(ParseColorHex("#FFFFFF80", c));
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);  // alpha is not gamma-encoded
    // The list covers a missing hash, wrong lengths (five and seven digits) and wrong characters.
    // The last two have the correct length of seven characters, so a length check alone would let
    // them through; the space in particular is skipped by some number parsers.
    for (const char* bad : {"", "#", "ff8000", "#ff800", "#ff80000", "#gg0000", "#ff 000"})
        EXPECT_FALSE(ParseColorHex(bad, c)) << bad;
}

TEST(ItemRecipeJsonTest, ShapesReadByNameAndColoursEitherWay) {
    const nlohmann::json j = nlohmann::json::parse(R"({"tag": "Bird", "dontUse": false, "sizeInPercent": 100,
        "rotation": [0, 0, 0], "parts": [
          {"shape": "torus", "size": [0.8, 0.2, 0.8], "position": [0, 0, 0], "rotation": [0, 0, 0], "color": "#000000"},
          {"shape": "Capsule", "size": [0.2, 0.5, 0.2], "position": [0, 0, 0], "rotation": [0, 0, 0], "color": [0.5, 0.25, 1, 1]}]})");
    ItemRecipe r;
    // The JSON carries no name, so the caller sets it before reading, and the read has to leave it
    // alone. One shape is spelt in lower case and one with a capital, and both must be understood.
    r.name = "Probe";
    std::string error;
    ASSERT_TRUE(ReadItemRecipe(j, "probe.json", r, error)) << error;
    EXPECT_EQ(r.name, "Probe");
    EXPECT_EQ(r.tag, EnumItemTag::Bird);
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].shape, PartShape::Torus);
    EXPECT_EQ(r.parts[1].shape, PartShape::Capsule);
    EXPECT_FLOAT_EQ(r.parts[1].color.g, 0.25f);  // arrays are linear as written
}

// Curves and icon templates, which the effect settings carry.
struct CurveAndIcon {
    platform::AnimationCurve curve;
    platform::UiIconTemplate icon;
};
// This pairs a JSON key with the member it fills, and the key is also what appears in error
// messages. The function must live in the namespace of its struct to be found by
// argument-dependent lookup, and the visitor is a template parameter so that the same list can
// serve different visitors.
template <class V>
void VisitFields(CurveAndIcon& s, V& v) {
    v("curve", s.curve);
    v("icon", s.icon);
}

TEST(ContentReaderTest, ReadsCurvesAndIconTemplatesAndNamesTheirFaults) {
    CurveAndIcon r;
    std::string error;
    ASSERT_TRUE(ReadContentRecord(nlohmann::json::parse(R"({"curve": [[0, 0], [1, 2]],
        "icon": {"sprite": "Star", "color": [1, 0.8, 0.2, 1], "size": [60, 60], "outlineWidth": 4}})"),
                                  "fx.json", r, error))
        << error;
    // The curve has keys (0, 0) and (1, 2), so halfway along in time the value is halfway between
    // 0 and 2. Reading the pairs as value first and time second would not give this result.
    EXPECT_FLOAT_EQ(r.curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(r.icon.sprite, platform::SpriteShape::Star);
    EXPECT_FLOAT_EQ(r.icon.size.x, 60.0f);
    EXPECT_FLOAT_EQ(r.icon.outlineWidth, 4.0f);

    // The first curve's key times run backwards, from 1 to 0. In the second the sprite name is
    // misspelt, and in the third the colour is left out. The nested faults are reported with the
    // full path, such as icon.sprite, not just the last name.
    const struct {
        const char* json;
        const char* message;
    } faults[] = {
        {R"({"curve": [[1, 0], [0, 1]], "icon": {"sprite": "Star", "color": [1, 1, 1, 1], "size": [1, 1]}})",
         "fx.json: curve: "},
        {R"({"curve": [[0, 1]], "icon": {"sprite": "Starr", "color": [1, 1, 1, 1], "size": [1, 1]}})",
         "fx.json: icon.sprite: unknown name 'Starr'"},
        {R"({"curve": [[0, 1]], "icon": {"sprite": "Star", "size": [1, 1]}})",
         "fx.json: icon.color: missing"},
    };
    for (const auto& f : faults) {
        error.clear();
        EXPECT_FALSE(ReadContentRecord(nlohmann::json::parse(f.json), "fx.json", r, error)) << f.json;
        // Searching with rfind from position 0 can match only at the very start, so this tests for
        // a prefix. The curve message is given just up to its field name, which leaves the wording
        // of the reason free to change.
        EXPECT_EQ(error.rfind(f.message, 0), 0u) << error;
    }
}

// Numbers follow the same rules as the save's: integers exact, never wrapped; floats as written.
struct Numbers {
    int count = 0;
    int64_t ticks = 0;
    float largest = 0.0f;
};
template <class V>
void VisitFields(Numbers& s, V& v) {
    v("count", s.count);
    v("ticks", s.ticks);
    v("largest", s.largest);
}

TEST(ContentReaderTest, NumbersAreReadByTheSharedRulesAndTheirFaultsNamed) {
    Numbers n;
    std::string error;
    ASSERT_TRUE(ReadContentRecord(
        nlohmann::json::parse(R"({"count": -3, "ticks": 9223372036854775807, "largest": 3.4028235e38})"),
        "n.json", n, error))
        << error;
    // The good values sit at the edges: a negative int, the largest 64-bit integer, which a detour
    // through double would round, and the largest float, which must not be mistaken for an
    // overflow.
    EXPECT_EQ(n.count, -3);
    EXPECT_EQ(n.ticks, INT64_MAX);
    EXPECT_EQ(n.largest, std::numeric_limits<float>::max());
    // The values lie just past what the fields can hold. 18446744073709551615 would wrap to -1 in
    // a signed 64-bit field, 2147483648 is one above the largest int, 1.5 would be cut to 1, and
    // 1e39 fits a double but becomes infinity as a float.
    const struct {
        const char* json;
        const char* message;
    } faults[] = {
        {R"({"count": 1, "ticks": 18446744073709551615, "largest": 1})",
         "n.json: ticks: 18446744073709551615 is out of the range of a 64-bit integer"},
        {R"({"count": 2147483648, "ticks": 1, "largest": 1})",
         "n.json: count: 2147483648 is out of the range of an int"},
        {R"({"count": 1.5, "ticks": 1, "largest": 1})", "n.json: count: expected an integer, got number"},
        {R"({"count": 1, "ticks": 1, "largest": 1e39})",
         "n.json: largest: 1e+39 is out of the range of a float"},
    };
    for (const auto& f : faults) {
        Numbers untouched;
        error.clear();
        EXPECT_FALSE(ReadContentRecord(nlohmann::json::parse(f.json), "n.json", untouched, error)) << f.json;
        EXPECT_EQ(error, f.message);
        // In the last fault count and ticks are good and come before the failing field. Ticks
        // still being 0 shows that fields read successfully are held back until the whole record
        // is accepted.
        EXPECT_EQ(untouched.ticks, 0) << "a failed read changes nothing";
    }
}

// --- broken content: one message naming the file and the field

// A fresh copy of the shipped content in a temporary directory, to be broken in one place.
class BrokenContentTest : public ::testing::Test {
public:
    // Reads one file of the copy, lets the caller change the parsed document and writes it back.
    // The assertion leaves only this function when the file cannot be opened, so the test goes on
    // with unbroken content and fails later because the load succeeds. The inner braces close the
    // input before the same path is opened for writing.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json j;
        {
            std::ifstream in(_dir / file);
            ASSERT_TRUE(in) << file;
            in >> j;
        }
        change(j);
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // load that follows right after sees the complete file.
        std::ofstream(_dir / file) << j.dump(2);
    }
    // Replaces the whole file without parsing, which makes it the way to write text that is not
    // valid JSON. It also suits a small file whose entire content should be known to the test.
    void Write(const std::string& file, const std::string& text) { std::ofstream(_dir / file) << text; }
    // The table's lambdas are not members of the fixture, so they reach the directory through this
    // public accessor, just as they use Edit and Write.
    const fs::path& Dir() const { return _dir; }

protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the counter
        // separates the fixtures within one process. It also advances when a test calls SetUp
        // again by hand, so the new copy gets a new path.
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("pairdrop-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process that ended early can leave a directory behind, and its id may be reused.
        // Clearing the path first keeps stale or broken files from mixing with the fresh copy.
        fs::remove_all(_dir);
        fs::copy(DefaultContentDirectory(), _dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        // The overload with an error code does not throw for file system errors, so trouble with
        // the clean-up does not turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    fs::path _dir;
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores. The mentions are plain substrings, looked for in no particular
// order.
struct Fault {
    const char* name;
    std::function<void(BrokenContentTest&)> apply;
    std::vector<std::string> mentions;  // all must appear in the message
};

// The parameter is added in a derived class, so the tests written with TEST_F can use the plain
// fixture without needing a table row.
class BrokenContentTable : public BrokenContentTest, public ::testing::WithParamInterface<Fault> {};

using J = nlohmann::json;
// These paths are at namespace scope, so the lambdas in the table can use them without a capture.
const std::string kItems = "settings/ItemsSettings.json";
const std::string kLevels = "settings/LevelsSettings.json";
const std::string kTutorial = "settings/TutorialLevel.json";

// A row damages a fresh copy in one respect and lists what the message must contain. The paths
// begin with "content/", although the copy's directory has a different name, so messages must use
// this fixed prefix and not the path on disk. Indices in edits refer to the shipped files, so
// reordering those lists can change what a row breaks.
const Fault kFaults[] = {
    {"MissingSettingsFile",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "settings/TimerSettings.json"); },
     {"content/settings/TimerSettings.json", "cannot open"}},
    {"MissingMatrixFile",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "physics/CollisionMatrix.json"); },
     {"content/physics/CollisionMatrix.json", "cannot open"}},
    {"NotJson",
     [](BrokenContentTest& t) { t.Write("settings/LobbySettings.json", "{\"playBtnPunchPower\": 0.08,"); },
     {"content/settings/LobbySettings.json", "not valid JSON"}},
    {"BadFieldType",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["holeRadius"] = "wide"; }); },
     {"content/settings/ItemsSettings.json", "holeRadius", "expected a number"}},
    {"MissingField",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j.erase("movingPosY"); }); },
     {"content/settings/ItemsSettings.json", "movingPosY", "missing"}},
    {"BadNestedField",
     [](BrokenContentTest& t) {
         t.Edit(kItems, [](J& j) { j["matchEffect"]["toHoleVector"] = J::array({0, -1}); });
     },
     {"content/settings/ItemsSettings.json", "matchEffect.toHoleVector", "3 numbers"}},
    {"UnknownModelName",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["models"][3] = "IceCreme"; }); },
     {"content/settings/LevelsSettings.json", "models[3]", "IceCreme"}},
    {"ModelListedTwice",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["models"][1] = j["models"][0]; }); },
     {"content/settings/LevelsSettings.json", "models[1]", "twice"}},
    {"ModelNameWithAPath",
     [](BrokenContentTest& t) {
         // The name would lead out of the models directory to a file that really exists. The fault
         // must be reported against the models entry itself, not as a bad recipe in the file it
         // leads to.
         t.Edit(kLevels, [](J& j) { j["models"][0] = "../settings/LobbySettings"; });
     },
     {"content/settings/LevelsSettings.json", "models[0]"}},
    {"RecipeNotInTheCatalogue",
     [](BrokenContentTest& t) {
         // The copy is a valid recipe, so what is wrong is only that no catalogue entry names it.
         // This is the opposite of an entry without a file: the directory and the list have to
         // agree in both directions.
         fs::copy_file(t.Dir() / "models/Apple.json", t.Dir() / "models/Apple2.json");
     },
     {"content/models/Apple2.json", "not listed"}},
    {"NoLevelEntry",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["levels"] = J::array(); }); },
     {"content/settings/LevelsSettings.json", "levels", "at least one level entry"}},
    {"OddCopies",
     [](BrokenContentTest& t) {
         // Items leave the box in pairs, so a group of three would leave one item that can never
         // be matched and the level could not be won.
         t.Edit(kLevels, [](J& j) { j["levels"][2]["copiesCountList"][0]["copies"] = 3; });
     },
     {"content/settings/LevelsSettings.json", "levels[2].copiesCountList[0].copies", "odd"}},
    {"NoCopies",
     [](BrokenContentTest& t) {
         // Zero is even, so a test for odd numbers alone would accept it. The entry would then
         // describe groups without items, which needs a check of its own.
         t.Edit(kLevels, [](J& j) { j["levels"][1]["copiesCountList"][0]["copies"] = 0; });
     },
     {"content/settings/LevelsSettings.json", "levels[1].copiesCountList[0].copies"}},
    {"UnknownTagName",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["levels"][1]["itemTags"][0] = "Fruit"; }); },
     {"content/settings/LevelsSettings.json", "levels[1].itemTags[0]", "Fruit"}},
    {"TagNobodyHas",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["levels"][4]["itemTags"][1] = "None"; }); },
     {"content/settings/LevelsSettings.json", "levels[4].itemTags[1]", "None"}},
    {"TagWhoseModelsAreAllUnused",
     [](BrokenContentTest& t) {
         // Four files are edited for one fault, and each of them stays a valid recipe. The damage
         // shows only when the levels are compared with the catalogue, which is why the message
         // names the level settings and the tag, not a model file.
         for (const char* k : {"ChefKnife", "Dagger", "PocketKnife", "ButterKnife"})
             t.Edit(std::string("models/") + k + ".json", [](J& j) { j["dontUse"] = true; });
     },
     {"content/settings/LevelsSettings.json", "itemTags", "Knife"}},
    {"SpawnZoneWiderThanTheBox",
     [](BrokenContentTest& t) { t.Edit(kLevels, [](J& j) { j["spawnZoneWidth"] = 6.0; }); },
     {"content/settings/LevelsSettings.json", "spawnZoneWidth"}},
    {"BadColour",
     [](BrokenContentTest& t) {
         // Five digits after the hash, one short of a full colour. The message must quote the text
         // as it was written so that it can be found in the file.
         t.Edit("models/Apple.json", [](J& j) { j["parts"][0]["color"] = "#e8322"; });
     },
     {"content/models/Apple.json", "parts[0].color", "#e8322"}},
    {"ColourOfThreeNumbers",
     [](BrokenContentTest& t) {
         // The array form has no default for alpha, unlike the six-digit hex form, so three
         // numbers are refused instead of being taken as opaque.
         t.Edit("models/Donut.json", [](J& j) { j["parts"][1]["color"] = J::array({1, 0, 0}); });
     },
     {"content/models/Donut.json", "parts[1].color", "4 numbers"}},
    {"ColourOutOfRange",
     [](BrokenContentTest& t) {
         t.Edit("models/Donut.json", [](J& j) { j["parts"][0]["color"] = J::array({2, 0, 0, 1}); });
     },
     {"content/models/Donut.json", "parts[0].color"}},
    {"UnknownShape",
     [](BrokenContentTest& t) {
         t.Edit("models/Gem.json", [](J& j) { j["parts"][2]["shape"] = "pyramid"; });
     },
     {"content/models/Gem.json", "parts[2].shape", "pyramid"}},
    {"NonPositiveSize",
     [](BrokenContentTest& t) { t.Edit("models/Gem.json", [](J& j) { j["parts"][0]["size"][1] = 0; }); },
     {"content/models/Gem.json", "parts[0].size"}},
    {"RecipeWithoutParts",
     [](BrokenContentTest& t) { t.Edit("models/Owl.json", [](J& j) { j["parts"] = J::array(); }); },
     {"content/models/Owl.json", "parts"}},
    {"RecipeTaggedNone",
     [](BrokenContentTest& t) { t.Edit("models/Owl.json", [](J& j) { j["tag"] = "None"; }); },
     {"content/models/Owl.json", "tag"}},
    {"TutorialGroupIdOutOfRange",
     [](BrokenContentTest& t) { t.Edit(kTutorial, [](J& j) {
                                    // The index in the message is the position in the list, not
                                    // the id: the third element is the first one whose id lies
                                    // outside the groups. It happens to have the same number, 2,
                                    // as the id.
                                    j["groupIds"] = J::array({0, 0, 2, 2});
                                }); },
     {"content/settings/TutorialLevel.json", "groupIds[2]"}},
    {"TutorialGroupIdsNotOnePerPoint",
     [](BrokenContentTest& t) { t.Edit(kTutorial, [](J& j) {
                                    // The ids themselves are in range, so the fault is the length
                                    // alone, and the message names the list without an index.
                                    j["groupIds"] = J::array({0, 0, 1});
                                }); },
     {"content/settings/TutorialLevel.json", "groupIds"}},
    {"TutorialGroupThatCannotPair",
     [](BrokenContentTest& t) { t.Edit(kTutorial, [](J& j) {
                                    // Four ids satisfy the length check, but group 0 has three
                                    // members and group 1 has one. Neither can be cleared
                                    // completely in pairs, and the message reports the first such
                                    // group.
                                    j["groupIds"] = J::array({0, 0, 0, 1});
                                }); },
     {"content/settings/TutorialLevel.json", "groupIds", "group 0"}},
    {"TutorialUnknownModel",
     [](BrokenContentTest& t) { t.Edit(kTutorial, [](J& j) { j["models"][1] = "Duck"; }); },
     {"content/settings/TutorialLevel.json", "models[1]", "Duck"}},
    {"TutorialPointOutsideTheBox",
     [](BrokenContentTest& t) {
         t.Edit(kTutorial, [](J& j) { j["points"][3] = J::array({4.0, 0.5, 0.0}); });
     },
     {"content/settings/TutorialLevel.json", "points[3]"}},
    {"HoleLayerOutOfRange",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["holeLayerId"] = 32; }); },
     {"content/settings/ItemsSettings.json", "holeLayerId", "0..31"}},
    {"DefaultItemLayerOutOfRange",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["defaultItemLayerId"] = -1; }); },
     {"content/settings/ItemsSettings.json", "defaultItemLayerId", "0..31"}},
    {"ItemsOnTheFloorLayer",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["defaultItemLayerId"] = 9; }); },
     {"content/settings/ItemsSettings.json", "defaultItemLayerId", "floor"}},
    {"PollingThatNeverWaits",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["tryPlaceItemAtHoleTimestep"] = 0; }); },
     {"content/settings/ItemsSettings.json", "tryPlaceItemAtHoleTimestep"}},
    {"NegativeDuration",
     [](BrokenContentTest& t) { t.Edit(kItems, [](J& j) { j["matchEffect"]["doorOpenDelay"] = -0.1; }); },
     {"content/settings/ItemsSettings.json", "matchEffect.doorOpenDelay"}},
    {"DragLimitBeyondTheWall",
     [](BrokenContentTest& t) {
         // The edited field and the reported one differ. The drag limits are checked against the
         // wall's offset for the same screen shape, and the message names the offset, so search
         // for both when this row fails.
         t.Edit(kItems, [](J& j) { j["itemPosXOffsetFor18x39And3x4"] = J::array({2.8, 2.9}); });
     },
     {"content/settings/ItemsSettings.json", "boxLeftWallOffsetFor18x39And3x4"}},
    {"NoTimePerPair",
     [](BrokenContentTest& t) {
         t.Edit("settings/TimerSettings.json", [](J& j) { j["secondsPerItemPair"] = 0; });
     },
     {"content/settings/TimerSettings.json", "secondsPerItemPair"}},
    {"LivesNeverRefill",
     [](BrokenContentTest& t) {
         t.Edit("settings/LivesSettings.json", [](J& j) { j["secondsForNextLife"] = 0; });
     },
     {"content/settings/LivesSettings.json", "secondsForNextLife"}},
    {"NoLives",
     [](BrokenContentTest& t) { t.Edit("settings/LivesSettings.json", [](J& j) { j["maxLives"] = 0; }); },
     {"content/settings/LivesSettings.json", "maxLives"}},
    {"MultiplierCurveDividesByZero",
     [](BrokenContentTest& t) {
         t.Edit("settings/StarsSettings.json", [](J& j) { j["starsMultiplier"]["maxMultiplier"] = 1; });
     },
     {"content/settings/StarsSettings.json", "starsMultiplier.maxMultiplier"}},
    {"DrainThatRefills",
     [](BrokenContentTest& t) {
         t.Edit("settings/StarsSettings.json", [](J& j) {
             // The first end of the range is fine and the second is negative, so checking the
             // first number alone would not find this fault.
             j["starsMultiplier"]["decreaseSpeedRange"] = J::array({10.0, -5.0});
         });
     },
     {"content/settings/StarsSettings.json", "starsMultiplier.decreaseSpeedRange"}},
    {"NegativeStarFlight",
     [](BrokenContentTest& t) {
         t.Edit("settings/StarsSettings.json", [](J& j) { j["addStarsEffect"]["moveTime"] = -1.0; });
     },
     {"content/settings/StarsSettings.json", "addStarsEffect.moveTime"}},
    {"StarWithoutItsTemplate",
     [](BrokenContentTest& t) {
         t.Edit("settings/StarsSettings.json", [](J& j) { j["addStarsEffect"].erase("template"); });
     },
     {"content/settings/StarsSettings.json", "template"}},
    {"BarThatNeverFills",
     [](BrokenContentTest& t) {
         t.Edit("settings/PlayerLevelSettings.json", [](J& j) { j["experienceFillSpeed"] = 0; });
     },
     {"content/settings/PlayerLevelSettings.json", "experienceFillSpeed"}},
    {"NegativeStartingCoins",
     [](BrokenContentTest& t) {
         t.Edit("settings/CoinsSettings.json", [](J& j) { j["coinsAtStart"] = -1; });
     },
     {"content/settings/CoinsSettings.json", "coinsAtStart"}},
    {"MissingCoinsField",
     [](BrokenContentTest& t) {
         t.Edit("settings/CoinsSettings.json", [](J& j) { j.erase("coinsAtStart"); });
     },
     {"content/settings/CoinsSettings.json", "coinsAtStart", "missing"}},
    {"NegativeHintCoolDown",
     [](BrokenContentTest& t) {
         t.Edit("settings/HintsSettings.json", [](J& j) { j["hintsDisabledTimeAfterUse"] = -0.5; });
     },
     {"content/settings/HintsSettings.json", "hintsDisabledTimeAfterUse"}},
    {"NegativeStartingHints",
     [](BrokenContentTest& t) {
         t.Edit("settings/HintsSettings.json", [](J& j) { j["hintsAmountAtGameStart"] = -3; });
     },
     {"content/settings/HintsSettings.json", "hintsAmountAtGameStart"}},
    {"HintOfferGivingNothing",
     [](BrokenContentTest& t) {
         t.Edit("settings/HintsSettings.json", [](J& j) { j["additionalHintsForPurchase"] = 0; });
     },
     {"content/settings/HintsSettings.json", "additionalHintsForPurchase"}},
    {"HandThatNeverMoves",
     [](BrokenContentTest& t) {
         t.Edit("settings/TutorialSettings.json", [](J& j) { j["handMoveSpeed"] = 0; });
     },
     {"content/settings/TutorialSettings.json", "handMoveSpeed"}},
    {"EndlessZeroPulse",
     [](BrokenContentTest& t) {
         t.Edit("settings/LobbySettings.json", [](J& j) { j["playBtnPunchDuration"] = 0; });
     },
     {"content/settings/LobbySettings.json", "playBtnPunchDuration"}},
    {"ItemsFallThroughTheFloor",
     [](BrokenContentTest& t) { t.Write("physics/CollisionMatrix.json", R"({"ignore": [[8, 9]]})"); },
     {"content/physics/CollisionMatrix.json", "8 and 9"}},
    {"BadMatrixLayer",
     [](BrokenContentTest& t) { t.Write("physics/CollisionMatrix.json", R"({"ignore": [[8, 40]]})"); },
     {"content/physics/CollisionMatrix.json", "ignore[0][1]"}},
    {"NoLevelsChest",
     [](BrokenContentTest& t) {
         // Removes the entry by position, and the expected message relies on that entry being the
         // Levels chest. If the shipped list is reordered, this index has to follow.
         t.Edit("settings/ChestsSettings.json", [](J& j) { j["chestSettingsList"].erase(1); });
     },
     {"content/settings/ChestsSettings.json", "chestSettingsList", "Levels"}},
    {"ChestFullFromTheStart",
     [](BrokenContentTest& t) {
         t.Edit("settings/ChestsSettings.json", [](J& j) { j["chestSettingsList"][0]["maxProgress"] = 0; });
     },
     {"content/settings/ChestsSettings.json", "chestSettingsList[0].maxProgress"}},
    {"UnknownChestName",
     [](BrokenContentTest& t) {
         t.Edit("settings/ChestsSettings.json", [](J& j) { j["chestSettingsList"][0]["chest"] = "Gold"; });
     },
     {"content/settings/ChestsSettings.json", "chestSettingsList[0].chest", "Gold"}},
    {"FadeLongerThanTheShake",
     [](BrokenContentTest& t) {
         t.Edit("settings/RewardViewSettings.json", [](J& j) { j["chestFadeTime"] = 2.0; });
     },
     {"content/settings/RewardViewSettings.json", "chestFadeTime"}},
    {"KindWithoutIcon",
     [](BrokenContentTest& t) {
         // The fourth entry is expected to be the one for Hints. The list stays well formed
         // without it, so the loader has to go through the kinds and ask for an entry for each,
         // not just check the entries present.
         t.Edit("settings/CollectStuffEffectSettings.json", [](J& j) { j["stuffs"].erase(3); });
     },
     {"content/settings/CollectStuffEffectSettings.json", "stuffs", "Hints"}},
    {"NothingEverFlies",
     [](BrokenContentTest& t) {
         t.Edit("settings/CollectStuffEffectSettings.json",
                [](J& j) { j["stuffs"][1]["objectsPerStuff"] = 0; });
     },
     {"content/settings/CollectStuffEffectSettings.json", "stuffs[1].objectsPerStuff"}},
    // The scenes' layouts are read with the rest, before any window or scene exists.
    {"MissingUiLayout",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "ui/Layout.json"); },
     {"content/ui/Layout.json", "cannot open"}},
    {"UiLayoutField",
     [](BrokenContentTest& t) {
         // One side is zero and the other is good, so both have to be tested. This row expects the
         // complete reason as well as the path, which ties it to the exact wording.
         t.Edit("ui/Layout.json", [](J& j) { j["topMenu"]["livesSize"] = J::array({0, 100}); });
     },
     {"content/ui/Layout.json: topMenu.livesSize: both sides must be above 0"}},
    {"ResultsLayoutWithoutPalette",
     [](BrokenContentTest& t) { t.Edit("ui/Results.json", [](J& j) { j.erase("palette"); }); },
     {"content/ui/Results.json: palette: missing"}},
    {"EconomyLayoutNotJson",
     [](BrokenContentTest& t) { t.Write("ui/Economy.json", "{\"hintButton\": "); },
     {"content/ui/Economy.json", "not valid JSON"}},
    {"RewardsLayoutMissing",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "ui/Rewards.json"); },
     {"content/ui/Rewards.json", "cannot open"}},
    {"StarsLayoutField",
     [](BrokenContentTest& t) {
         t.Edit("ui/Stars.json", [](J& j) { j["counter"]["size"] = J::array({0, 0}); });
     },
     {"content/ui/Stars.json", "counter.size"}},
    // The match's payoff and the last seconds' look.
    {"MatchBurstWithoutSparkleColours",
     [](BrokenContentTest& t) {
         // An empty array has the right type and no bad element, so the checks on single colours
         // find nothing. The minimum length needs its own rule.
         t.Edit("ui/Stars.json", [](J& j) { j["matchBurst"]["sparkleColors"] = J::array(); });
     },
     {"content/ui/Stars.json: matchBurst.sparkleColors: needs at least one colour"}},
    {"MatchBurstPoolEmpty",
     [](BrokenContentTest& t) { t.Edit("ui/Stars.json", [](J& j) { j["matchBurst"]["maxAtOnce"] = 0; }); },
     {"content/ui/Stars.json: matchBurst.maxAtOnce: must be a whole number within 1..8"}},
    {"MatchBurstRingShrinks",
     [](BrokenContentTest& t) {
         t.Edit("ui/Stars.json", [](J& j) { j["matchBurst"]["ringEndSize"] = 10.0; });
     },
     {"content/ui/Stars.json: matchBurst.ringEndSize"}},
    {"DialGrowsOverTheBox",
     [](BrokenContentTest& t) { t.Edit("ui/Stars.json", [](J& j) { j["multiplier"]["maxScale"] = 3.0; }); },
     {"content/ui/Stars.json: multiplier.maxScale"}},
    {"DialStepColourOutOfRange",
     [](BrokenContentTest& t) {
         // The second colour is broken, so the message must carry the index within the nested list
         // and not stop at stepColors.
         t.Edit("ui/Stars.json", [](J& j) { j["multiplier"]["stepColors"][1] = J::array({2, 0, 0, 1}); });
     },
     {"content/ui/Stars.json: multiplier.stepColors[1]: must lie within 0..1"}},
    {"TimerPulseShrinks",
     [](BrokenContentTest& t) { t.Edit("ui/Layout.json", [](J& j) { j["timer"]["pulseScale"] = 0.5; }); },
     {"content/ui/Layout.json: timer.pulseScale"}},
    {"TimerWarningWithoutPeriod",
     [](BrokenContentTest& t) { t.Edit("ui/Layout.json", [](J& j) { j["timer"].erase("pulsePeriod"); }); },
     {"content/ui/Layout.json", "timer.pulsePeriod", "missing"}},
    {"BoxLayoutField",
     [](BrokenContentTest& t) { t.Edit("scene/BoxLayout.json", [](J& j) { j.erase("holeSize"); }); },
     {"content/scene/BoxLayout.json", "holeSize", "missing"}},
    {"AdsTimeOutBeforeTheReward",
     [](BrokenContentTest& t) {
         t.Edit("settings/AdsSettings.json", [](J& j) { j["offerTimeoutSeconds"] = 4.0; });
     },
     {"content/settings/AdsSettings.json", "offerTimeoutSeconds"}},
    {"AdsFillAboveOne",
     [](BrokenContentTest& t) {
         t.Edit("settings/AdsSettings.json", [](J& j) { j["simulatedFillRate"] = 1.5; });
     },
     {"content/settings/AdsSettings.json", "simulatedFillRate"}},
    {"AdsNoDesktopUnit",
     [](BrokenContentTest& t) {
         t.Edit("settings/AdsSettings.json", [](J& j) { j["rewardedIdOther"] = ""; });
     },
     {"content/settings/AdsSettings.json", "rewardedIdOther"}},
    {"AdsNoKey",
     [](BrokenContentTest& t) { t.Edit("settings/AdsSettings.json", [](J& j) { j.erase("sdkKey"); }); },
     {"content/settings/AdsSettings.json", "sdkKey", "missing"}},
    {"AdCardLayoutField",
     [](BrokenContentTest& t) { t.Edit("ui/AdCard.json", [](J& j) { j["pictureSize"] = 0; }); },
     {"content/ui/AdCard.json: pictureSize: must be above 0"}},
    {"MissingAudioSettings",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "audio/AudioSettings.json"); },
     {"content/audio/AudioSettings.json", "cannot open"}},
    {"SoundWithoutEntry",
     [](BrokenContentTest& t) {
         t.Edit("audio/AudioSettings.json", [](J& j) {
             auto& sounds = j["sounds"];
             // The entry is found by its type, so the order of the shipped list does not matter.
             // Erasing moves the next entry into place i, and i-- with the loop's ++i looks at
             // that place again. At i = 0 the unsigned counter wraps round and comes back to 0,
             // which is well defined.
             for (std::size_t i = 0; i < sounds.size(); ++i)
                 if (sounds[i]["type"] == "TimerTick") sounds.erase(i--);
         });
     },
     {"content/audio/AudioSettings.json", "sounds", "TimerTick"}},
    {"UnknownSoundName",
     [](BrokenContentTest& t) {
         t.Edit("audio/AudioSettings.json", [](J& j) { j["sounds"][2]["type"] = "Boom"; });
     },
     {"content/audio/AudioSettings.json", "sounds[2].type", "Boom"}},
    {"EmptySoundPool",
     [](BrokenContentTest& t) { t.Edit("audio/AudioSettings.json", [](J& j) { j["soundSources"] = 0; }); },
     {"content/audio/AudioSettings.json", "soundSources"}},
    {"ClipWithoutRecipe",
     [](BrokenContentTest& t) { fs::remove(t.Dir() / "audio/clips/Doors.json"); },
     {"content/audio/clips/Doors.json", "cannot open"}},
    {"ClipNameWithAPath",
     [](BrokenContentTest& t) {
         // The name points at an existing file outside the clips directory. As with the model
         // names, the settings entry has to be blamed, not the file behind the path.
         t.Edit("audio/AudioSettings.json", [](J& j) { j["tracks"][0]["clip"] = "../AudioSettings"; });
     },
     {"content/audio/AudioSettings.json", "tracks[0].clip"}},
    {"AttackThatClicks",
     [](BrokenContentTest& t) {
         t.Edit("audio/clips/Grab.json", [](J& j) { j["voices"][0]["attack"] = 0; });
     },
     {"content/audio/clips/Grab.json", "voices[0].attack", "click"}},
    {"UnknownNote",
     [](BrokenContentTest& t) {
         t.Edit("audio/clips/Match.json", [](J& j) { j["voices"][1]["notes"][0]["pitch"] = "H4"; });
     },
     {"content/audio/clips/Match.json", "voices[1].notes[0].pitch", "H4"}},
    {"UnknownWave",
     [](BrokenContentTest& t) {
         t.Edit("audio/clips/Click.json", [](J& j) { j["voices"][0]["wave"] = "Pulse"; });
     },
     {"content/audio/clips/Click.json", "voices[0].wave", "Pulse"}},
    {"LoopNoteOutsideTheLoop",
     [](BrokenContentTest& t) {
         // The note is valid in itself; its start time lies beyond the end of the loop, so the
         // check has to compare the note with the length of the clip it belongs to.
         t.Edit("audio/clips/LobbyLoop.json", [](J& j) { j["voices"][0]["notes"][0]["at"] = 40; });
     },
     {"content/audio/clips/LobbyLoop.json", "voices[0].notes[0].at"}},
};

TEST_P(BrokenContentTable, StopsLoadingWithOneMessageNamingTheFileAndField) {
    const Fault& fault = GetParam();
    fault.apply(*this);
    Content out;
    // A value put in beforehand makes an unwanted write visible: if the loader filled the result
    // step by step, a fault found late would leave the directory or some recipes behind.
    out.directory = "untouched";
    std::string error;
    ASSERT_FALSE(LoadContent(Dir(), out, error)) << fault.name;
    for (const std::string& m : fault.mentions)
        EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' not in: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(out.directory, "untouched");  // a failed load changes nothing
    EXPECT_TRUE(out.recipes.empty());
}

// The generator turns the table into one test per row, named after the fault, so a single row can
// be run with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenContentTable, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(BrokenContentTest, TheUntouchedCopyLoads) {
    // The table's faults are each the only difference from this copy.
    Content c;
    std::string error;
    // This is the control for the table: if the plain copy did not load, the rows would fail to
    // load for a reason other than the one they introduce.
    EXPECT_TRUE(LoadContent(_dir, c, error)) << error;
    EXPECT_EQ(c.directory, _dir);
}

TEST_F(BrokenContentTest, TheEconomyLayoutIsReadStrictlyAndChecked) {
    EconomyLayout layout;
    std::string error;
    ASSERT_TRUE(LoadEconomyLayout(Dir(), layout, error)) << error;
    // Overlays must be drawn above the level's own interface, and the sorting order decides that,
    // so the two values are a pair and have to be changed together.
    EXPECT_GT(layout.overlaySortingOrder, layout.levelSortingOrder);
    const std::pair<std::function<void(nlohmann::json&)>, const char*> faults[] = {
        {[](nlohmann::json& j) { j["hintButton"]["size"] = 0; }, "hintButton.size"},
        {[](nlohmann::json& j) {
             j["palette"]["coin"] = nlohmann::json::array({1.0, 2.0, 0.0, 1.0});
         },
         "palette.coin"},
        {[](nlohmann::json& j) { j["overlaySortingOrder"] = 5; }, "overlaySortingOrder"},
        {[](nlohmann::json& j) { j["lobbyCoins"]["counter"].erase("fontSize"); },
         "lobbyCoins.counter.fontSize"},
    };
    for (const auto& [change, field] : faults) {
        // The order matters: TearDown deletes the directory that _dir names, and SetUp then gives
        // _dir a new path. Without the fresh copy the earlier faults would still be in the file,
        // and the first of them could be reported again. The framework's own TearDown removes the
        // last copy.
        TearDown();  // a fresh copy for each fault
        SetUp();
        Edit("ui/Economy.json", change);
        EconomyLayout untouched;
        untouched.levelSortingOrder = -7;
        error.clear();
        EXPECT_FALSE(LoadEconomyLayout(Dir(), untouched, error)) << field;
        // File and field are searched as one string, so the path must follow the file name
        // directly. A message that mentions the field somewhere in its explanation but blames
        // another one does not pass.
        EXPECT_NE(error.find(std::string("content/ui/Economy.json: ") + field), std::string::npos) << error;
        EXPECT_EQ(untouched.levelSortingOrder, -7) << "a failed read changes nothing";
    }
}

TEST_F(BrokenContentTest, TheAdCardLayoutIsReadStrictlyAndChecked) {
    AdCardLayout layout;
    std::string error;
    ASSERT_TRUE(LoadAdCardLayout(Dir(), layout, error)) << error;
    const std::pair<std::function<void(nlohmann::json&)>, const char*> faults[] = {
        {[](nlohmann::json& j) {
             // The height of 110 is good and the width is zero, so this fails only if both sides
             // are tested. The backdrop below is similar: three channels are in range and just the
             // alpha of 1.5 is too large.
             j["skip"]["size"] = nlohmann::json::array({0.0, 110.0});
         },
         "skip.size"},
        {[](nlohmann::json& j) {
             j["palette"]["backdrop"] = nlohmann::json::array({0.0, 0.0, 0.0, 1.5});
         },
         "palette.backdrop"},
        {[](nlohmann::json& j) { j["badge"]["inset"] = -1.0; }, "badge.inset"},
        {[](nlohmann::json& j) { j.erase("closeSize"); }, "closeSize"},
    };
    for (const auto& [change, field] : faults) {
        TearDown();  // a fresh copy for each fault
        SetUp();
        Edit("ui/AdCard.json", change);
        AdCardLayout untouched;
        // The marker is a number the test chose, so a reader that writes into the result before
        // checking it would replace -7 with the value from the file.
        untouched.sortingOrder = -7;
        error.clear();
        EXPECT_FALSE(LoadAdCardLayout(Dir(), untouched, error)) << field;
        EXPECT_NE(error.find(std::string("content/ui/AdCard.json: ") + field), std::string::npos) << error;
        EXPECT_EQ(untouched.sortingOrder, -7) << "a failed read changes nothing";
    }
}

}  // namespace
}  // namespace GAME
