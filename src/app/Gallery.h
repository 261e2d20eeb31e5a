#pragma once
// Gallery: the item contact sheets of --gallery (with --shots DIR): every model of the catalogue laid
// out in the box in a grid, seen through the game's own camera at the window's size, so an item is
// judged at the size a player sees it. Four poses, each on as many pages as the catalogue needs
// (kColumns x kRows a page): `shown` (the recipe's own turn, the way it lies on the hole), `flipped`
// (the same turned upside down) and two `tumbled` ones (seeded random turns, as a level spawns
// them). Each pose drops its items a little and lets the physics settle them, so a page shows how
// an item comes to rest. Files: DIR/items-<pose>-<page>.png (page from 1) and DIR/items.txt (which
// model lies in which cell).
//
// Contracts
//   - Created once the scenes are booted; it hides every canvas (the lobby and the level's UI would
//     cover the box) and takes the items of the level in play out of sight (inactive, not destroyed:
//     the game's systems keep their references).
//   - AfterFrame is called after each Engine::Tick; DueNow says whether this frame is to be drawn (a
//     page is written from it); Done once every page is written or one could not be (logged).
//   - Its own items are destroyed with the next page and by the engine at the end.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Engine;
class GameObject;
class Renderer;
}  // namespace platform

namespace GAME {

class Gallery {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 6;
    // Game seconds a page settles before it is written.
    static constexpr float kSettleSeconds = 2.0f;

    Gallery(std::filesystem::path directory, platform::Engine& engine, platform::Renderer& renderer);

    // The centre of cell `index` (row-major from the far left corner as the camera sees it) on the floor.
    static platform::Vec3 CellCentre(int index);
    static int PageCount(int models) { return (models + kColumns * kRows - 1) / (kColumns * kRows); }
    static const std::vector<std::string>& Poses();

    void AfterFrame(float seconds);
    bool DueNow() const { return _page >= 0 && _settled >= kSettleSeconds; }
    bool Done() const { return _done; }
    bool Failed() const { return _failed; }

private:
    void Begin();
    void LayOut();
    void Clear();

    std::filesystem::path _directory;
    platform::Engine& _engine;
    platform::Renderer& _renderer;
    std::vector<platform::GameObject*> _items;  // of the page on show
    int _frames = 0;
    int _pose = 0;
    int _page = -1;  // -1: not begun
    float _settled = 0.0f;
    bool _done = false;
    bool _failed = false;
};

}  // namespace GAME
