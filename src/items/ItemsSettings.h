/*
 * Two plain structs hold tuning values, and a VisitFields overload for each hands every field to a
 * caller-supplied visitor as a key string and a reference. The visitor decides what happens with
 * the pair, so the structs know nothing of JSON or of how a missing key is handled. ItemsSettings
 * contains MatchEffectSettings as one nested value, which the visitor meets under a single key.
 */
#pragma once
// ItemsSettings: how a held item follows the finger, how the box fits the screen, and the timings of
// placing, kicking, matching and hint jumps at the hole. Authored in content/settings/ItemsSettings.json.

#include "platform/math/Math.h"

namespace GAME {

// Has its own VisitFields below, so its fields are reached by key just like those of the struct
// that contains it. Every member starts at zero and keeps that value until a visitor or other code
// writes it.
struct MatchEffectSettings {
    float beforeMatchDelay = 0.0f;
    float moveToMatchTime = 0.0f;
    float moveToHoleDelay = 0.0f;
    float moveToHoleTime = 0.0f;
    float scaleDownTime = 0.0f;
    platform::Vec3 toHoleVector{0.0f};
    float doorMoveX = 0.0f;
    float doorOpenCloseTime = 0.0f;
    float doorOpenDelay = 0.0f;
    float doorOpenedTime = 0.0f;
};

struct ItemsSettings {
    // Holding and dragging
    float movingPosY = 0.0f;
    float catchedMoveYSpeed = 0.0f;
    float catchedMoveXZSpeed = 0.0f;
    platform::Vec3 catchedItemPosOffset{0.0f};
    int holeLayerId = 0;
    platform::Vec2 boxLeftWallOffsetFor18x39And3x4{0.0f};
    platform::Vec2 boxRigthWallOffsetFor18x39And3x4{0.0f};
    platform::Vec2 itemPosXOffsetFor18x39And3x4{0.0f};
    platform::Vec2 itemPosZOffsetRange{0.0f};
    // A percentage, where 100 is the whole. It is the one field of this struct whose default is
    // not zero.
    float scalePercentWhenCatched = 100.0f;
    float scaleTimeWhenCatched = 0.0f;
    // The hole
    float moveToHolePointTime = 0.0f;
    float delayBeforeKickItemFromHole = 0.0f;
    float delayBeforeCanKickItemAgain = 0.0f;
    float delayBeforeSwitchLayerBackAfterKick = 0.0f;
    platform::Vec3 kickFromHoleImpulse{0.0f};
    MatchEffectSettings matchEffect;
    int defaultItemLayerId = 0;
    float holeRadius = 0.0f;
    float tryPlaceItemAtHoleTimestep = 0.0f;
    float moveUpTimeDuringJump = 0.0f;
    float moveUpHeightDuringJump = 0.0f;
    float moveToHoleDelayDuringJump = 0.0f;
    float moveToHoleTimeDuringJump = 0.0f;
    float matchDelayAfterJumpToHole = 0.0f;
    float itemPunchScale = 0.0f;
    float itemPunchDuration = 0.0f;
};

// The struct comes in by non-const reference, so a visitor can write the fields as well as read
// them. A field added to the struct needs a line here too, or no visitor will see it.
template <class V>
void VisitFields(MatchEffectSettings& s, V& v) {
    v("beforeMatchDelay", s.beforeMatchDelay);
    v("moveToMatchTime", s.moveToMatchTime);
    v("moveToHoleDelay", s.moveToHoleDelay);
    v("moveToHoleTime", s.moveToHoleTime);
    v("scaleDownTime", s.scaleDownTime);
    v("toHoleVector", s.toHoleVector);
    v("doorMoveX", s.doorMoveX);
    v("doorOpenCloseTime", s.doorOpenCloseTime);
    v("doorOpenDelay", s.doorOpenDelay);
    v("doorOpenedTime", s.doorOpenedTime);
}

// The string is the key the visitor sees and is independent of the member's name. Renaming a
// member leaves the key alone, while editing a string, even the spelling of "boxRigth...", changes
// which key is looked up.
template <class V>
void VisitFields(ItemsSettings& s, V& v) {
    v("movingPosY", s.movingPosY);
    v("catchedMoveYSpeed", s.catchedMoveYSpeed);
    v("catchedMoveXZSpeed", s.catchedMoveXZSpeed);
    v("catchedItemPosOffset", s.catchedItemPosOffset);
    v("holeLayerId", s.holeLayerId);
    v("boxLeftWallOffsetFor18x39And3x4", s.boxLeftWallOffsetFor18x39And3x4);
    v("boxRigthWallOffsetFor18x39And3x4", s.boxRigthWallOffsetFor18x39And3x4);
    v("itemPosXOffsetFor18x39And3x4", s.itemPosXOffsetFor18x39And3x4);
    v("itemPosZOffsetRange", s.itemPosZOffsetRange);
    v("scalePercentWhenCatched", s.scalePercentWhenCatched);
    v("scaleTimeWhenCatched", s.scaleTimeWhenCatched);
    v("moveToHolePointTime", s.moveToHolePointTime);
    v("delayBeforeKickItemFromHole", s.delayBeforeKickItemFromHole);
    v("delayBeforeCanKickItemAgain", s.delayBeforeCanKickItemAgain);
    v("delayBeforeSwitchLayerBackAfterKick", s.delayBeforeSwitchLayerBackAfterKick);
    v("kickFromHoleImpulse", s.kickFromHoleImpulse);
    // A whole struct goes to the visitor here, not a number or vector, so V must accept it, for
    // instance by calling the overload above.
    v("matchEffect", s.matchEffect);
    v("defaultItemLayerId", s.defaultItemLayerId);
    v("holeRadius", s.holeRadius);
    v("tryPlaceItemAtHoleTimestep", s.tryPlaceItemAtHoleTimestep);
    v("moveUpTimeDuringJump", s.moveUpTimeDuringJump);
    v("moveUpHeightDuringJump", s.moveUpHeightDuringJump);
    v("moveToHoleDelayDuringJump", s.moveToHoleDelayDuringJump);
    v("moveToHoleTimeDuringJump", s.moveToHoleTimeDuringJump);
    v("matchDelayAfterJumpToHole", s.matchDelayAfterJumpToHole);
    v("itemPunchScale", s.itemPunchScale);
    v("itemPunchDuration", s.itemPunchDuration);
}

}  // namespace GAME
