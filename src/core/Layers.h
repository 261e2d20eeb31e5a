#pragma once
// Layers: physics layers the game's code names directly (the rest are authored in the items settings
// and the collision matrix). Shared by the box that is built on them and the systems that look for them.

namespace GAME {

// Layer of the box floor: the drag ray of a held item looks for it and nothing else.
inline constexpr int kFloorLayer = 9;
// Layer of the items' touch areas (thin items get a wider box for the finger than their body): it
// collides with nothing, only the pointer's rays see it.
inline constexpr int kPickLayer = 14;

}  // namespace GAME
