#pragma once
// LobbyRefs: the lobby's scene references, a plain record (reached as Refs::Lobby). The record is
// owned by the scene that builds the lobby; the pointers are non-owning and live as long as that scene.

namespace platform {
class Button;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

struct LobbyRefs {
    platform::ViewPanel* view = nullptr;        // the full-screen lobby panel
    platform::Button* startLevelBtn = nullptr;  // the pulsing play button
    platform::Text* levelText = nullptr;        // "Level N" on it: the level it starts (may be null)
};

}  // namespace GAME
