#pragma once
// ViewsBaseSystem: owns TempData.activeViews, the list of views on screen.
//   Draw(view, isVisible)   the idempotent request: Show if wanted and absent, Refresh if wanted and
//                           present, Hide if unwanted and present, nothing otherwise
//   ShowView / HideView     update the list, then raise Refresh(view)
// Must be the first handler on Views.Show and Views.Hide: the other view systems' TryDraw handlers
// read the list and expect it already updated. The game scene enables it before every view system.

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class ViewsBaseSystem : public platform::System {
public:
    void Draw(EnumView view, bool isVisible);
    void ShowView(EnumView view);
    void HideView(EnumView view);

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
