#pragma once
// PopupParts: the house look of the game's pop-ups, shared by the results canvas (level complete,
// level failed, time-is-up) and the offers canvas (pause, get-more-lives, get-more-hints). The colours,
// the outline and the offer buttons' look come from content/ui/Results.json (ResultsLayout); each
// canvas places the parts with its own layout.
//
//   FitHolder       a full-canvas holder that scales its pop-up down when the window is too short
//   DimUnder        a full-window dim that shows exactly while its pop-up does (for a card no shade
//                   of its view system darkens)
//   PopupPanel      a centred, rounded, outlined panel with its title
//   FittedPopupPanel  the same in its FitHolder
//   LabelledButton  a rounded, outlined button with a label
//   OfferButton     the reward on the left; the price after a coin, or "Watch" after a video sign
//   CloseButton     the round red cross at the panel's top-right corner
//   Centred         a box placed from its parent's centre
//   PopupChecks     the range checks of a pop-up panel and button, for each layout file that has them

#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameUiResults.h"
#include "scenes/UiLayoutChecks.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class GetMoreBtnRefs;

// The checks every pop-up panel and button of a layout file needs; the first failure is kept.
struct PopupChecks : UiLayoutChecks {
    using UiLayoutChecks::UiLayoutChecks;
    void PanelLayout(const std::string& field, const ResultsPanelLayout& p) {
        Positive(field + ".size", p.size);
        NotNegative(field + ".cornerRadius", p.cornerRadius);
        Positive(field + ".titleFontSize", p.titleFontSize);
    }
    void ButtonLayout(const std::string& field, const ResultsButtonLayout& b) {
        Positive(field + ".size", b.size);
        NotNegative(field + ".cornerRadius", b.cornerRadius);
        Positive(field + ".fontSize", b.fontSize);
    }
};

platform::UiRect Centred(float y, const platform::Vec2& size);
// Under `root`, filling it; the panel built into it keeps `margin` from the window's edges.
platform::RectTransform& FitHolder(platform::RectTransform& root, const std::string& name, float margin);
// Points the holder's fit at its panel (call once the panel is built).
void FitTo(platform::RectTransform& holder, platform::ViewPanel& panel);
void FitTo(platform::RectTransform& holder, platform::RectTransform& content);

// The dim's alpha is its colour's times the panel's fade; it takes touches only while the panel is
// up. Read each frame (Update), one frame behind the panel's tween at most. Allocates nothing.
class DimUnderPanel : public platform::Component {
public:
    platform::Image* dim = nullptr;
    platform::ViewPanel* panel = nullptr;
    float alpha = 1.0f;  // the colour's own alpha
    void Follow();
    void Start() override { Follow(); }
    void Update() override { Follow(); }
};
// Under `root`, filling it; create it before the panel so that it draws beneath.
DimUnderPanel& DimUnder(platform::RectTransform& root, const std::string& name,
                        const platform::Color& colour);
platform::ViewPanel& PopupPanel(platform::RectTransform& root, std::string name, const ResultsPanelLayout& l,
                                const ResultsLayout& style, std::string title,
                                platform::Text** titleOut = nullptr);
// A PopupPanel in its FitHolder: the card scales down on a window too short for it.
platform::ViewPanel& FittedPopupPanel(platform::RectTransform& root, const std::string& name,
                                      const ResultsPanelLayout& l, const ResultsLayout& style,
                                      std::string title, float margin, platform::Text** titleOut = nullptr);
platform::Button& LabelledButton(platform::RectTransform& panel, std::string name,
                                 const ResultsButtonLayout& l, const platform::Color& color,
                                 const char* label, const platform::Color& labelColor,
                                 const ResultsLayout& style);
GetMoreBtnRefs& OfferButton(platform::RectTransform& panel, std::string name, float y,
                            const platform::Color& color, bool purchase, const ResultsLayout& style);
platform::Button& CloseButton(platform::RectTransform& panel, const ResultsLayout& style);

}  // namespace GAME
