#include "stage/StageManager.h"

void StageManager::Awake() {
    SceneSingleton<StageManager>::Awake();
    gameObject().GetEngine().DontDestroyOnLoad(gameObject());
}
