#include "tables/TableManager.h"

void TableManager::LoadDataAll() {}
