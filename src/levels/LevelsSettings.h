#pragma once
// LevelsSettings: the item catalogue, the wrapper every item is carried in, the spawn zone and the
// level entries in play order. Authored in content/settings/LevelsSettings.json; "models" there lists
// recipe names of content/models/, resolved to the catalogue's templates at load.

#include <string>
#include <string_view>
#include <vector>

namespace GAME {

class ItemModelRefs;

enum class EnumItemTag : int {
    None = 0,
    Food = 1,
    Toy = 2,
    Hat = 3,
    CartoonPack1 = 4,
    CartoonPack2 = 5,
    AnimalHead = 6,
    Bird = 7,
    Knife = 8,
};

bool ParseEnum(std::string_view name, EnumItemTag& out);
const char* ToString(EnumItemTag tag);

struct CopiesCount {
    int copies = 0;  // items of one model in one group (even: 2 is one pair)
    int count = 0;   // groups of that size
};

struct LevelSettings {
    std::vector<EnumItemTag> itemTags;
    std::vector<CopiesCount> copiesCountList;
};

// The authored values of the wrapper each spawned item is carried in (its body and touch catcher).
struct ItemWrapperTemplate {
    float mass = 1.0f;
    float linearDamping = 0.1f;
    float angularDamping = 0.2f;
    float friction = 0.6f;
    float restitution = 0.1f;
};

struct LevelsSettings {
    std::vector<ItemModelRefs*> models;  // the catalogue; index = model id
    ItemWrapperTemplate itemWrapperTemplate;
    float spawnZoneHeight = 0.0f;
    float spawnZoneWidth = 0.0f;
    float spawnZoneLength = 0.0f;
    std::vector<LevelSettings> levels;
};

template <class V>
void VisitFields(CopiesCount& s, V& v) {
    v("copies", s.copies);
    v("count", s.count);
}
template <class V>
void VisitFields(LevelSettings& s, V& v) {
    v("itemTags", s.itemTags);
    v("copiesCountList", s.copiesCountList);
}
template <class V>
void VisitFields(ItemWrapperTemplate& s, V& v) {
    v("mass", s.mass);
    v("linearDamping", s.linearDamping);
    v("angularDamping", s.angularDamping);
    v("friction", s.friction);
    v("restitution", s.restitution);
}
// `models` is not visited: the loader resolves its recipe names.
template <class V>
void VisitFields(LevelsSettings& s, V& v) {
    v("itemWrapperTemplate", s.itemWrapperTemplate);
    v("spawnZoneHeight", s.spawnZoneHeight);
    v("spawnZoneWidth", s.spawnZoneWidth);
    v("spawnZoneLength", s.spawnZoneLength);
    v("levels", s.levels);
}

}  // namespace GAME
