// Owner of the game's data tables.
#pragma once

#include "app/SceneSingleton.h"

class TableManager : public SceneSingleton<TableManager> {
public:
    // Loads every data table from the resources. The tables arrive with their own change;
    // until then there is nothing to load.
    void LoadDataAll();
};
