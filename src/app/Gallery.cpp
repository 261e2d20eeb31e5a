/*
 * Writes the item sheets as a small state machine moved on once a frame: warm up, lay out a page,
 * let it settle, save the picture, go to the next page and then to the next pose. `_pose`, `_page`
 * and `_settled` hold the position, and a `_page` of -1 means the layout has not begun. The owner
 * asks DueNow before a frame to learn whether to draw it, and AfterFrame then saves that same
 * frame. The engine owns the items on show; the gallery only remembers which ones to destroy.
 */
#include "app/Gallery.h"

#include <fstream>
#include <random>
#include <system_error>

#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "levels/ItemModelRefs.h"
#include "levels/LevelsGenerationSystem.h"
#include "levels/LevelsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"

namespace GAME {

namespace {

// The grid spans the box of the narrowest screen (interior x -2.5..2.5, z -3.5..3.5), a cell a little
// wider than the widest item, so that an item that rolls a bit stays in its own cell.
constexpr float kCellWidth = 1.25f;
// Six rows of 1.15 take 6.9 of the 7 units of depth, and four columns of 1.25 take the full 5 of
// width, so a change to kRows or kColumns needs new cell sizes.
constexpr float kCellDepth = 1.15f;
// Dropped from just above the floor: they settle as they would land, without bouncing far.
constexpr float kDropHeight = 0.6f;
// Frames before the first page: the scenes finish coming alive.
constexpr int kWarmUpFrames = 5;

}  // namespace

Gallery::Gallery(std::filesystem::path directory, platform::Engine& engine, platform::Renderer& renderer)
    : _directory(std::move(directory)), _engine(engine), _renderer(renderer) {
    // The error_code overload keeps a failure from throwing here; a folder that cannot be written
    // shows up later as a failed screenshot.
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
}

// The order is the order of writing, and `_pose` indexes it. The names do double duty: they go
// into the file names, and LayOut picks the turn by them.
const std::vector<std::string>& Gallery::Poses() {
    static const std::vector<std::string> poses{"shown", "flipped", "tumbled1", "tumbled2"};
    return poses;
}

// Cell 0 lies at x = (0 - 1.5) * 1.25 = -1.875, z = (2.5 - 0) * 1.15 = 2.875; cell 5 is column 1,
// row 1, at x = -0.625, z = 1.725. An index past the page wraps round, so 24 gives cell 0 again.
platform::Vec3 Gallery::CellCentre(int index) {
    const int column = index % kColumns, row = (index / kColumns) % kRows;
    return platform::Vec3((static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth, 0.0f,
                          ((kRows - 1) * 0.5f - static_cast<float>(row)) * kCellDepth);
}

void Gallery::Begin() {
    // Out of the picture: every canvas and the items of whatever level is in the box.
    for (platform::Canvas* canvas : platform::Canvas::Sorted()) canvas->GetObject().SetActive(false);
    // Done before LayOut, so that it cannot hide the gallery's own items.
    for (ItemRefs* item : Refs::Items)
        if (item) item->GetObject().SetActive(false);
    const std::vector<ItemModelRefs*>& models = Settings::Levels->models;
    std::ofstream list(_directory / "items.txt");
    list << "# items-<pose>-<page>.png: cells row by row from the far left corner, " << kColumns
         << " a row\n";
    // Uses the same numbering as LayOut, so one list serves all poses: with 24 cells a page, model
    // 30 is on page 2, cell 7. A null model is listed as "?" and its cell stays empty.
    for (std::size_t i = 0; i < models.size(); ++i)
        list << "page " << (static_cast<int>(i) / (kColumns * kRows) + 1) << " cell "
             << (static_cast<int>(i) % (kColumns * kRows) + 1) << ": "
             << (models[i] && models[i]->recipe ? models[i]->recipe->name : std::string("?")) << "\n";
    _pose = 0;
    _page = 0;
    LayOut();
}

void Gallery::Clear() {
    for (platform::GameObject* object : _items) _engine.Destroy(*object);
    _items.clear();
}

void Gallery::LayOut() {
    Clear();
    _settled = 0.0f;
    const std::vector<ItemModelRefs*>& models = Settings::Levels->models;
    const std::string& pose = Poses()[static_cast<std::size_t>(_pose)];
    // The seed depends only on pose and page (tumbled2, second page: 3001), so a rerun of the same
    // build repeats the turns, while the two tumbled poses differ.
    std::mt19937 turns(static_cast<uint32_t>(1000 * _pose + _page));
    std::uniform_int_distribution<int> degrees(0, 359);
    const int perPage = kColumns * kRows;
    for (int cell = 0; cell < perPage; ++cell) {
        const std::size_t index = static_cast<std::size_t>(_page * perPage + cell);
        if (index >= models.size()) break;
        const ItemModelRefs* model = models[index];
        // Skips the model but not its cell, which keeps the later items where items.txt says they
        // are.
        if (!model) continue;
        platform::Vec3 turn = model->TemplateEulerAngles();
        if (pose == "flipped") turn.x += 180.0f;
        if (pose.rfind("tumbled", 0) == 0)
            turn = platform::Vec3(static_cast<float>(degrees(turns)), static_cast<float>(degrees(turns)),
                                  static_cast<float>(degrees(turns)));
        const platform::Vec3 at = CellCentre(cell) + platform::Vec3(0.0f, kDropHeight, 0.0f);
        _items.push_back(&LevelsGenerationSystem::BuildItem(_engine, *model, at, turn).GetObject());
    }
}

void Gallery::AfterFrame(float seconds) {
    if (_done) return;
    if (_page < 0) {
        // Counting goes on past the warm-up until the level settings exist, since Begin reads the
        // catalogue from them.
        if (++_frames >= kWarmUpFrames && Settings::Levels) Begin();
        return;
    }
    // The time is added after the check, so the frame that completes the settling is not saved;
    // the next one is drawn as due and saved. With steps of 0.5 s, four frames reach 2.0 and the
    // fifth is written.
    if (!DueNow()) {
        _settled += seconds;
        return;
    }
    const std::string name =
        "items-" + Poses()[static_cast<std::size_t>(_pose)] + "-" + std::to_string(_page + 1) + ".png";
    const std::filesystem::path path = _directory / name;
    if (!_renderer.SaveScreenshot(path.string())) {
        platform::Log::Error("cannot write the item sheet " + path.string());
        // Failed goes with Done, so a caller waiting for Done also stops waiting after an error.
        _failed = _done = true;
        return;
    }
    platform::Log::Info("item sheet: " + path.string());
    // With 50 models PageCount is (50 + 23) / 24 = 3, so `_page` runs 0, 1, 2 before the next pose
    // starts at 0.
    if (++_page >= PageCount(static_cast<int>(Settings::Levels->models.size()))) {
        _page = 0;
        if (++_pose >= static_cast<int>(Poses().size())) {
            Clear();
            _done = true;
            return;
        }
    }
    LayOut();
}

}  // namespace GAME
