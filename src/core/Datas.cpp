#include "core/Datas.h"

#include <cassert>
#include <utility>

#include "platform/object/GameObject.h"

namespace GAME {

constinit Datas* Datas::_instance = nullptr;

LocalData& Datas::Local() {
    assert(_instance && "Datas is used before its component was created");
    return _instance->localData;
}

void Datas::SetLocal(LocalData data) {
    assert(_instance && "Datas is used before its component was created");
    _instance->localData = std::move(data);
}

TempData& Datas::Temp() {
    assert(_instance && "Datas is used before its component was created");
    return _instance->tempData;
}

bool Datas::Exists() {
    return _instance != nullptr;
}

void Datas::Awake() {
    _instance = this;
    GetObject().DontDestroyOnLoad();
}

void Datas::OnDestroy() {
    // A later Datas may have taken over; only the current instance may clear the slot.
    if (_instance == this) _instance = nullptr;
}

}  // namespace GAME
